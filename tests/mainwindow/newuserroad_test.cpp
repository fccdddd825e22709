// The main road as a new user meets it: Save As by its key, the filters and
// start folders of the file dialogs, each document's place in each pane, the
// caption after Save As, status texts that stop being true, the Message
// Window on a tab change and after an edit, the results window's height over
// restarts, and one box at a time during Validate All.
#include "documentcommandsfixture.h"

#include "app/editviewcaret.h"
#include "app/interfaceclass.h"
#include "app/registrysettings.h"
#include "documents/msginfoclass.h"
#include "editortools/fileencodingdlg.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/menutree.h"
#include "mainwindow/startupshutdown.h"
#include "mainwindow/statuslinerelease.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using Sci = QsciScintillaBase;

// An unclosed element and an id used twice, on lines 4 and 5.
const char* const FaultyPage = "<!DOCTYPE html>\n"
                               "<html lang=\"en\"><head><title>t</title></head>\n"
                               "<body>\n"
                               "<p id=\"a\">one</p>\n"
                               "<p id=\"a\">two <b>three</p>\n"
                               "</body></html>\n";

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + " of some text\n";
    return text;
}

class NewUserRoad : public DocumentCommandsFixture {
protected:
    NewUserRoad() { previousModifiers = keyboardModifiersNow; }
    ~NewUserRoad() override { keyboardModifiersNow = previousModifiers; }

    void holdKeys(Qt::KeyboardModifiers modifiers)
    {
        keyboardModifiersNow = [modifiers] { return modifiers; };
    }
    // The command run by its own key, as the window's shortcut map runs it.
    static void pressKeyOf(QAction* command)
    {
        QShortcutEvent event(command->shortcut(), 0);
        QCoreApplication::sendEvent(command, &event);
    }
    // The title of the encoding dialog when it shows; it is cancelled at once.
    void cancelEncodingDialogWhenShown()
    {
        encodingTitle.clear();
        QTimer::singleShot(0, window.get(), [this] {
            if (TFileEncodingDlg* dialog = window->fileEncodingDialog; dialog && dialog->isVisible()) {
                encodingTitle = dialog->windowTitle();
                dialog->reject();
            }
        });
    }
    std::u16string caption() const { return std::u16string(viewOf(window->windowTitle())); }
    std::u16string messageWindowText() const { return std::u16string(viewOf(window->LMDResultsMessageEdit->text())); }
    void hint(const QString& text)
    {
        QStatusTipEvent event(text);
        QCoreApplication::sendEvent(window.get(), &event);
    }
    struct Place {
        long anchor, caret, top;
        bool operator==(const Place&) const = default;
    };
    static Place placeOf(QsciScintilla* view)
    {
        return {view->SendScintilla(Sci::SCI_GETANCHOR), view->SendScintilla(Sci::SCI_GETCURRENTPOS),
                view->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE)};
    }
    static void putPlace(QsciScintilla* view, int anchorLine, int caretLine, int top)
    {
        view->SendScintilla(Sci::SCI_SETSEL, view->SendScintilla(Sci::SCI_POSITIONFROMLINE, anchorLine) + 2,
                            view->SendScintilla(Sci::SCI_POSITIONFROMLINE, caretLine) + 5);
        view->SendScintilla(Sci::SCI_SETFIRSTVISIBLELINE, top);
    }

    std::function<Qt::KeyboardModifiers()> previousModifiers;
    QString encodingTitle;
};

} // namespace

