// The Options menu's engine commands on the real engine: the quick toggles
// write what their items show and show what the engine holds, offline mode
// and logging flip the engine's flags, going online checks the links when
// the option asks, beginner mode brings the Message Window, the engine's
// files open as documents, the log is deleted after its questions, and the
// queued commands open the engine's dialogs.
#include "documentcommandsfixture.h"

#include "app/enginebinding.h"
#include "app/recordingbatchwizard.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/tipform.h"
#include "documents/enginejobs.h"
#include "documents/msginfoclass.h"
#include "mainwindow/engineoptioncommands.h"
#include "mainwindow/menutree.h"
#include "mainwindow/unicoderange.h"
#include "mainwindow/viewoptions.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

#include <filesystem>

namespace {

// Drives the engine commands through the main window's own menu tree and compares the result with
// what the engine's entry table gives back. The tests and the application share one configuration
// handle, so a flag written here is the one the commands see. Marks are refreshed when a menu is
// about to show, so a test that changes a flag directly has to call open() before it reads the
// item.
class EngineCommands : public DocumentCommandsFixture {
protected:
    int32_t configuration() { return state().getConfigHandle(); }
    // Only a return of exactly 1 counts as on. A false result therefore does not tell a cleared
    // bit from some other return value.
    bool engineFlag(int32_t id, uint32_t bit) { return zorpDll.ZorpGetFlag(configuration(), id, bit) == 1; }
    void setEngineFlag(int32_t id, uint32_t bit, bool on) { zorpDll.ZorpSetFlag(configuration(), id, bit, on ? 1 : 0); }
    // The engine's text becomes an owned string here, so callers may keep the path over later
    // engine calls. The id must name a string the engine has, because a null pointer cannot be
    // made into one.
    std::u16string engineFile(int32_t id) { return zorpDll.ZorpGetStringW(configuration(), id); }
    QAction* item(const char* name) const { return window->menuTree->action(name); }
    // Emitting the signal runs the handlers that refresh the marks without popping the menu up, so
    // no popup waits for input.
    void open(const char* menu) const { emit window->menuTree->menu(menu)->aboutToShow(); }
};

TEST_F(EngineCommands, QuickTogglesWriteTheirMarkAndShowTheEngineState)
{
    for (const EngineCheckToggle& toggle : engineCheckToggles()) {
        SCOPED_TRACE(toggle.item);
        // The flag is cleared directly in the engine first, so the row does not depend on the
        // engine's default or on what an earlier toggle left behind.
        setEngineFlag(toggle.id, toggle.bit, false);
        open("OptionsValidatorEngineOptions");
        EXPECT_FALSE(item(toggle.item)->isChecked());
        item(toggle.item)->trigger();
        // The menu is not reopened between trigger and this check: the mark and the engine's flag
        // have to agree as soon as the command returns.
        EXPECT_TRUE(item(toggle.item)->isChecked());
        EXPECT_TRUE(engineFlag(toggle.id, toggle.bit));
        item(toggle.item)->trigger();
        EXPECT_FALSE(engineFlag(toggle.id, toggle.bit));
        // A change behind the menu's back shows when it opens again.
        setEngineFlag(toggle.id, toggle.bit, true);
        open("OptionsValidatorEngineOptions");
        EXPECT_TRUE(item(toggle.item)->isChecked());
    }
}

TEST_F(EngineCommands, OfflineModeFlipsAndGoingOnlineChecksTheLinksWhenAsked)
{
    // Each row starts in the given mode and triggers the item once. Only row one goes online with
    // the option set, so only it checks links; row three has the option set too, but goes from
    // online to offline.
    struct Case {
        bool offlineBefore;
        bool automaticLinkCheck;
        bool linksChecked;
    };
    const Case cases[] = {
        {true, true, true},
        {true, false, false},
        {false, true, false},
    };
    fileinfoclass* document = newDocument(u"<p><a href=\"other.html\">x</a></p>");
    makeCurrent(document);
    // The batch wizard's item shows the same mark.
    RecordingBatchWizard wizard;
    // This action is never triggered in the test, so its mark can change only because the window's
    // code sets it. It carries the same object name as the main menu's item and is added to the
    // wizard's widget.
    QAction wizardItem;
    wizardItem.setObjectName(QStringLiteral("OptionsOfflineMode"));
    wizardItem.setCheckable(true);
    wizard.widget()->addAction(&wizardItem);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offlineBefore << c.automaticLinkCheck);
        setEngineFlag(1004, 0x20000, c.offlineBefore);
        // Sets or clears just this bit and keeps the other options in the word: 0x800001 becomes
        // 0x000001 when the option is off.
        settings().flags2V45 = c.automaticLinkCheck ? settings().flags2V45 | 0x800000u : settings().flags2V45 & ~0x800000u;
        // Row one leaves this non-zero, which would make row two look as if it had checked links
        // as well.
        document->linkCheckStopped = 0;
        // A known page is chosen before the command, so that a switch to another results page
        // would show below.
        window->ResultsPageControl->setCurrentWidget(window->MessagesSheet);
        item("OptionsOfflineMode")->trigger();
        EXPECT_EQ(engineFlag(1004, 0x20000), !c.offlineBefore);
        // The automatic check marks the document as checked once; the page stays.
        EXPECT_EQ(document->linkCheckStopped != 0, c.linksChecked);
        EXPECT_EQ(window->ResultsPageControl->currentWidget(), window->MessagesSheet);
        // The flag is already flipped; opening the menu is what has to carry it to both the menu's
        // item and the wizard's.
        open("Options");
        EXPECT_EQ(item("OptionsOfflineMode")->isChecked(), !c.offlineBefore);
        EXPECT_EQ(wizardItem.isChecked(), !c.offlineBefore);
    }
    settings().flags2V45 &= ~0x800000u;
    // The batch wizard's item runs the same command.
    setEngineFlag(1004, 0x20000, false);
    // Calls the handler itself instead of the menu item. From the online state one call has to
    // return true and leave the offline flag set.
    ASSERT_TRUE(window->optionsOfflineModeClick());
    EXPECT_TRUE(engineFlag(1004, 0x20000));
}

