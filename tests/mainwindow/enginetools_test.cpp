// The Tools menu's engine tools on the real engine: what each command gives
// the engine, the menu's enabling, the Tidy profile menus and Convert Text
// File Format.
#include "toolsfixture.h"

#include "mainwindow/menutree.h"
#include "mainwindow/tidyprofilemenus.h"
#include "mainwindow/validatedropdown.h"
#include "mainwindow/viewstate.h"

#include "app/prgclass.h"
#include "app/toolsclass.h"
#include "foundation_qt/programfiledialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>

#include <map>

namespace {

// The engine's profile list, current profile and commands as the tests set and see them.
std::vector<std::pair<std::u16string, std::u16string>> profiles;   // name, hint
// Kept at file scope, like the lists around it, because the entry table holds plain function
// pointers that cannot carry a fixture with them. The fixture's destructor empties them all.
std::u16string currentProfile;
std::vector<std::u16string> profilesChosen;
std::vector<int32_t> configurationCommands;
std::vector<std::pair<int32_t, std::u16string>> helpShown;
std::vector<int32_t> optionPages;

const char16_t* profileText(ZorpH, int32_t id, int32_t index)
{
    // An index past the end gives null, so with two profiles index 2 marks the end of the list.
    // Negative values are ruled out before the cast, which would turn them into huge numbers. The
    // pointer returned is good only until the list changes.
    if ((id != 11002 && id != 11003) || index < 0 || static_cast<std::size_t>(index) >= profiles.size()) return nullptr;
    return id == 11002 ? profiles[index].first.c_str() : profiles[index].second.c_str();
}
const char16_t* profileCurrent(ZorpH, int32_t id)
{
    // Only the current profile is answered. While this function is in the table, every other
    // string id reads as null.
    return id == 7092 ? currentProfile.c_str() : nullptr;
}
int32_t chooseProfile(ZorpH, int32_t id, const char16_t* name)
{
    // A null name is recorded as "(none)", since a string cannot be built from a null pointer.
    // Other ids are accepted without being recorded.
    if (id == 7092) profilesChosen.emplace_back(name ? name : u"(none)");
    return 0;
}
int32_t configurationCommand(ZorpWindow, ZorpH, int32_t command)
{
    // The command is noted and nothing else happens, so a reload leaves the profile list as the
    // test set it.
    configurationCommands.push_back(command);
    return 0;
}
int32_t recordHelp(ZorpWindow, int32_t id, const char16_t* page, int32_t)
{
    helpShown.emplace_back(id, page);
    return 1;
}
int32_t recordOptions(ZorpWindow, ZorpH, int32_t page)
{
    optionPages.push_back(page);
    return 0;
}

// Runs the tools on the real engine but swaps single entries of its function table. Help and the
// options pages are recorded in each test; the profile functions are swapped only where a test
// asks for it. The destructor puts the entries back and empties the shared lists.
class EngineTools : public ToolsFixture {
protected:
    EngineTools()
    {
        // The table has to be copied before anything is swapped, or the destructor would put the
        // recording functions back.
        saved = zorpDll;
        zorpDll.ZorpDisplayHelpW = recordHelp;
        zorpDll.ZorpOpenValidatorOptions = recordOptions;
    }
    ~EngineTools() override
    {
        // Entries are put back one by one, so a newly swapped entry must be added here too. This
        // body runs before the base fixture is torn down, which therefore works with the real
        // functions again. For entries that were never swapped it writes back the same value.
        zorpDll.ZorpDisplayHelpW = saved.ZorpDisplayHelpW;
        zorpDll.ZorpOpenValidatorOptions = saved.ZorpOpenValidatorOptions;
        zorpDll.ZorpGetString2W = saved.ZorpGetString2W;
        zorpDll.ZorpGetStringW = saved.ZorpGetStringW;
        zorpDll.ZorpSetStringW = saved.ZorpSetStringW;
        zorpDll.ZorpHTMLConfiguration = saved.ZorpHTMLConfiguration;
        // The lists outlive a single test, and leftovers would be counted in the next one.
        profiles.clear();
        currentProfile.clear();
        profilesChosen.clear();
        configurationCommands.clear();
        helpShown.clear();
        optionPages.clear();
    }
    // Called from the test body and not from the constructor, so that tests running the real Tidy
    // keep the engine's own profiles and strings.
    void useRecordedProfiles()
    {
        zorpDll.ZorpGetString2W = profileText;
        zorpDll.ZorpGetStringW = profileCurrent;
        zorpDll.ZorpSetStringW = chooseProfile;
        zorpDll.ZorpHTMLConfiguration = configurationCommand;
    }
    QAction* item(const char* name) { return window->menuTree->action(name); }
    QMenu* submenu() { return window->menuTree->menu("ToolsTidyProfilesSubmenu"); }
    QMenu* buttonMenu() { return window->menuTree->menu("TidyBtn"); }
    // The captions of a menu's items, separators as "-".
    static QStringList captions(QMenu* menu)
    {
        // Returns copies of the texts, so a list taken earlier stays as it was when the menu is
        // filled anew.
        QStringList list;
        for (QAction* action : menu->actions()) list << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    }
    static QAction* itemCalled(QMenu* menu, const QString& caption)
    {
        // Compares the raw caption, so a profile named R&D has to be looked up as "R&&D". Without
        // a match the result is null, and callers that use it directly rely on the item being
        // there.
        for (QAction* action : menu->actions())
            if (action->text() == caption) return action;
        return nullptr;
    }
    static QStringList checkedIn(QMenu* menu)
    {
        QStringList list;
        for (QAction* action : menu->actions())
            if (action->isChecked()) list << action->text();
        return list;
    }