TEST_F(NewUserRoad, SaveAsByItsKeyAsksForANameAndShiftClickForTheEncoding)
{
    makeCurrent(openDocument("keyed.html", "<p>x</p>\n"));

    // Shift+Ctrl+S: the Shift belongs to the key.
    holdKeys(Qt::ShiftModifier | Qt::ControlModifier);
    cancelEncodingDialogWhenShown();
    pressKeyOf(window->FileSaveAs);
    QCoreApplication::processEvents();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, u"Save As");
    EXPECT_TRUE(encodingTitle.isEmpty());

    // A click on the item with Shift held asks for the encoding.
    fileRequests.clear();
    holdKeys(Qt::ShiftModifier);
    cancelEncodingDialogWhenShown();
    window->FileSaveAs->trigger();
    EXPECT_EQ(encodingTitle, QStringLiteral("Save File with Encoding"));
    EXPECT_TRUE(fileRequests.empty());

    // Without Shift the click asks for a name.
    holdKeys(Qt::NoModifier);
    window->FileSaveAs->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, u"Save As");
    EXPECT_EQ(MenuCommand::runningKey(), QKeySequence()) << "the key counts only while its command runs";
}

TEST_F(NewUserRoad, TheFileDialogsOfferEveryFilterAndStartInAFolderOfTheUsers)
{
    holdKeys(Qt::NoModifier);
    settings().lastOpenFileFolder.clear();
    settings().lastSaveFileFolder.clear();
    fileinfoclass* page = openDocument("start.html", "<p>x</p>\n");
    makeCurrent(page);

    window->FileOpen->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    const FileDialogRequest& open = fileRequests[0];
    EXPECT_EQ(open.filters.size(), 16u);
    ASSERT_GE(settings().webFilesFilterNumber, 1);
    ASSERT_LE(static_cast<std::size_t>(settings().webFilesFilterNumber), open.filters.size());
    EXPECT_EQ(open.filters[settings().webFilesFilterNumber - 1].substr(0, 11), u"Web Files (");
    EXPECT_EQ(open.filters[0], u"All Files (*)");
    EXPECT_EQ(open.filterIndex, settings().webFilesFilterNumber) << "a new user starts with the web files";
    const auto xml = std::find_if(open.filters.begin(), open.filters.end(),
                                  [](const std::u16string& f) { return f.substr(0, 9) == u"XML Files"; });
    ASSERT_NE(xml, open.filters.end());
    EXPECT_EQ(*xml, u"XML Files (*.xml *.xsd)") << "a comma parts two patterns";
    // With no stored folder: the current document's.
    EXPECT_EQ(open.folder, std::u16string(viewOf(QString::fromStdString(folder))));

    // The filter chosen is offered again, in the save dialog too; a document
    // without a file and no stored folder starts in the home folder.
    fileRequests.clear();
    fileAnswers.push_back({false, {}, 0});
    window->fileDialogFilterIndex = 4;
    makeCurrent(newDocument(u"unsaved"));
    window->FileSaveAs->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].filters, open.filters);
    EXPECT_EQ(fileRequests[0].filterIndex, 4);
    EXPECT_EQ(fileRequests[0].folder, std::u16string(viewOf(QDir::homePath())));

    // A stored folder comes first.
    fileRequests.clear();
    settings().lastOpenFileFolder.setString(u"/tmp");
    window->FileOpen->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].folder, u"/tmp");
}