TEST_F(EngineCommands, OptionsMarksFollowTheirOptions)
{
    // Marks that should be on and off are mixed, so a handler that gave them all the same value
    // would fail. The mask 0x200000 is cleared in two different words, where it belongs to two
    // separate options.
    settings().flags3 |= 0x800u;
    settings().flags3 &= ~0x80u;
    settings().flags40 |= 0x2u;
    settings().flags40 &= ~0x200000u;
    options().optionFlags &= ~0x200000u;
    open("Options");
    EXPECT_TRUE(item("OptionsBeginnerMode")->isChecked());
    EXPECT_FALSE(item("OptionsLiveSpell")->isChecked());
    EXPECT_TRUE(item("OptionsWordWrap")->isChecked());
    EXPECT_FALSE(item("OptionsWrapAtMargin")->isChecked());
    EXPECT_FALSE(item("OptionsSyntaxHighlighting")->isChecked());

    // Logging and the advanced configuration commands flip their flags.
    const bool logging = engineFlag(1006, 0x8);
    // The earlier value was read, not forced, so the check holds whether logging starts on or off.
    item("OptionsLoggingEnable")->trigger();
    EXPECT_EQ(engineFlag(1006, 0x8), !logging);
    const uint32_t advanced = settings().flags2V45 & 0x4000u;
    item("OptionsConfigurationShowAdvanced")->trigger();
    // The value is either 0 or 0x4000, and the exclusive or gives the other one: 0 becomes 0x4000,
    // and 0x4000 becomes 0.
    EXPECT_EQ(settings().flags2V45 & 0x4000u, advanced ^ 0x4000u);
    open("OptionsHTMLConfigurationEditor");
    // The option has been flipped once, so the item is checked exactly when the bit was clear
    // before. The two program items are shown and hidden by the same option.
    EXPECT_EQ(item("OptionsConfigurationShowAdvanced")->isChecked(), advanced == 0);
    EXPECT_EQ(item("OptionsHTMLConfigExportPrograms")->isVisible(), advanced == 0);
    EXPECT_EQ(item("OptionsHTMLConfigImportPrograms")->isVisible(), advanced == 0);
}