    EngineEntryTable saved;
};

// Upper-case tags and an unquoted attribute value give the case and quoting tools something to
// change.
const std::string Page = "<HTML><BODY><P CLASS=a>x</P></BODY></HTML>\n";

TEST_F(EngineTools, EachCommandRunsItsKindOnTheCurrentDocument)
{
    // Several items share a kind: ToolsTidy, TidyBtn and TidyWithDialogBtn all have to give 12,
    // and the two items without a dialog 13.
    struct Case {
        const char* item;
        int32_t kind;
    };
    const Case cases[] = {
        {"ToolsLowercase", 1}, {"ToolsUppercase", 2},     {"ToolsStrip", 3},          {"ToolsTemplate", 4},
        {"ToolsQuote", 11},    {"ToolsTidy", 12},         {"ToolsTidyNoDialog", 13},  {"TidyBtn", 12},
        {"TidyWithDialogBtn", 12}, {"TidyNoDialogBtn", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Each row gets a file named after its item, so the check of the target cannot pass on a
        // document from an earlier row.
        const std::string name = std::string(c.item) + ".html";
        makeCurrent(openDocument(name, Page));
        idle();   // the toolbar's button follows the document
        // Cleared after the document is open and idle has run, so that only what the trigger
        // starts is counted.
        jobs().clear();
        item(c.item)->trigger();
        ASSERT_EQ(jobs().size(), 1u);
        EXPECT_EQ(jobs()[0].kind, c.kind);
        EXPECT_FALSE(onFile(jobs()[0]));
        EXPECT_EQ(jobs()[0].target, file16(name));
    }
    // The tool's output became the document, and the caption says so.
    makeCurrent(openDocument("upper.html", Page));
    item("ToolsLowercase")->trigger();
    // Tag and attribute names become lower case, while the value stays unquoted, so only the one
    // tool has worked on the page.
    EXPECT_EQ(window->getCurrentFileInfo()->editDocument->line(0), u"<html><body><p class=a>x</p></body></html>");
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("upper.html")));
}

TEST_F(EngineTools, TidyWaitsForTheEndOfStartUp)
{
    makeCurrent(openDocument("page.html", Page));
    // While this is 0 the four commands below must do nothing. Their effects would show in three
    // places: a job for the two Tidy items, a file request for Convert, and an options page for
    // the last one.
    state().startupFinished = 0;
    for (const char* name : {"ToolsTidy", "ToolsTidyNoDialog", "ToolsConvert", "ToolsToolsOptions"}) item(name)->trigger();
    state().startupFinished = 1;
    EXPECT_TRUE(jobs().empty());
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_TRUE(optionPages.empty());
    // The same item that was ignored above now has to open page 8, once, which shows that start-up
    // alone held it back.
    item("ToolsToolsOptions")->trigger();
    item("TidyHelpBtn")->trigger();
    EXPECT_EQ(optionPages, std::vector<int32_t>{8});
    ASSERT_EQ(helpShown.size(), 1u);
    EXPECT_EQ(helpShown[0], std::make_pair(int32_t(35002), std::u16string(u"html_tidy_tool.htm")));
}