TEST_F(NewUserRoad, EachDocumentComesBackWhereEachPaneLeftIt)
{
    fileinfoclass* first = openDocument("first.txt", numberedLines(300));
    fileinfoclass* second = openDocument("second.txt", numberedLines(300));
    QsciScintilla* pane1 = window->LMDEdit1;
    QsciScintilla* pane2 = window->LMDEdit2;
    window->LMDTabControl2->show();   // the split view
    QCoreApplication::processEvents();

    makeCurrent(first);
    putPlace(pane1, 120, 122, 100);
    const Place firstInPane1 = placeOf(pane1);
    ASSERT_EQ(firstInPane1.top, 100);
    ASSERT_EQ(window->selectTab(window->LMDTabBar2, first, 0, nullptr), 0);
    putPlace(pane2, 40, 41, 30);
    const Place firstInPane2 = placeOf(pane2);

    makeCurrent(second);
    EXPECT_EQ(placeOf(pane1), (Place{0, 0, 0})) << "a document new to the view starts at its top";
    putPlace(pane1, 200, 200, 190);
    const Place secondInPane1 = placeOf(pane1);
    ASSERT_EQ(window->selectTab(window->LMDTabBar2, second, 0, nullptr), 0);

    makeCurrent(first);
    EXPECT_EQ(placeOf(pane1), firstInPane1);
    ASSERT_EQ(window->selectTab(window->LMDTabBar2, first, 0, nullptr), 0);
    EXPECT_EQ(placeOf(pane2), firstInPane2);

    // A tab the user selects again; lines taken away meanwhile cut the place off.
    window->LMDTabBar1->setCurrentIndex(findTabIndex(window->LMDTabBar1, second));
    EXPECT_EQ(window->getCurrentFileInfo(), second);
    EXPECT_EQ(placeOf(pane1), secondInPane1);
    window->LMDTabBar1->setCurrentIndex(findTabIndex(window->LMDTabBar1, first));
    EXPECT_EQ(placeOf(pane1), firstInPane1);
    makeCurrent(second);
    first->editDocument->setText(u"short\ntext\n");
    makeCurrent(first);
    EXPECT_EQ(GetCaretLine(pane1), 2);
    EXPECT_EQ(pane1->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE), 0);
}

TEST_F(NewUserRoad, TheCaptionFollowsSaveAsAtOnce)
{
    fileinfoclass* page = openDocument("old.html", "<p>x</p>\n");
    makeCurrent(page);
    ASSERT_NE(caption().find(file16("old.html")), std::u16string::npos);
    answerFileDialog("new.html");
    EXPECT_EQ(window->SaveTabAtIndex(nullptr, -1, nullptr, TZorpQEForm::SaveAs), 0);
    EXPECT_EQ(caption(), u"Zorp Vantor v14.05 - " + file16("new.html"));

    // A failed Save As gives the old name back, in the caption too.
    answerFileDialog("no such folder/new.html");
    EXPECT_EQ(window->SaveTabAtIndex(nullptr, -1, nullptr, TZorpQEForm::SaveAs), -6);
    EXPECT_EQ(caption(), u"Zorp Vantor v14.05 - " + file16("new.html"));
}

