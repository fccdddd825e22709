// Find, Replace and Find/Replace Next of the Search menu on the focused edit
// view, the search shared with the other pane, the results shown, and the
// options kept across runs.
#include "searchfixture.h"
#include "tests/support/registryvalues.h"

#include "app/registrykeys.h"
#include "mainwindow/menutree.h"
#include "platform/registry/registryvalue.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using namespace SearchOption;

// Runs the search commands against real editor views while a queue of prepared answers stands in
// for the user in the dialogs. Each test pushes an answer, calls the command and then compares the
// selection, the text, the status line and the boxes shown. Search arguments and state are kept
// for each view, which is what lets Find/Replace Next go on without a dialog. Boxes add up within
// a test, so the expected counts include earlier ones. The last tests build the window themselves,
// because the options come from settings read at construction.
class SearchReplace : public SearchFixture {};

TEST_F(SearchReplace, FindSelectsTheMatchAndNotFoundIsTold)
{
    current(u"alpha beta alpha");
    // No options are set, so the capital letters must still match the lower-case text.
    dialogs.answers.push_back({u"ALPHA", std::nullopt});
    window->SearchFindClick();
    ASSERT_EQ(dialogs.captions.back(), QStringLiteral("Find Text"));
    EXPECT_EQ(selected(editor()), u"alpha");
    EXPECT_EQ(boxesShown(), 0);

    dialogs.answers.push_back({u"gamma", std::nullopt});
    window->SearchFindClick();
    ASSERT_EQ(boxesShown(), 1);
    EXPECT_EQ(boxes.last().title, u"Zorp: Not Found");
    EXPECT_EQ(boxes.last().instruction, u"Search string not found.");
    EXPECT_EQ(boxes.last().content, u"Search string 'gamma' not found");
    EXPECT_EQ(statusText(), u"Search string 'gamma' not found");
}

TEST_F(SearchReplace, ReplaceResultsGoToABoxOnlyWhenSomethingWasReplaced)
{
    current(u"one two one");
    // Cancelled: status only.
    dialogs.answers.push_back({u"one", u"1", 0, QDialog::Rejected});
    window->SearchReplaceClick();
    EXPECT_EQ(statusText(), u"Replace cancelled.");
    EXPECT_EQ(boxesShown(), 0);
    // Found, but the prompt was answered No: zero replacements, status only.
    dialogs.answers.push_back({u"one", u"1", PromptOnReplace, TSearchDialog::ReplaceAllChosen});
    // There is one prompt for each of the two matches. Both are answered No, so the search runs to
    // its end with zero replacements and no result box follows the prompts.
    answerBoxes({TaskButton::No, TaskButton::No});
    window->SearchReplaceClick();
    EXPECT_EQ(boxes.last().title, u"Zorp: Confirm Replace");
    EXPECT_EQ(statusText(), u"0 replacements made.");
    EXPECT_EQ(boxesShown(), 2) << "the two prompts only";
    EXPECT_EQ(textOf(editor()), u"one two one");
    // Not found: the not-found box.
    dialogs.answers.push_back({u"three", u"3", 0, TSearchDialog::ReplaceAllChosen});
    window->SearchReplaceClick();
    EXPECT_EQ(boxes.last().title, u"Zorp: Not Found");
    // Replaced: box and status, with the plural.
    dialogs.answers.push_back({u"one", u"1", 0, TSearchDialog::ReplaceAllChosen});
    // The earlier refusals left the text untouched, so both matches are still there to be
    // replaced.
    window->SearchReplaceClick();
    EXPECT_EQ(dialogs.captions.back(), QStringLiteral("Replace Text"));
    EXPECT_EQ(textOf(editor()), u"1 two 1");
    EXPECT_EQ(search().dialogOptions.lastNumberOfReplacements, 2);
    EXPECT_EQ(boxes.last().title, u"Zorp: Replace Results");
    EXPECT_EQ(boxes.last().instruction, u"Replace results.");
    EXPECT_EQ(boxes.last().content, u"2 replacements made.");
    EXPECT_EQ(statusText(), u"2 replacements made.");
}