TEST_F(EngineTools, TheToolsNeedTextThatMayChange)
{
    // Holds only white space, which has to count as having no text.
    fileinfoclass* blank = newDocument(u"  \n\t\n");
    fileinfoclass* page = openDocument("page.html", Page);
    fileinfoclass* locked = openDocument("locked.html", Page);
    locked->editDocument->setReadOnly(true);
    window->RebuildMenus(Rebuild::ValidateMenu);
    struct Case {
        const char* what;
        fileinfoclass* document;
        bool tools, textItems;
    };
    // The read-only page tells the two groups apart: it has text, so the items that only need text
    // are enabled, but the tools that would rewrite it are not.
    const Case cases[] = {{"blank", blank, false, false}, {"text", page, true, true}, {"read-only", locked, false, true}};
    const char* toolItems[] = {"ToolsTidy", "ToolsTidyNoDialog", "ToolsLowercase", "ToolsUppercase",
                               "ToolsStrip", "ToolsTemplate", "ToolsQuote"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCurrent(c.document);
        window->LMDEdit1->setFocus();
        emit window->menuTree->menu("Tools1")->aboutToShow();
        for (const char* name : toolItems) EXPECT_EQ(item(name)->isEnabled(), c.tools) << name;
        EXPECT_EQ(item("EditWithUltraEdit")->isEnabled(), c.textItems);
        EXPECT_EQ(window->validateDropDown->validateWithWizardItem->isEnabled(), c.textItems);
        EXPECT_EQ(window->validateDropDown->topStyleItem->isEnabled(), c.textItems);
        // These three do not depend on the document in the editor, so they stay enabled in all
        // rows, even for the blank one.
        for (const char* name : {"ToolsConvert", "ToolsToolsOptions", "ToolsTidyProfilesSubmenu"})
            EXPECT_TRUE(item(name)->isEnabled()) << name;
    }
}

TEST_F(EngineTools, ProfileItemsAreMadeOnlyForAChangedListOrAfterReload)
{
    useRecordedProfiles();
    // The second profile covers two edge cases. Qt takes a single ampersand in a caption as a
    // shortcut mark, so the name has to be shown with it doubled, and the empty hint needs a
    // replacement text.
    profiles = {{u"Strict", u"Strict checks"}, {u"R&D", u""}};
    currentProfile = u"R&D";
    // Taken before the first opening, while the drop-down holds only its own items.
    const QStringList fixedButtonItems = captions(buttonMenu());

    emit submenu()->aboutToShow();
    EXPECT_EQ(captions(submenu()), (QStringList{"Strict", "R&&D", "-", "Reload Profiles"}));
    // Opening the submenu has to fill the drop-down as well. There the profiles go between the
    // tool's two commands and Help.
    EXPECT_EQ(captions(buttonMenu()),
              (QStringList{"Pretty Print/Fix Dialog...", "Pretty Print/Fix", "Strict", "R&&D", "-", "Reload Profiles",
                           "-", "Help"}));
    EXPECT_EQ(itemCalled(submenu(), "Strict")->statusTip(), "Profile hint: Strict checks");
    EXPECT_EQ(itemCalled(buttonMenu(), "R&&D")->statusTip(), "Profile hint: (not available)");
    EXPECT_EQ(itemCalled(submenu(), "Reload Profiles")->statusTip(), "Reload the Pretty Print/Fix HTML Tool profiles.");
    EXPECT_EQ(checkedIn(submenu()), QStringList{"R&&D"});
    EXPECT_EQ(checkedIn(buttonMenu()), QStringList{"R&&D"});

    // Unchanged: the same items, the checks follow the engine.
    QPointer<QAction> strict = itemCalled(submenu(), "Strict");
    // A QPointer turns null when its action is deleted. That shows reliably that the items were
    // made anew, while a plain address could be used again by a new action.
    QPointer<QAction> strictTwin = itemCalled(buttonMenu(), "Strict");
    currentProfile = u"Strict";
    // This time the other menu is opened, and both must move their check mark while keeping the
    // same actions.
    emit buttonMenu()->aboutToShow();
    EXPECT_EQ(itemCalled(submenu(), "Strict"), strict.data());
    EXPECT_EQ(itemCalled(buttonMenu(), "Strict"), strictTwin.data());
    EXPECT_EQ(checkedIn(submenu()), QStringList{"Strict"});
    EXPECT_EQ(checkedIn(buttonMenu()), QStringList{"Strict"});

    // A click chooses the profile by its name.
    itemCalled(buttonMenu(), "R&&D")->trigger();
    strict->trigger();
    // The engine gets the plain name "R&D" and not the caption "R&&D".
    EXPECT_EQ(profilesChosen, (std::vector<std::u16string>{u"R&D", u"Strict"}));

    // A changed list makes the items afresh.
    profiles.push_back({u"Loose", u"Few checks"});
    emit submenu()->aboutToShow();
    EXPECT_TRUE(strict.isNull());
    EXPECT_TRUE(strictTwin.isNull());
    EXPECT_EQ(captions(submenu()), (QStringList{"Strict", "R&&D", "Loose", "-", "Reload Profiles"}));

    // Reload asks the engine, and the next opening makes them afresh though the list stayed.
    strict = itemCalled(submenu(), "Strict");
    itemCalled(submenu(), "Reload Profiles")->trigger();
    // Only the command is recorded and the list stays as it was, so if the old action is gone
    // after the next opening, the reload is the reason.
    EXPECT_EQ(configurationCommands, std::vector<int32_t>{0x200000});
    emit buttonMenu()->aboutToShow();
    EXPECT_TRUE(strict.isNull());
    EXPECT_EQ(captions(submenu()), (QStringList{"Strict", "R&&D", "Loose", "-", "Reload Profiles"}));

    // Without profiles only Reload Profiles stays; the drop-down's own items are kept.
    profiles.clear();
    emit buttonMenu()->aboutToShow();
    EXPECT_EQ(captions(submenu()), (QStringList{"-", "Reload Profiles"}));
    EXPECT_EQ(captions(buttonMenu()),
              (QStringList{"Pretty Print/Fix Dialog...", "Pretty Print/Fix", "-", "Reload Profiles", "-", "Help"}));
    // The copy taken at the start shows that Help had just one separator before it; the second one
    // belongs to the profile items.
    EXPECT_EQ(fixedButtonItems, (QStringList{"Pretty Print/Fix Dialog...", "Pretty Print/Fix", "-", "Help"}));
}