TEST_F(NewUserRoad, TheStatusLineLetsGoOfStartUpAndGetsBackWhatAHintCovered)
{
    // Start-up is over: none of its steps stays on the line.
    EXPECT_EQ(statusText(), u"");

    window->ShowStatusText(u"Saved \"a.html\".", TZorpQEForm::StatusGreen);
    hint(QStringLiteral("Open a document."));
    EXPECT_EQ(statusText(), u"Open a document.");
    hint(QStringLiteral("Save the document."));
    hint(QString());
    EXPECT_EQ(statusText(), u"Saved \"a.html\".");
    EXPECT_EQ(window->StatusTextStatusBarLabel->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(window->StatusTextStatusBarLabel->font().bold());

    // What a command writes over a hint stays when the hint ends.
    hint(QStringLiteral("Close the document."));
    window->ShowStatusText(u"Closed \"a.html\".", TZorpQEForm::StatusGreen);
    hint(QString());
    EXPECT_EQ(statusText(), u"Closed \"a.html\".");

    // A hint held back by a fresh notice covers nothing, and is dropped when the pointer leaves.
    statusPace = 1;
    window->ShowStatusText(u"Opened \"b.html\".", TZorpQEForm::StatusGreen);
    hint(QStringLiteral("Held back."));
    EXPECT_EQ(statusText(), u"Opened \"b.html\".");
    hint(QString());
    statusPace = 10000;
    window->statusRelease->showKeptBack();
    EXPECT_EQ(statusText(), u"Opened \"b.html\".");

    // What the hold keeps back shows when it ends: another document selected
    // at once after an opening leaves the line to that document.
    statusPace = 1;
    window->ShowStatusText(u"Opened \"c.html\".", TZorpQEForm::StatusGreen);
    EXPECT_EQ(window->ShowStatusText(nullptr, TZorpQEForm::StatusClear), 2);
    EXPECT_EQ(statusText(), u"Opened \"c.html\".");
    EXPECT_TRUE(window->statusRelease->holdTimer()->isActive());
    statusPace = 10000;
    window->statusRelease->showKeptBack();
    EXPECT_EQ(statusText(), u"");
    // A newer notice written meanwhile wins.
    statusPace = 1;
    window->ShowStatusText(u"Opened \"d.html\".", TZorpQEForm::StatusGreen);
    window->ShowStatusText(u"Plain.", 0);
    window->ShowStatusText(u"Saved \"d.html\".", TZorpQEForm::StatusGreen);
    EXPECT_FALSE(window->statusRelease->holdTimer()->isActive());
    window->statusRelease->showKeptBack();
    EXPECT_EQ(statusText(), u"Saved \"d.html\".");

    // A step done while the hold kept its text back never shows.
    window->ShowStatusText(u"Loading configuration...", 0);
    window->releaseStatusText(u"Loading configuration...");
    window->statusRelease->showKeptBack();
    EXPECT_EQ(statusText(), u"Saved \"d.html\".");
}

TEST_F(NewUserRoad, AValidationUnderWayShowsOnTheLine)
{
    fileinfoclass* page = openDocument("v.html", FaultyPage);
    makeCurrent(page);
    // What the line shows when it is painted: the validation gives the event loop no turn.
    std::vector<QString> painted;
    struct PaintSpy : QObject {
        std::vector<QString>* seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) seen->push_back(static_cast<QLabel*>(watched)->text());
            return false;
        }
    } spy;
    spy.seen = &painted;
    QCoreApplication::processEvents();   // the window is on the screen
    ASSERT_TRUE(window->windowHandle()->isExposed());
    window->StatusTextStatusBarLabel->installEventFilter(&spy);
    window->ValidateIt(nullptr, TZorpQEForm::ValidateItCurrent, -1);
    window->StatusTextStatusBarLabel->removeEventFilter(&spy);
    EXPECT_NE(std::find(painted.begin(), painted.end(), QStringLiteral("Validating ") + toQString(file16("v.html")) +
                                                            QStringLiteral("...")),
              painted.end());
}

TEST_F(NewUserRoad, TheMessageWindowShowsTheSelectedDocumentsMessageAsItIsNow)
{
    settings().flags2V45 &= ~0x2000000u;   // no jump to the first message
    fileinfoclass* page = openDocument("page.html", FaultyPage);
    fileinfoclass* other = openDocument("other.html", FaultyPage);
    makeCurrent(page);
    ASSERT_EQ(window->ValidateIt(page, TZorpQEForm::ValidateItGiven, -1), 0);
    msginfoclass* chosen = nullptr;
    for (unsigned i = 0; i < page->messages->getCount() && !chosen; ++i)
        if (msginfoclass* m = page->messages->getPointer(i); m && m->line == 5 && m->markerNumber >= 0) chosen = m;
    ASSERT_NE(chosen, nullptr);
    window->SelectMessage(chosen, TZorpQEForm::MessageOfList);
    const std::u16string shown = messageWindowText();
    ASSERT_EQ(shown.substr(0, chosen->text.view().size()), chosen->text.view());
    EXPECT_NE(shown.find(u"for line 5"), std::u16string::npos);

    // Another document, never validated: nothing of the first stays.
    makeCurrent(other);
    EXPECT_EQ(messageWindowText(), u"");
    makeCurrent(page);
    EXPECT_EQ(messageWindowText(), shown);

    // Two lines typed above the message: its line, and the count for it, follow.
    page->editDocument->insertText(0, u"\n\n");
    idle();
    EXPECT_NE(messageWindowText().find(u"for line 7"), std::u16string::npos) << toUtf8(messageWindowText());
    EXPECT_EQ(messageWindowText().substr(0, chosen->text.view().size()), chosen->text.view());

    // A new validation replaces the messages: the old selection goes with them.
    ASSERT_EQ(window->ValidateIt(page, TZorpQEForm::ValidateItGiven, -1), 0);
    EXPECT_EQ(page->selectedMessage, nullptr);
    EXPECT_EQ(messageWindowText(), u"");
}