TEST_F(EngineCommands, BeginnerModeBringsTheMessageWindowOnlyWhenTurnedOn)
{
    struct Case {
        bool beginnerBefore;
        bool messageWindowBefore;
        bool noticeShown;
    };
    // Row one turns the mode on while the Message Window is hidden, so the window comes up with
    // its notice. In row two it is already visible, and in row three the mode is turned off, so
    // neither gives a notice.
    const Case cases[] = {{false, false, true}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beginnerBefore << c.messageWindowBefore);
        ViewOption::BeginnerMode.set(settings(), c.beginnerBefore);
        ViewOption::MessageWindow.set(settings(), c.messageWindowBefore);
        window->UpdateViewState(0);
        // A neutral text replaces the notice that row one leaves in the status line; otherwise
        // rows two and three would read it as their own.
        window->ShowStatusText(u"-", 0);
        item("OptionsBeginnerMode")->trigger();
        EXPECT_EQ(ViewOption::BeginnerMode.isOn(settings()), !c.beginnerBefore);
        // The window ends up visible if it was visible before or was just brought up. Row one
        // gives false or true, row two true or false; turning the mode off in row three does not
        // hide it.
        EXPECT_EQ(ViewOption::MessageWindow.isOn(settings()), c.messageWindowBefore || c.noticeShown);
        EXPECT_EQ(statusText() == u"Showing the Message Window because beginner mode is being turned on.", c.noticeShown);
    }
}

TEST_F(EngineCommands, EngineFilesOpenAsDocuments)
{
    // Each row pairs a menu item with the id under which the engine gives that file's path, and
    // says whether the command also shows a tip.
    const struct {
        const char* item;
        int32_t id;
        bool tip;
    } files[] = {
        {"OptionsValidatorEngineOptionsEditLinkCheckerConfig", 7073, false},
        {"OptionsValidatorEngineOptionsEditHTMLTidyProfiles", 7080, false},
        {"OptionsValidatorEngineOptionsEditMessageIDConfig", 7090, true},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.item);
        const std::u16string name = engineFile(f.id);
        // The path's folder may not exist yet, and writing the file needs it. The call does no
        // harm when the folder is already there.
        std::filesystem::create_directories(std::filesystem::path(toUtf8(name.c_str())).parent_path());
        writeBytes(toUtf8(name.c_str()), "; a configuration\n");
        // A tip left over from an earlier row would be counted for this one. The check below needs
        // tipForm to read as null once the form is deleted; deleting a null pointer in the first
        // round does nothing.
        delete tipForm;
        window->menuTree->action(f.item)->trigger();
        EXPECT_NE(window->FindOpenDocument(name.c_str()), nullptr);
        EXPECT_EQ(tipForm != nullptr, f.tip);
        if (f.tip) {
            EXPECT_TRUE(tipForm->TipTextBox->toPlainText().contains(QStringLiteral("Reload Message ID Config")));
        }
    }
}

// A new user's Link Checker and HTML Tidy Profiles entries open files that
// the engine reads, made with their settings explained; the Tidy entry opens
// the first profile once there is one.
TEST_F(EngineCommands, ConfigurationFileEntriesOpenFilesTheEngineReadsMadeWhenMissing)
{
    const std::u16string linkChecker = engineFile(7073);
    // Stops the test if the file already exists, because the steps after it would then show only
    // that it opens, not that the command makes it.
    ASSERT_FALSE(std::filesystem::exists(toUtf8(linkChecker.c_str())));
    open("OptionsEditConfigurationFiles");
    item("OptionsValidatorEngineOptionsEditLinkCheckerConfig")->trigger();
    fileinfoclass* shown = window->FindOpenDocument(linkChecker.c_str());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(window->getCurrentFileInfo(), shown);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with a comment line.
    EXPECT_EQ(shown->editDocument->text().rfind(u"# ", 0), 0u);
    EXPECT_NE(shown->editDocument->text().find(u"# pathmap.from.1="), std::u16string::npos);

    // While there is no profile, the engine's path names the example file, which the command then
    // makes and opens.
    const std::u16string example = engineFile(7080);
    EXPECT_TRUE(example.ends_with(u"/tidyprofiles/Example.cfg")) << toUtf8(example.c_str());
    item("OptionsValidatorEngineOptionsEditHTMLTidyProfiles")->trigger();
    shown = window->FindOpenDocument(example.c_str());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->editDocument->text().rfind(u"// Example profile", 0), 0u);

    // Swaps the file name and keeps the folder: "/tidyprofiles/Example.cfg" is cut at its last
    // slash and becomes "/tidyprofiles/Compact.cfg". With this file on disk the same command has
    // to open it in place of the example.
    const std::u16string first = example.substr(0, example.rfind(u'/')) + u"/Compact.cfg";
    writeBytes(toUtf8(first.c_str()), "// Compact\nindent: no\n");
    item("OptionsValidatorEngineOptionsEditHTMLTidyProfiles")->trigger();
    shown = window->FindOpenDocument(first.c_str());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(window->getCurrentFileInfo(), shown);
}