TEST_F(EngineTools, ConvertRunsOnTheChosenFileAndCancelLeavesTheTarget)
{
    writeBytes(file("lines.txt"), "one\r\ntwo\r\n");
    // A value no step here would choose, so that any change of the target after a cancel is seen.
    state().dragDropFile.setString(u"/kept/target.html");
    // The file used last fills in the dialog's file name and folder, which the request below is
    // checked against.
    program->toolSettings->lastToolFile = StrStoreW(std::u16string_view(file16("lines.txt")));
    // Turned on beforehand, because the command needs a single choice: the request must say
    // multiple is false, and the setting must be back on after both a cancel and a choice.
    window->openDialog->setMultiSelect(true);

    // Cancel: nothing runs, nothing moves.
    window->ToolsConvertClick();
    // No answer was queued, so the request counts as cancelled. It must still have been made
    // exactly once.
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, u"Select File to Convert");
    EXPECT_FALSE(fileRequests[0].multiple);
    EXPECT_EQ(fileRequests[0].fileName, file16("lines.txt"));
    EXPECT_EQ(fileRequests[0].folder, fromUtf8(folder));
    EXPECT_TRUE(window->openDialog->multiSelect());
    EXPECT_TRUE(jobs().empty());
    EXPECT_EQ(state().dragDropFile.view(), u"/kept/target.html");

    // A choice: kind 5 on that file; the document in the editor is not the target.
    makeCurrent(openDocument("page.html", Page));
    writeBytes(file("other.txt"), "a\nb\n");
    answerFileDialog("other.txt");
    window->ToolsConvertClick();
    // One job in all: the cancelled round added none.
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0].kind, 5);
    EXPECT_TRUE(onFile(jobs()[0]));
    EXPECT_EQ(jobs()[0].target, file16("other.txt"));
    // A choice moves both the tool's target and the remembered file, which the cancel left alone.
    EXPECT_EQ(state().dragDropFile.view(), file16("other.txt"));
    EXPECT_EQ(program->toolSettings->lastToolFile.view(), file16("other.txt"));
    EXPECT_TRUE(window->openDialog->multiSelect());
}