TEST_F(NewUserRoad, TheResultsHeightStaysThroughRestarts)
{
    // A start reads the settings the last exit wrote.
    auto freshProgram = [this] {
        window.reset();
        program.reset();
        makeProgram();
        ASSERT_TRUE(LoadSettings());
        setProgramFolder(builtEngineFolder());
        settings().flags2V45 &= ~0x800000u;
        settings().flags40 |= 0x400u;   // the results window shows
    };
    for (int height : {150, 237}) {
        freshProgram();
        settings().horzSplit1Position = height;
        for (int run = 0; run < 3; ++run) {
            makeWindow();
            idle(3);
            QCoreApplication::processEvents();
            EXPECT_EQ(window->ResultsPanel->height(), height) << "run " << run;
            ASSERT_TRUE(QueryExit());
            EXPECT_EQ(settings().horzSplit1Position, height) << "run " << run;
            freshProgram();
            EXPECT_EQ(settings().horzSplit1Position, height) << "stored, run " << run;
        }
    }
}

TEST_F(NewUserRoad, TheFirstResultsHeightListsMessagesAndLinks)
{
    // On a 1280 x 800 and a 1600 x 1000 screen (their work areas under a
    // panel) with a 15-pixel line: thirteen rows; a small screen or a large
    // font keeps two thirds of the height for the editors.
    struct Case {
        int workArea, lineSpacing, height;
    };
    for (const Case& c : {Case{770, 15, 247}, Case{970, 15, 247}, Case{500, 15, 166}, Case{770, 30, 256},
                          Case{400, 8, 150}})
        EXPECT_EQ(interfaceclass::defaultResultsHeight(c.workArea, c.lineSpacing), c.height) << c.workArea;

    // The first start on this screen: a page of many messages and links.
    window.reset();
    program.reset();
    makeProgram();
    setProgramFolder(builtEngineFolder());
    settings().flags2V45 &= ~(0x800000u | 0x2000000u);
    makeWindow();
    idle(3);
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n<body>\n";
    for (int i = 1; i <= 20; ++i)
        page += "<p id=\"a\"><a href=\"p" + std::to_string(i) + ".html\">" + std::to_string(i) + "</a><b>x</p>\n";
    page += "</body></html>\n";
    fileinfoclass* many = openDocument("many.html", page);
    makeCurrent(many);
    ASSERT_EQ(window->ValidateIt(many, TZorpQEForm::ValidateItGiven, -1), 0);
    QCoreApplication::processEvents();
    auto rowsShown = [](QAbstractItemView* list) {
        const int row = list->sizeHintForRow(0);
        return row > 0 ? list->viewport()->height() / row : 0;
    };
    EXPECT_GE(rowsShown(window->ResultsListView), 8);
    window->ResultsPageControl->setCurrentWidget(window->LinksSheet);
    QCoreApplication::processEvents();
    EXPECT_GE(rowsShown(window->LinksListView), 5);
}

