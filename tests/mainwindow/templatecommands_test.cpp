// New from Template with the templates the program ships: each makes a new
// untitled document with the template's text, the older document kinds bring
// the HTML5 recommendation once, and none goes on the recent list.
#include "documentcommandsfixture.h"

#include "app/tipform.h"
#include "mainwindow/menutree.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QMenu>

#include <fstream>
#include <sstream>

namespace {

// Runs the New from Template submenu against the templates in the built engine folder. The
// constructor sets the template folders before it emits aboutToShow, because the submenu is built
// from them at that moment; the user's folder is left blank so that only shipped templates appear.
// Tests then look an item up by its exact caption, trigger it, and examine the current document,
// the tip window and the settings. The tip window is a global shared by the tests, so it is
// deleted after use and again in the destructor.
class TemplateCommands : public DocumentCommandsFixture {
protected:
    TemplateCommands()
    {
        shipped = builtEngineFolder() + "/NewTemplates";
        state().programTemplatesFolder = fromUtf8(shipped).c_str();
        state().userTemplatesFolder.clear();
        settings().recentFiles.clearArray();
        emit window->menuTree->menu("FileNewFromTemplate")->aboutToShow();
    }
    ~TemplateCommands() override { delete tipForm; }
    // Returns null when no caption matches exactly, and callers trigger the result directly, so a
    // renamed template has to be renamed in the tests too.
    QAction* item(const QString& caption)
    {
        for (QAction* item : window->menuTree->menu("FileNewFromTemplate")->actions())
            if (item->text() == caption) return item;
        return nullptr;
    }
    // The tip shown, empty when none; the tip window goes.
    QString takeTip()
    {
        if (!tipForm) return {};
        const QString text = tipForm->TipTextBox->toPlainText();
        delete tipForm;
        return text;
    }
    // A file that cannot be opened yields an empty string rather than an error.
    static std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string shipped;
};

TEST_F(TemplateCommands, TheShippedTemplatesFillTheMenu)
{
    QStringList captions;
    for (QAction* action : window->menuTree->menu("FileNewFromTemplate")->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions, (QStringList{"Blank Document", "-", "CSS Style Sheet", "HTML 4.01 Strict",
                                     "HTML 4.01 Transitional", "HTML 5", "-", "XHTML 1.0 Strict",
                                     "XHTML 1.0 Transitional", "XHTML 1.1", "-", "Refresh", "Quick Help"}));
}

TEST_F(TemplateCommands, ATemplateGivesANewUntitledDocument)
{
    // A file is already open and current, so the template has to add a document beside it.
    makeCurrent(openDocument("open.html", "<p>open</p>"));
    const unsigned before = state().documents->getCount();
    item(QStringLiteral("XHTML 1.1"))->trigger();
    fileinfoclass* document = window->getCurrentFileInfo();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(state().documents->getCount(), before + 1);
    EXPECT_FALSE(document->hasFile);
    EXPECT_TRUE(document->path.isEmpty());
    EXPECT_EQ(toUtf8(document->editDocument->text()), bytesOf(shipped + "/XHTML 1.1.txt"));
    // Filling in the template's text must not count as an edit.
    EXPECT_FALSE(document->editDocument->isModified());
    EXPECT_EQ(settings().recentFiles.getCount(), 0u);
}

TEST_F(TemplateCommands, TheRecommendationShowsUntilItIsTurnedOff)
{
    for (const char* caption : {"XHTML 1.0 Strict", "HTML 4.01 Transitional"}) {
        SCOPED_TRACE(caption);
        // The first pass ends with this bit cleared, so each caption needs it set again.
        settings().tipFlags |= 0x1000;
        item(QString::fromLatin1(caption))->trigger();
        ASSERT_NE(tipForm, nullptr);
        const QString tip = tipForm->TipTextBox->toPlainText().trimmed();
        EXPECT_TRUE(tip.startsWith(QStringLiteral("We recommend that new documents use HTML5"))) << tip.toStdString();
        // Ticking the box and closing the tip is what clears bit 0x1000; the same item is then
        // triggered again and must stay silent.
        tipForm->NotAgainCheckBox->setChecked(true);
        tipForm->close();
        delete tipForm;
        EXPECT_FALSE(settings().tipFlags & 0x1000);
        item(QString::fromLatin1(caption))->trigger();
        EXPECT_TRUE(takeTip().isEmpty()) << "turned off";
    }
    // HTML 5 brings the engine's note, which this engine leaves empty, and a
    // style sheet brings none.
    settings().tipFlags |= 0x1000 | 0x800000;
    // Both tip bits have just been set, so a missing tip here cannot be due to one having been
    // turned off.
    for (const char* caption : {"HTML 5", "CSS Style Sheet"}) {
        item(QString::fromLatin1(caption))->trigger();
        EXPECT_TRUE(takeTip().isEmpty()) << caption;
    }
}

} // namespace