// After Pretty Print/Fix the tab, the caption and the status field all say
// the document differs from its file; Ctrl+Z asks once and gives back the
// file's text, which they then all show unchanged; Ctrl+Y the same way back.
// Only edits made after the tool make the undo ask whether to lose them.
TEST_F(EngineTools, AToolsVersionShowsChangedAndEachUndoAsksOnce)
{
    const std::string original = "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</body></html>\n";
    makeCurrent(openDocument("tidy.html", original));
    // The keys reach the window the user works in.
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QsciScintilla* view = window->LMDEdit1;
    view->setFocus();
    struct Shown {
        bool tab, caption;
        QString field;
        bool operator==(const Shown&) const = default;
    };
    // Reads the three places afresh at each call, so one comparison shows whether tab, caption and
    // status field agree.
    auto shown = [&] {
        const QString tab = window->LMDTabBar1->tabText(window->LMDTabBar1->currentIndex());
        return Shown{tab.endsWith(QStringLiteral("**")), window->windowTitle().contains(QStringLiteral("**")),
                     window->DocModifiedStatusBarLabel->text()};
    };
    auto chord = [&](Qt::Key key) {
        // The commands follow the document, as the event loop's idle passes
        // make them once the queued commands (the activation's) are done.
        idle(3);
        QTest::keyPress(view, Qt::Key_Control);
        QTest::keyClick(view, key, Qt::ControlModifier);
        QTest::keyRelease(view, Qt::Key_Control, Qt::ControlModifier);
    };
    const Shown changed{true, true, QStringLiteral("CHANGED")}, unchanged{false, false, QStringLiteral("UNCHANGED")};
    EXPECT_EQ(shown(), unchanged);

    item("ToolsTidyNoDialog")->trigger();
    // If the tool had left the text as it was, the undo steps below would prove nothing.
    ASSERT_NE(window->getCurrentFileInfo()->editDocument->text(), fromUtf8(original));
    EXPECT_EQ(shown(), changed);

    // The answer is queued before the keys, because the box appears while they are being handled.
    // 6 agrees.
    answerBoxes({6});
    chord(Qt::Key_Z);
    // The boxes are never cleared in this test, so the count grows by one with each question: 1
    // after the undo, 2 after the redo, 3 after the declined undo.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"Undo the last major change or tool?");
    EXPECT_EQ(window->getCurrentFileInfo()->editDocument->text(), fromUtf8(original));
    EXPECT_EQ(shown(), unchanged);

    answerBoxes({6});
    chord(Qt::Key_Y);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.last().instruction, u"Redo the major change or tool?");
    EXPECT_EQ(shown(), changed);

    // An edit after the tool: the undo of the tool asks whether to lose it.
    QTest::keyClicks(view, QStringLiteral("x"));
    // 7 declines, so the tool's version with the typed letter has to stay.
    answerBoxes({7});
    item("EditUndoLastMajorChange")->trigger();
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.last().instruction, u"Undo and lose changes?");
    EXPECT_NE(window->getCurrentFileInfo()->editDocument->text(), fromUtf8(original));

    // After a save the file holds the tool's version: the original comes back changed.
    window->FileSaveClick();
    // The count below stays at 3, so this undo goes through without a question and the queued
    // answer is not needed.
    answerBoxes({6});
    item("EditUndoLastMajorChange")->trigger();
    EXPECT_EQ(boxes.shown.size(), 3u) << "the changes are saved, and the file is no stranger";
    EXPECT_EQ(window->getCurrentFileInfo()->editDocument->text(), fromUtf8(original));
    // The file now holds the tool's version, so the original text is the one that differs from
    // disk, the reverse of the first undo.
    EXPECT_EQ(shown(), changed);
}

// A page Pretty Print/Fix cannot repair: the status line says so and a box
// shows the tool's own messages with their lines; the page stays as it was.
TEST_F(EngineTools, ATidyFailureShowsTheToolsMessages)
{
    const std::string page = "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<body><zorptag>x</zorptag></body></html>\n";
    makeCurrent(openDocument("broken.html", page));
    // Kept to show that the failure neither opens another document nor replaces this one.
    fileinfoclass* before = window->getCurrentFileInfo();
    item("ToolsTidyNoDialog")->trigger();
    EXPECT_EQ(window->getCurrentFileInfo(), before);
    EXPECT_EQ(before->editDocument->text(), fromUtf8(page));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().icon, TaskIcon::Error);
    // Only the end of the instruction is compared, because what comes before it is not fixed here.
    // The status line must then hold the same text in full.
    EXPECT_TRUE(boxes.last().instruction.ends_with(u" processing encountered an error."))
        << toUtf8(boxes.last().instruction);
    EXPECT_NE(boxes.last().content.find(u"Line 3: "), std::u16string::npos) << toUtf8(boxes.last().content);
    EXPECT_NE(boxes.last().content.find(u"zorptag"), std::u16string::npos) << toUtf8(boxes.last().content);
    EXPECT_EQ(window->StatusTextStatusBarLabel->text().toStdU16String(), boxes.last().instruction);
}

}  // namespace
