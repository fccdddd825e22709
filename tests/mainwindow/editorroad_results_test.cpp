// The editor road where a validation's results end up: the validation log
// that View Log opens, and the results of files dropped on the
// drag-and-drop window or validated again with F12.
#include "editorroad.h"

#include "app/enginebinding.h"
#include "documents/resultlistview.h"
#include "documents/resultviewset.h"
#include "editortools/dragdropform.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewstate.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

const std::string PageWithFaults = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                                   "<div><span>never closed</div>\n<img src=\"a.png\">\n</body></html>\n";

class EditorRoadResults : public EditorRoad {
protected:
    void showWindow()
    {
        window->resize(1000, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }
    // An item of a menu, chosen after the menu opened.
    void choose(const char* menu, const char* item)
    {
        emit window->menuTree->menu(menu)->aboutToShow();
        QAction* action = window->menuTree->action(item);
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    // The file dropped on the drag-and-drop window (shown, with "Use Validator
    // on Dropped Files" on, from the Drag and Drop menu) by a real drop.
    void dropFile(const std::string& name)
    {
        options().optionFlags &= ~(DropUsesTool | DropUsesValidator);
        choose("DragAndDropMenu", "DragDropViewDragDropWindow");
        ASSERT_TRUE(window->DragDropForm && window->DragDropForm->isVisible());
        choose("DragAndDropMenu", "DragDropUseValidator");
        ASSERT_EQ(options().optionFlags & (DropUsesTool | DropUsesValidator), DropUsesValidator);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file(name)))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->DragDropForm.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->DragDropForm.get(), &drop);
    }
    int32_t configuration() { return state().getConfigHandle(); }
    std::u16string engineText(int32_t id) { return zorpDll.ZorpGetStringW(configuration(), id); }
};

} // namespace

// Logging turned on in the Options menu: a validation (of a dropped file)
// writes the document's line, and View Log opens the log with it.
TEST_F(EditorRoadResults, AValidationWithLoggingOnWritesALineThatViewLogOpens)
{
    showWindow();
    const std::u16string log = engineText(7008);
    ASSERT_FALSE(std::filesystem::exists(toUtf8(log)));
    ASSERT_EQ(zorpDll.ZorpGetFlag(configuration(), 1006, 0x8), 0);
    choose("OptionsLogging", "OptionsLoggingEnable");
    ASSERT_EQ(zorpDll.ZorpGetFlag(configuration(), 1006, 0x8), 1);

    writeBytes(file("faults.html"), PageWithFaults);
    dropFile("faults.html");
    fileinfoclass* page = window->FindOpenDocument(file16("faults.html").c_str());
    ASSERT_NE(page, nullptr);
    const int errors = page->getInteger(1);
    ASSERT_GT(errors, 0);

    choose("OptionsLogging", "OptionsLoggingView");
    fileinfoclass* shown = window->FindOpenDocument(log.c_str());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(window->getCurrentFileInfo(), shown);
    const std::u16string text = shown->editDocument->text();
    EXPECT_NE(text.find(u"\t" + file16("faults.html") + u"\t" + fromUtf8(std::to_string(errors)) + u" error"),
              std::u16string::npos)
        << toUtf8(text);
}

// A log path that names a FIFO: a validation neither waits for a reader nor
// writes to it, and the status line says so once.
TEST_F(EditorRoadResults, ALogThatIsNoFileIsLeftUnwrittenWithOneNotice)
{
    showWindow();
    const std::string fifo = file("validation.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    zorpDll.ZorpSetStringW(configuration(), 7008, fromUtf8(fifo).c_str());
    choose("OptionsLogging", "OptionsLoggingEnable");
    fileinfoclass* page = openDocument("page.html", PageWithFaults);
    makeCurrent(page);
    const std::u16string notice =
        u"The validation log \"" + fromUtf8(fifo) + u"\" is not a file: validations are not logged there.";
    // Validate > Validate Current Document (F6), twice.
    window->LMDEdit1->setFocus();
    idle(3);   // the queued file check, then the commands' states
    window->RebuildMenus(Rebuild::ValidateMenu);
    QAction* validate = nullptr;
    for (QAction* item : window->ValidateMenu->actions())
        if (item->objectName() == QStringLiteral("validateCurrentItem")) validate = item;
    ASSERT_NE(validate, nullptr);
    ASSERT_TRUE(validate->isEnabled());
    validate->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->resultHandle >= 0; }));
    EXPECT_GT(page->getInteger(1), 0);
    EXPECT_EQ(statusText(), notice);
    // The second says nothing of the log: its summary stays.
    validate->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return statusText() != notice; }));
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
}

// "Use Validator on Dropped Files": a file dropped on the drag-and-drop
// window opens in a tab whose results show in the results window; F12
// validates it again: the tab's own text while it is open (with its unsaved
// changes), the file opened anew once its tab is closed.
TEST_F(EditorRoadResults, ADroppedFilesValidationShowsItsResultsAndF12ValidatesItAgain)
{
    showWindow();
    QTest::keyClick(window.get(), Qt::Key_F9);
    ASSERT_TRUE(window->ResultsPanel->isHidden());
    writeBytes(file("dropped.html"), PageWithFaults);
    const std::u16string path = file16("dropped.html");
    dropFile("dropped.html");

    fileinfoclass* dropped = window->FindOpenDocument(path.c_str());
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(window->getCurrentFileInfo(), dropped);
    ASSERT_GE(dropped->resultHandle, 0);
    EXPECT_GT(dropped->getInteger(1), 0);
    EXPECT_FALSE(window->ResultsPanel->isHidden());
    EXPECT_GT(window->resultViewSet.messageList->rows()->rowCount(), 0);

    showWindow();
    dropped->editDocument->setText(u"<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body><p>fixed</p>"
                                   u"</body></html>\n");
    QTest::keyClick(window.get(), Qt::Key_F12);
    EXPECT_EQ(window->getCurrentFileInfo(), dropped);
    EXPECT_EQ(dropped->getInteger(1), 0);

    QTabBar* row = nullptr;
    ASSERT_EQ(window->FindOpenDocument(path.c_str(), &row), dropped);
    ASSERT_EQ(window->CloseFileTab(row, dropped, TZorpQEForm::CloseDiscard), 0);
    ASSERT_EQ(window->FindOpenDocument(path.c_str()), nullptr);
    QTest::keyClick(window.get(), Qt::Key_F12);
    fileinfoclass* again = window->FindOpenDocument(path.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(window->getCurrentFileInfo(), again);
    ASSERT_GE(again->resultHandle, 0);
    EXPECT_GT(again->getInteger(1), 0);
}
