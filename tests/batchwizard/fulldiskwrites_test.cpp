// The window's File > Save of a target list onto a full disk: the list file
// stays as it was and the box names the cause.
#include "wizardwindowfixture.h"

#include "batchwizard/targetlistfile.h"
#include "platform/taskdialog/taskdialogrequest.h"
#include "tests/support/filebytes.h"
#include "tests/support/fulldisk.h"

#include <QAction>

namespace {

class FullDiskWrites : public WizardWindowFixture {};

} // namespace

TEST_F(FullDiskWrites, ATargetListStaysWholeAndTheBoxSaysWhy)
{
    FullDisk disk;
    const std::u16string path = fromUtf8(disk.file("site.lst"));
    {
        BatchTargetList old;
        addTarget(&old, file("a.html").c_str(), AddTargetFlags::File | AddTargetFlags::NoRow);
        ASSERT_EQ(writeTargetListNodes(old, path.c_str()), 0);
    }
    const std::string before = readBytes(toUtf8(path));
    makeWindow();
    ASSERT_EQ(window->openTargetList(nullptr, path.c_str(), TBatchWizardForm::OpenPath), 0);
    for (int i = 0; i < 100; ++i) addFiles({("page" + std::to_string(i) + ".html").c_str()});
    disk.fill();
    window->findChild<QAction*>(QStringLiteral("FileSave"))->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Cannot Save Target List");
    EXPECT_NE(boxes.last().content.find(disk.cause()), std::u16string::npos) << toUtf8(boxes.last().content);
    EXPECT_EQ(readBytes(toUtf8(path)), before);
    EXPECT_FALSE(isListUnchanged(list()));
}