TEST_F(SearchReplace, ReplaceRefusesAReadOnlyDocument)
{
    fileinfoclass* document = current(u"one");
    document->editDocument->setReadOnly(true);
    dialogs.answers.push_back({u"one", u"1", 0, TSearchDialog::ReplaceAllChosen});
    window->SearchReplaceClick();
    // No caption was recorded, so the command stopped before it opened the dialog and the queued
    // answer was never taken.
    EXPECT_TRUE(dialogs.captions.empty());
    EXPECT_EQ(statusText(), u"Cannot do this with a read-only document or view.");
}

TEST_F(SearchReplace, FindReplaceNextFollowsTheViewsState)
{
    current(u"ab ab ab ab");
    // A view that never searched: nothing.
    window->SearchFindAgainClick();
    EXPECT_EQ(selected(editor()), u"");
    EXPECT_EQ(boxesShown(), 0);

    dialogs.answers.push_back({u"ab", std::nullopt});
    window->SearchFindClick();
    // The matches start at 0, 3, 6 and 9. Find selects the first, and Find Next goes on to
    // position 3.
    window->SearchFindAgainClick();
    EXPECT_EQ(editor().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 3);
    EXPECT_EQ(selected(editor()), u"ab");

    // After Replace (one match), F3 replaces the next one.
    dialogs.answers.push_back({u"ab", u"X", 0, TSearchDialog::FindChosen, ReplaceWholeText, SearchFromCaret});
    window->SearchReplaceClick();
    EXPECT_EQ(textOf(editor()), u"ab X ab ab") << "the selected match is replaced first";
    window->SearchFindAgainClick();
    EXPECT_EQ(textOf(editor()), u"ab X X ab");
    EXPECT_EQ(boxesShown(), 1) << "the result of Replace only";

    // Backward from the end.
    dialogs.answers.push_back({u"ab", std::nullopt, 0, TSearchDialog::FindChosen, 0, SearchFromTextStart,
                               SearchBackward});
    window->SearchFindClick();
    EXPECT_EQ(editor().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 7);
    window->SearchFindAgainClick();
    EXPECT_EQ(editor().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 0);
}