TEST_F(EngineCommands, BothLogItemsShowTheTipThenOpenTheLogOrSayItIsMissing)
{
    const std::u16string log = engineFile(7008);
    const std::string path = toUtf8(log.c_str());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Both items go through the same steps, first without a log file and then with one, so they
    // cannot drift apart unnoticed.
    for (const char* name : {"OptionsLoggingView", "ViewLog"}) {
        SCOPED_TRACE(name);
        // Removing a file that is not there is no error, so the first round needs no check of its
        // own.
        std::filesystem::remove(path);
        boxes.shown.clear();
        delete tipForm;
        item(name)->trigger();
        // The tip has to appear even though there is no log to open, and the size check after it
        // guards the access to the first box.
        ASSERT_NE(tipForm, nullptr);
        EXPECT_TRUE(tipForm->TipTextBox->toPlainText().contains(QStringLiteral("'Logging' page")));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].content, u"There is currently no log file on disk.");

        writeBytes(path, "validated: 0 errors\n");
        item(name)->trigger();
        // The lookup also reports the tab bar that holds the document, which closing the tab
        // needs.
        QTabBar* row = nullptr;
        fileinfoclass* open = window->FindOpenDocument(log.c_str(), &row);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->editDocument->text(), u"validated: 0 errors\n");
        // Closes the log without saving, so that the second item cannot pass by finding the
        // document the first one opened.
        EXPECT_EQ(window->CloseFileTab(row, open, TZorpQEForm::CloseDiscard), 0);
    }
}

TEST_F(EngineCommands, DeletingTheOpenLogAsksTwiceAndClosesItsTabUnasked)
{
    // The answers are given to the boxes in order, and questions is the number of boxes expected.
    // A single 7 ends the command after the first box; 6 goes on to the second, where 2 keeps the
    // file and 1 lets it be deleted.
    struct Case {
        std::vector<int> answers;
        bool deleted;
        size_t questions;
    };
    const Case cases[] = {
        {{7}, false, 1},      // No to deleting
        {{6, 2}, false, 2},   // Cancel when told the tab closes
        {{6, 1}, true, 2},
    };
    const std::u16string log = engineFile(7008);
    const std::string path = toUtf8(log.c_str());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questions);
        writeBytes(path, "validated: 0 errors\n");
        // The first two rows leave the log open, so from the second row on this call has to return
        // 0 for a file that already has a tab.
        AddNewFileTabParmClass parm;
        parm.name = log.c_str();
        parm.flags = AddNewFileTabParmClass::NoFileTypeQuestion | AddNewFileTabParmClass::NoValidation;
        ASSERT_EQ(window->AddNewFileTab(&parm), 0);
        fileinfoclass* open = window->FindOpenDocument(log.c_str());
        ASSERT_NE(open, nullptr);
        // Gives the document unsaved text. In the last row the tab must still close without a
        // question about saving, which the count of two boxes confirms.
        open->editDocument->setText(u"changed");
        boxes.shown.clear();
        // The answers have to be queued before the trigger, because the command asks its questions
        // before trigger returns.
        for (int answer : c.answers) boxes.answers.push_back({answer, false, {}});
        item("OptionsLoggingDelete")->trigger();
        // A wrong count ends the test here, before the titles are read by index.
        ASSERT_EQ(boxes.shown.size(), c.questions);
        EXPECT_EQ(boxes.shown[0].title, u"Zorp: Delete Log File?");
        if (c.questions > 1) {
            EXPECT_EQ(boxes.shown[1].title, u"Zorp: Log File Will Close");
        }
        EXPECT_EQ(std::filesystem::exists(path), !c.deleted);
        EXPECT_EQ(window->FindOpenDocument(log.c_str()) == nullptr, c.deleted);
    }
    // Without a log file the check says so and nothing is asked.
    boxes.shown.clear();
    // The last row deleted the file and closed its tab, so this trigger starts without a log.
    item("OptionsLoggingDelete")->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].content, u"There is currently no log file on disk.");
}