TEST_F(NewUserRoad, ValidateAllShowsOneBoxAtATime)
{
    makeCurrent(openDocument("all.html", FaultyPage));
    settings().flags3 |= 0x800;          // beginner mode
    settings().flags4 |= 0x800000;       // the summary box
    window->beginnerModeNoteCalls = 2;   // this is the third validation command
    bool tipWithTheSummary = true;
    boxes.onShow = [&](const TaskDialogRequest& request) {
        if (request.title == u"Zorp: Validate All Results") tipWithTheSummary = tipForm && tipForm->isVisible();
    };
    window->ToolsValidateAllClick();
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.last().title, u"Zorp: Validate All Results");
    EXPECT_FALSE(tipWithTheSummary);
    ASSERT_NE(tipForm, nullptr) << "the tip comes after the summary";
    EXPECT_TRUE(tipForm->isVisible());
    EXPECT_EQ(tipForm->flagBit, 0x10u);
}

TEST_F(NewUserRoad, TheWelcomeDialogComesFirstAndTheTipsWhenItCloses)
{
    // A start that shows both: the welcome dialog is wanted, as are the tips.
    window.reset();
    delete tipForm;
    settings().flags5 |= 0x40000u;
    settings().tipFlags |= 0x2u;
    makeWindow();
    window->show();
    QApplication::setActiveWindow(window.get());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->LMDEdit1->setFocus();
    idle(12);   // start-up, the queued commands and the tenth pass's welcome timer
    EXPECT_EQ(tipForm, nullptr) << "no tip under the welcome dialog";

    bool tipShownUnder = true;
    boxes.onShow = [&tipShownUnder](const TaskDialogRequest&) { tipShownUnder = tipForm && tipForm->isVisible(); };
    ASSERT_TRUE(QTest::qWaitFor([this] { return !boxes.shown.empty(); }, 10000));
    EXPECT_EQ(boxes.shown[0].title, u"Zorp: Welcome!");
    EXPECT_FALSE(tipShownUnder);
    // Closed: the tip of the day follows.
    ASSERT_NE(tipForm, nullptr);
    EXPECT_TRUE(tipForm->isVisible());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(NewUserRoad, TheLongLineTipNamesTheDocumentsTab)
{
    delete tipForm;
    settings().tipFlags |= 0x400000u;
    settings().editorMaxLineLengthToParse = 256;
    makeCurrent(openDocument("wide.txt", std::string(300, 'x') + "\n"));
    idle();
    ASSERT_NE(tipForm, nullptr);
    const QString text = tipForm->TipTextBox->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("The current document (\"wide.txt\") contains"))) << text.toStdString();
}

TEST_F(NewUserRoad, TheTipsNameTheProgramsOwnKeys)
{
    struct Case {
        const char16_t* tip;   // the words of the tip
        const char* key;       // as the tip writes it
        const char* command;   // whose key it is
    };
    const Case cases[] = {
        {u"full screen mode", "F11", "ViewFullScreen"},
        {u"jump to the matching tag", "Ctrl+M", "SearchFindMatchingTag"},
        {u"go to a specific line", "Ctrl+G", "EditGoToLine"},
        {u"to go to the next document", "Ctrl+Tab", "ViewNextDocument"},
        {u"to go to the previous document", "Shift+Ctrl+Tab", "ViewPreviousDocument"},
        {u"repeat the last text insertion", "F4", "TagsRepeatLast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const char16_t* const* tip = TJkTipForm::tipTable;
        while (**tip && std::u16string_view(*tip).find(c.tip) == std::u16string_view::npos) ++tip;
        ASSERT_TRUE(**tip) << "no tip says it";
        EXPECT_NE(std::u16string_view(*tip).find(fromUtf8(c.key)), std::u16string_view::npos) << toUtf8(*tip);
        EXPECT_EQ(window->menuTree->action(c.command)->shortcut(),
                  QKeySequence::fromString(QString::fromLatin1(c.key), QKeySequence::PortableText));
    }
    // The note of a start in full screen mode names its key too.
    settings().tipFlags |= 0x20u;
    state().postCommand(u"-IFACETIPFLAGFULLSCREEN", 0);
    idle();
    ASSERT_NE(tipForm, nullptr);
    EXPECT_TRUE(tipForm->TipTextBox->toPlainText().contains(QStringLiteral("press F11.")));
}