TEST_F(SearchReplace, ReplaceAndReplaceNextGoOnAfterTheReplacement)
{
    // Both cases show that the search must go on from the end of the new text. After \"abcabc\"
    // becomes \"xabc\" the next match starts at 1, and going on from the old end at 3 would miss
    // it. After \"cat cat\" becomes \"concat cat\", going on from 3 would find the \"cat\" inside
    // the replacement.
    struct Case {
        std::u16string text, find, replace, expected;
    };
    // A shorter replacement and a longer one that holds the searched text.
    const Case cases[] = {
        {u"abcabc", u"abc", u"x", u"xx"},
        {u"cat cat", u"cat", u"concat", u"concat concat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.replace).toStdString());
        current(c.text);
        idle();   // the menu items follow the document
        dialogs.answers.push_back({c.find, c.replace, 0, TSearchDialog::FindChosen});
        window->menuTree->action("SearchReplace")->trigger();
        window->menuTree->action("SearchFindAgain")->trigger();
        EXPECT_EQ(textOf(editor()), c.expected);
    }
}

TEST_F(SearchReplace, AScratchPadsSearchGoesToTheFirstPane)
{
    current(u"pad text");
    window->LMDScratchPad1Edit->setText(QStringLiteral("find me, find me"));
    // The focus decides which view the Find command searches, so it is moved from the editor to
    // the pad.
    window->LMDScratchPad1Edit->setFocus();
    dialogs.answers.push_back({u"me", std::nullopt, CaseSensitive});
    window->SearchFindClick();
    EXPECT_EQ(selected(*window->LMDScratchPad1Edit), u"me");
    // The search made in the pad is handed to the first pane, state and arguments alike, while the
    // second pane keeps its untouched state.
    const EditorSearch::ViewSearch& first = search().of(window->LMDEdit1);
    EXPECT_EQ(first.arguments.searchText, u"me");
    EXPECT_EQ(first.arguments.options, CaseSensitive);
    EXPECT_EQ(first.state, EditorSearch::State::InSearch);
    EXPECT_EQ(search().of(window->LMDEdit2).state, EditorSearch::State::Nothing);

    // The first pane continues it with F3 from its own caret.
    current(u"me and me");
    window->SearchFindAgainClick();
    EXPECT_EQ(selected(editor()), u"me");

    // A start setting alone does not count as a difference.
    EditorSearch::ViewSearch& pad = search().of(window->LMDScratchPad1Edit);
    pad.arguments.start = SearchFromTextStart;
    // The pad gets a state that differs from the first pane's, so that a copy would show. The
    // first pane must keep InSearch, since the start setting is not counted when the arguments are
    // compared.
    pad.state = EditorSearch::State::InReplace;
    window->SyncSearchArguments(window->LMDScratchPad1Edit);
    EXPECT_EQ(first.state, EditorSearch::State::InSearch);
}

TEST_F(SearchReplace, APathologicalPatternEndsWithANotice)
{
    // The nested repeats can divide the 40 letters in 2^39 ways, and the final b makes each
    // attempt fail at the end, so a backtracking search has to be cut short.
    current(std::u16string(40, u'a') + u"b");
    dialogs.answers.push_back({u"(a+)+$", std::nullopt, RegularExpression});
    window->SearchFindClick();
    // Searching backward from position 0 only accepts a match at the very beginning, so this tests
    // the prefix and leaves the reason after it open.
    EXPECT_EQ(statusText().rfind(u"The search was stopped: ", 0), 0u) << std::string(statusText().begin(), statusText().end());
    EXPECT_EQ(boxesShown(), 0);
    // A pattern that does not compile is told in an error box.
    dialogs.answers.push_back({u"(a", std::nullopt, RegularExpression});
    window->SearchFindClick();
    ASSERT_EQ(boxesShown(), 1);
    EXPECT_EQ(boxes.last().title, u"Zorp: Search Error");
}

// One run of Replace All: the text and selection before it, the dialog's answer, and the text and
// count expected after it. Equal selection positions place just a caret.
struct ReplaceAllCase {
    const char* name;
    std::u16string text;
    SearchAnswer answer;
    int selectionStart, selectionEnd;   // UTF-8 positions
    std::u16string expected;
    int count;
};

std::u16string repeated(const std::u16string& piece, int times)
{
    std::u16string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class ReplaceAllThroughTheDialog : public SearchReplace, public testing::WithParamInterface<ReplaceAllCase> {};

TEST_P(ReplaceAllThroughTheDialog, ReplacesInOneUndoStep)
{
    const ReplaceAllCase& c = GetParam();
    current(c.text);
    // The selection is made before the command runs, because the bounds and the caret start are
    // taken from it.
    editor().SendScintilla(QsciScintillaBase::SCI_SETSEL, c.selectionStart, c.selectionEnd);
    // The parameter is constant, so a copy gets the Replace All button. The cases can then leave
    // the button at its default.
    SearchAnswer answer = c.answer;
    answer.button = TSearchDialog::ReplaceAllChosen;
    dialogs.answers.push_back(answer);
    window->SearchReplaceClick();
    EXPECT_EQ(textOf(editor()), c.expected);
    EXPECT_EQ(search().dialogOptions.lastNumberOfReplacements, c.count);
    // The count is kept in two places, the shared dialog options and the view's own search, and
    // both must agree.
    EXPECT_EQ(search().of(window->LMDEdit1).replacements, c.count);
    // A single undo has to bring back the whole text, even after 300 replacements, so they must
    // form one undo step.
    editor().undo();
    EXPECT_EQ(textOf(editor()), c.text);
}

// Positions 2 to 5 of \"a a a a\" cover the second and third letters, so two are replaced; a caret
// at 3 leaves the letters at 4 and 6. The lazy group keeps the two elements apart, where a greedy
// one would take both as one match. The last case puts a character of four UTF-8 bytes and two
// UTF-16 units at the start of each line, so a mix-up of units would cut the text wrongly.
INSTANTIATE_TEST_SUITE_P(
    SearchReplace, ReplaceAllThroughTheDialog,
    testing::Values(
        ReplaceAllCase{"Caseless", u"Red red RED", {u"red", u"blue"}, 0, 0, u"blue blue blue", 3},
        ReplaceAllCase{"CaseSensitive", u"Red red RED", {u"red", u"blue", CaseSensitive}, 0, 0, u"Red blue RED", 1},
        ReplaceAllCase{"WholeWords", u"cat cats cat", {u"cat", u"dog", WholeWords}, 0, 0, u"dog cats dog", 2},
        ReplaceAllCase{"RegexGroups", u"<b>x</b> <b>y</b>",
                       {u"<b>(.*?)</b>", u"<strong>$1</strong>", RegularExpression | RegexSubstitution}, 0, 0,
                       u"<strong>x</strong> <strong>y</strong>", 2},
        ReplaceAllCase{"SelectionBounds", u"a a a a", {u"a", u"b", 0, 0, ReplaceInSelection}, 2, 5, u"a b b a", 2},
        ReplaceAllCase{"FromTheCaretOnward", u"a a a a", {u"a", u"b", 0, 0, ReplaceWholeText, SearchFromCaret}, 3, 3,
                       u"a a b b", 2},
        ReplaceAllCase{"EmptyReplacement", u"x-y-z", {u"-", u""}, 0, 0, u"xyz", 2},
        ReplaceAllCase{"ManyMatchesAsOneEdit", repeated(u"a\r\n", 300), {u"a", u"bc"}, 0, 0, repeated(u"bc\r\n", 300),
                       300},
        ReplaceAllCase{"OutsideTheBmpAndCrLf", u"\U0001F600 a\r\n\U0001F600 b\r\n",
                       {u"^\U0001F600 ", u"* ", RegularExpression}, 0, 0, u"* a\r\n* b\r\n", 2}),
    [](const testing::TestParamInfo<ReplaceAllCase>& info) { return std::string(info.param.name); });

class SearchOptionsKept : public MainWindowFixture {};

TEST_F(SearchOptionsKept, FourValuesAreReadAtConstructionAndWrittenAtExit)
{
    // The second number is the count of values that follow: direction, then start and bounds, then
    // the option bits. It must be set before the window is made, since the options are read during
    // construction.
    settings().editorSearchDlgOptions.setString(u"1,4,1,1,1,13,");
    makeWindow();
    idle(3);
    SearchDialogOptions& options = window->editorSearch->dialogOptions;
    EXPECT_EQ(options.direction, SearchBackward);
    EXPECT_EQ(options.start, SearchFromTextStart);
    EXPECT_EQ(options.replaceAllBounds, ReplaceInSelection);
    EXPECT_EQ(options.options, CaseSensitive | RegexSubstitution | WholeWords);
    options.direction = SearchForward;
    options.options = RegularExpression | PromptOnReplace;
    ASSERT_TRUE(window->close());
    // Only the changed values differ from the list read: direction goes from 1 to 0 and the option
    // bits from 13 to 18, while the two in between stay 1.
    EXPECT_EQ(registry::stringOf(storedValue(InterfaceRegistryKey, u"EditorSearchDlgOptions")), u"1,4,0,1,1,18,");
}

TEST_F(SearchOptionsKept, AShortListIsNotTakenButWrittenAsFour)
{
    // This list announces three values. It is refused as a whole, so direction stays forward
    // although the list gives 1, and closing writes four zeros in the full form.
    settings().editorSearchDlgOptions.setString(u"1,3,1,1,1,");
    makeWindow();
    idle(3);
    EXPECT_EQ(window->editorSearch->dialogOptions.direction, SearchForward);
    ASSERT_TRUE(window->close());
    EXPECT_EQ(registry::stringOf(storedValue(InterfaceRegistryKey, u"EditorSearchDlgOptions")), u"1,4,0,0,0,0,");
}

} // namespace