TEST_F(EngineCommands, QueuedCommandsOpenTheEngineDialogs)
{
    struct Shown {
        QString name;
        QWidget* parent = nullptr;
    };
    // The queue takes the commands as text: "-1" brings up a dialog without a parent, "-2" one
    // that belongs to the main window.
    const struct {
        const char16_t* command;
        const char* dialog;
        QWidget* owner;
    } cases[] = {
        {u"-1", "TValOptionsForm", nullptr},
        {u"-2", "ConfigurationEditor", window.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Gone with the case, so that it never fires in a later one.
        Shown shown;
        QTimer rejecter;
        rejecter.setSingleShot(true);
        // A modal dialog keeps idle() from returning until it closes, so the timer has to act from
        // inside the dialog's event loop. It notes the name and the parent before rejecting, since
        // the dialog may be gone afterwards.
        QObject::connect(&rejecter, &QTimer::timeout, [&shown] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = {dialog->objectName(), dialog->parentWidget()};
                dialog->reject();
            }
        });
        // The timer fires once, on the first pass of an event loop. It is started right before
        // idle(), because an earlier pass would use it up with no dialog to reject.
        rejecter.start(0);
        state().commandQueue.addStringEx2(c.command, StringArrayStoreW::WideText, nullptr, StringArrayStoreW::Append);
        idle();
        // If the timer found no dialog, the name is still empty and this check fails.
        EXPECT_EQ(shown.name, QString::fromLatin1(c.dialog));
        EXPECT_EQ(shown.parent, c.owner);
    }
}

// Adds helpers for going through a whole edit of the message-ID file: one validates a page and
// finds a message by its exact text, the other types into the editor with key events.
class MessageIdFile : public EngineCommands {
protected:
    // The document validated; its first message with that text.
    static msginfoclass* validatedMessage(fileinfoclass* document, std::u16string_view text)
    {
        EXPECT_EQ(ValidateDocument(document, ValidateOwnMode, ValidateQuiet), 0);
        document->getResultsFromDLL(0x8);
        // The message found still belongs to the document's list. Callers look it up again after
        // each validation and must allow for null when no text matches.
        for (unsigned i = 0; i < document->messages->getCount(); ++i)
            if (document->messages->getPointer(i)->text.view() == text) return document->messages->getPointer(i);
        return nullptr;
    }
    // Lines typed into the editor, each ended by Return.
    void type(const QString& text)
    {
        QsciScintilla* view = window->LMDEdit1;
        // Empty parts are dropped, so "a\nb\n" types two lines and no blank third one. Blank lines
        // cannot be typed this way.
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QTest::keyClicks(view, line);
            QTest::keyClick(view, Qt::Key_Return);
        }
    }
};

// The user opens the message-ID file from the menu (made with its format
// explained), adds a line that gives a message another type and one that is
// no setting, saves it and reloads it from the menu: the next validation
// follows the file, and the line that is no setting is reported by number.
TEST_F(MessageIdFile, EditedSavedAndReloadedItChangesTheNextValidation)
{
    window->resize(1000, 800);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    fileinfoclass* page = openDocument("page.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n"
                                                    "<body><p>x</p></p>\n</body></html>\n");
    const std::u16string stray = u"Stray end tag \u201cp\u201d.";
    msginfoclass* message = validatedMessage(page, stray);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->type, msginfoclass::TypeError);
    // The number is taken from the message itself, so the line typed later fits whatever id the
    // engine uses for it.
    const int id = message->messageId;

    open("OptionsEditConfigurationFiles");
    item("OptionsValidatorEngineOptionsEditMessageIDConfig")->trigger();
    fileinfoclass* file = window->FindOpenDocument(engineFile(7090).c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(window->getCurrentFileInfo(), file);
    const std::u16string made = file->editDocument->text();
    EXPECT_EQ(made.rfind(u"# ", 0), 0u);
    EXPECT_NE(made.find(u"# msgtype.10005=2\n"), std::u16string::npos);
    // Counts complete lines: with 12 line ends in the file, the two typed lines become 13 and 14.
    // This relies on the file ending with a line end.
    const auto lines = static_cast<int>(std::count(made.begin(), made.end(), u'\n'));

    window->LMDEdit1->setFocus();
    QTest::keyPress(window->LMDEdit1, Qt::Key_Control);
    // Ctrl+End puts the caret after the last line; typing elsewhere would break the line numbers
    // expected below.
    QTest::keyClick(window->LMDEdit1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyRelease(window->LMDEdit1, Qt::Key_Control);
    // With an id of 10005 this types "msgtype.10005=2" and then a line that is no setting. The
    // value 2 is what turns the error into a warning at the end of the test.
    type(QStringLiteral("msgtype.%1=2\nnot a setting\n").arg(id));
    item("FileSave")->trigger();
    ASSERT_FALSE(file->editDocument->isModified());

    // The capture covers just the reload, so the text examined holds no messages from the earlier
    // steps. Each capture must be ended by fetching its text.
    testing::internal::CaptureStderr();
    open("OptionsEditConfigurationFiles");
    item("OptionsValidatorEngineOptionsReloadMessageIDConfig")->trigger();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("Line " + std::to_string(lines + 2) + ": \"not a setting\" is not a setting"),
              std::string::npos)
        << reported;
    // The valid line comes right before the bad one and must not be reported, which also shows
    // that the count is not off by one.
    EXPECT_EQ(reported.find("Line " + std::to_string(lines + 1) + ":"), std::string::npos) << reported;

    message = validatedMessage(page, stray);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->type, msginfoclass::TypeWarning);
}

TEST_F(EngineCommands, UnicodeRangesJoinRunsAndBlocks)
{
    // Codes are hexadecimal in the database and decimal in the table. 0041 and 0042 join to 65 to
    // 66, while 0044 stands alone. A First and Last pair covers its whole block, so 3400 to 4DBF
    // joins with 4DC0 and ends at 19904. The control entry and those from F0000 on are left out,
    // and an empty database gives an empty table.
    const struct {
        std::vector<std::u16string> database;
        std::vector<std::u16string> table;
    } cases[] = {
        {{u"0041;LATIN CAPITAL LETTER A", u"0042;LATIN CAPITAL LETTER B", u"0044;LATIN CAPITAL LETTER D"},
         {u" {65, 66},", u" {68, 68},"}},
        {{u"0000;<control>", u"0020;SPACE", u"3400;<CJK Ideograph Extension A, First>",
          u"4DBF;<CJK Ideograph Extension A, Last>", u"4DC0;HEXAGRAM"},
         {u" {32, 32},", u" {13312, 19904},"}},
        {{u"E01EF;VARIATION SELECTOR-256", u"F0000;<Plane 15 Private Use, First>", u"F0001;PRIVATE"},
         {u" {917999, 917999},"}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(unicodeRangeTable(c.database), c.table);

    const std::string folder = configHome.folder() + "/unicode";
    std::filesystem::create_directories(folder);
    writeBytes(folder + "/UnicodeData.txt", "0041;A\n0042;B\n0044;D\n");
    ASSERT_EQ(convertUnicodeDataFile(StrStoreW(fromUtf8(folder).c_str())), 0);
    // The result is written next to the input, one range per line. A folder without a readable
    // database gives -1 instead of 0.
    EXPECT_EQ(readBytes(folder + "/UnicodeDataOut.txt"), " {65, 66},\n {68, 68},\n");
    EXPECT_EQ(convertUnicodeDataFile(StrStoreW(u"/nonexistent-folder")), -1);
}

} // namespace
