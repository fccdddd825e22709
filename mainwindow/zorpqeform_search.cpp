// The Search menu's find and replace commands: Find, Replace, Find/Replace
// Next, the sharing of a view's search with the other pane, and Replace in
// All Open Documents with its options and its summary.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/documenttabbar.h"
#include "documents/fileinfoclass.h"
#include "editortools/editorsearch.h"
#include "editortools/textsearch.h"
#include "foundation/numberformat.h"
#include "mainwindow/countedtext.h"
#include "mainwindow/menutree.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QTabBar>

#include <functional>

namespace {

// Interface options.
constexpr uint32_t DisplayContinueMessage = 0x8000;   // "Flags3"
// Tested in the Replace in All pass against documents flagged BrowserSource, which are then
// skipped without being selected or counted as visited.
constexpr uint32_t ExcludeWBSource = 0x100;           // "Flags4"

// The tab selection of Replace in All: no preview refresh, and the disk
// check counts as part of a pass over several documents.
constexpr int SelectInPass = 0x40000;

// False until the start-up has finished, and also while prg or its run state is absent, so a
// command may call it first and then use both.
bool started()
{
    return prg && prg->runState && prg->runState->startupFinished;
}

// There is no null test: prg and its interface settings must exist before a caller gets here.
interfaceclass& settings()
{
    return *prg->interfaceSettings;
}

// Runs a search operation; a bad pattern or a reached limit is told and gives -1.
int runSearch(TZorpQEForm& window, const std::function<int()>& operation)
{
    // Both search exceptions end here and become -1, so callers need just one test for a negative
    // result. A limit is told on the status line in red with a beep, a bad pattern in an error
    // box. Other exceptions pass through.
    try {
        return operation();
    } catch (const SearchLimitException& limit) {
        window.ShowStatusText(limit.message().c_str(), MainWindowServices::StatusRed | MainWindowServices::StatusBeep);
    } catch (const SearchException& failure) {
        window.ShowMessageDialog(failure.message().c_str(), u"Zorp: Search Error", MainWindowServices::MessageError,
                                 u"The search could not be run.", nullptr);
    }
    return -1;
}

} // namespace

// Runs the find dialog on the active view. A search that ran, found or not, is shared with the
// other pane; a cancelled one is not, and a failed one has already been told by runSearch().
void TZorpQEForm::SearchFindClick()
{
    if (!started()) return;
    QsciScintilla* view = GetActiveEditView();
    if (!view) return;
    const int result = runSearch(*this, [&] { return editorSearch->findDialog(this, u"Find Text", view); });
    if (result < 0) return;
    if (result == EditorSearch::NotFound) ShowSearchNotFound(view, result);
    if (result != EditorSearch::Cancelled) SyncSearchArguments(view);
    // Find/Replace Next goes on in the view.
    SafeSetFocus(view);
}

// Differs from Find in that it needs an editable view and shares the arguments only after a result
// other than not found or cancelled. The outcome is gathered in text, which stays empty when there
// is nothing more to tell.
void TZorpQEForm::SearchReplaceClick()
{
    if (!started()) return;
    QsciScintilla* view = GetActiveEditView();
    // CanEditView() takes the view by reference and may replace it with the current view, so
    // everything below must use view as it stands after this call.
    if (!view || !CanEditView(view, 0)) return;
    const int result = runSearch(*this, [&] { return editorSearch->replaceDialog(this, u"Replace Text", view); });
    if (result < 0) return;
    std::u16string text;
    // The count is read from the shared dialog options after the dialog has closed. A negative
    // count leaves text empty, so no result is shown.
    const int32_t replacements = editorSearch->dialogOptions.lastNumberOfReplacements;
    if (result == EditorSearch::NotFound) {
        ShowSearchNotFound(view, result);
    } else if (result == EditorSearch::Cancelled) {
        text = u"Replace cancelled.";
    } else {
        SyncSearchArguments(view);
        if (replacements >= 0) text = countedText(replacements, u"replacement") + u" made.";
    }
    if (!text.empty()) {
        // A box appears just for a search that replaced something. With 0 replacements or a
        // cancel, NoBox leaves the message to the status line.
        const bool box = result == EditorSearch::Found && replacements > 0;
        ShowMessageDialog(text.c_str(), u"Zorp: Replace Results", box ? MessageInformation : MessageInformation | NoBox,
                          u"Replace results.", nullptr);
    }
    SafeSetFocus(view);
}

// Goes on from the state kept for the view: a running find or replace takes its next step, and
// with neither the stored arguments start a new search. An empty search text then does nothing.
void TZorpQEForm::SearchFindAgainClick()
{
    if (!started()) return;
    QsciScintilla* view = GetActiveEditView();
    if (!view) return;
    EditorSearch::ViewSearch& search = editorSearch->of(view);
    runSearch(*this, [&] {
        switch (search.state) {
        case EditorSearch::State::InSearch: return int(editorSearch->searchNext(view));
        case EditorSearch::State::InReplace: return int(editorSearch->replaceNext(view));
        case EditorSearch::State::Nothing: break;
        }
        // Copied first, because search is a reference to the view's own record and the call below
        // works on that same view.
        const SearchArguments saved = search.arguments;
        return saved.searchText.empty() ? 0 : int(editorSearch->searchFirst(view, saved));
    });
}

// Does nothing for codes other than NotFound, and returns 0 in both cases. The text quoted is the
// one stored for the view, so it must be called before those arguments change.
int TZorpQEForm::ShowSearchNotFound(QsciScintilla* view, int code)
{
    if (code != EditorSearch::NotFound) return 0;
    const std::u16string text = u"Search string '" + editorSearch->of(view).arguments.searchText + u"' not found";
    ShowMessageDialog(text.c_str(), u"Zorp: Not Found", MessageInformation, u"Search string not found.", nullptr);
    return 0;
}

// Copies the search of one pane to the other, so that Find/Replace Next works the same in both.
// Does nothing when there is no second view.
void TZorpQEForm::SyncSearchArguments(QsciScintilla* view)
{
    QsciScintilla* other = view == LMDEdit1 ? LMDEdit2 : LMDEdit1;
    if (!other || other == view) return;
    const EditorSearch::ViewSearch& given = editorSearch->of(view);
    EditorSearch::ViewSearch& target = editorSearch->of(other);
    const SearchArguments& a = given.arguments;
    const SearchArguments& b = target.arguments;
    // Equal arguments leave the other pane alone, including its state: a replace under way there
    // is not reset by a find for the same text.
    if (a.searchText == b.searchText && a.replaceText == b.replaceText && a.options == b.options &&
        a.direction == b.direction)
        return;
    target.arguments = a;
    target.state = given.state;
}

// Takes the open documents through one view, selecting tab after tab. The first document goes
// through the replace dialog; the later ones use replaceAll() with the arguments kept from it.
// After each document the user may be asked whether to go on. A finished or stopped pass stores a
// summary, shows it and goes back to the document that was current.
void TZorpQEForm::SearchReplaceAllOpenClick()
{
    if (!started()) return;
    QsciScintilla* view = currentEditView;
    QTabBar* row = tabRowOfView(view);
    volatileclass& state = *prg->runState;
    if (!view || !row || !state.documents) return;
    // 1-2.
    ShowStatusText(u"NOTE: Replacing in all open documents.", StatusGreen);
    // The count is taken once, before the loop. It bounds the loop, marks the last document and is
    // the base of the summary.
    const int n = static_cast<int>(state.documents->getCount());
    fileinfoclass* remembered = getCurrentFileInfo();
    // One object serves all the boxes of the pass, so the check mark offered in them starts set
    // and its result can be read after each box.
    JkTDInfo info(this);
    info.verificationText = std::make_unique<StrStoreW>(u"Show these continue/result messages");
    info.flags |= JkTDInfo::VerificationChecked;
    SearchDialogOptions& options = editorSearch->dialogOptions;
    // The arguments the first dialog ran with go to every later document.
    SearchArguments later;
    bool first = true;
    bool cancelled = false;
    int total = 0, visited = 0, withReplacements = 0;
    // 3.
    for (int i = 0; i < n && !cancelled; ++i) {
        // The row may hold fewer tabs than there are documents, so the index is tested before the
        // tab is asked for its document.
        fileinfoclass* document = i < row->count() ? getTabDocument(row, i) : nullptr;
        if (!document) continue;
        if ((settings().flags4 & ExcludeWBSource) && (document->flags & fileinfoclass::BrowserSource)) continue;
        // The searches below work on view, so the document has to be shown in it first.
        selectTabWithIndex(row, i, SelectStopWhenSelected | SelectNoPreview | SelectInPass, nullptr);
        // 4.
        options.start = SearchFromTextStart;
        // Set again for each document, because these options are shared with the ordinary Find and
        // Replace commands and the dialog may have changed them.
        options.direction = SearchForward;
        options.replaceAllBounds = ReplaceWholeText;
        int count = 0;
        if (first) {
            first = false;
            const int result =
                runSearch(*this, [&] { return editorSearch->replaceDialog(this, u"Replace Text", view); });
            // A copy, since the record belongs to the view and not to the document. Start and
            // direction are then forced, so that each later document is searched from its
            // beginning whatever was chosen in the dialog.
            later = editorSearch->of(view).arguments;
            later.direction = SearchForward;
            later.start = SearchFromTextStart;
            // A failed search counts as a cancel: runSearch() gives -1 for it, and going on would
            // repeat the same failure in the next document.
            cancelled = result < 0 || result == EditorSearch::Cancelled;
            count = result == EditorSearch::Found ? options.lastNumberOfReplacements : 0;
        } else {
            const int replaced = runSearch(
                *this, [&] { return editorSearch->replaceAll(view, later, ReplaceWholeText).replaced; });
            cancelled = replaced < 0;
            // The -1 of a failed search must not lower the total, so it counts as 0.
            count = std::max(replaced, 0);
        }
        // 5-6.
        total += count;
        ++visited;
        if (count > 0) ++withReplacements;
        StrStoreW name;
        document->getName(name, 0x110);
        const std::u16string made =
            countedText(count, u"replacement") + u" made in \"" + std::u16string(name.view()) + u"\".";
        ShowStatusText(made.c_str(), StatusGreen);
        // 7.
        if (cancelled) {
            // The pass ends before the summary is built, so the stored results remain those of the
            // pass before.
            ShowStatusText(u"Replace in all open documents cancelled.", StatusGreen);
            return;
        }
        // 8.
        if (!(settings().flags3 & DisplayContinueMessage)) continue;
        bool stop = false;
        if (i < n - 1) {
            const std::u16string question = made + u"\n\nContinue to next document?";
            // Answering No ends the loop but not the method, so the summary still follows for the
            // documents done so far.
            stop = TaskMessageBox(this, question.c_str(), u"Zorp: Continue to Next Document?", 0x24,
                                  u"Continue to next document?", &info) == TaskButton::No;
        } else {
            TaskMessageBox(this, made.c_str(), u"Zorp: Last Document Replace Results", 0x40,
                           u"Last document replace results...", &info);
        }
        // Clearing the check mark switches the option off for the rest of this pass and for later
        // ones. The box itself never switches it on.
        if (!(info.results & JkTDInfo::VerificationResult)) settings().flags3 &= ~DisplayContinueMessage;
        if (stop) break;
    }
    // 9.
    const std::u16string summary = countedText(n, u"open document") + u"\n" + countedText(visited, u"visited document") +
                                   u"\n" + countedText(withReplacements, u"document") + u" with replacements\n" +
                                   countedText(n - withReplacements, u"document") + u" with no replacements\n" +
                                   countedText(total, u"total replacement");
    // Kept so that ViewLastReplaceAllOpenResultsClick() can show the same text again.
    editorSearch->lastReplaceAllResults.setString(summary.c_str());
    ShowMessageDialog(summary.c_str(), u"Zorp: Replace Results", MessageInformation | NoStatusText,
                      u"The replace results are...", nullptr);
    // 10.
    if (remembered) selectTab(nullptr, remembered, SelectStopWhenSelected | SelectNoPreview, nullptr);
}

// Flips the option and then redraws both check marks from the settings, so the menu can't drift
// from the stored flags.
void TZorpQEForm::SearchDisplayContinueMessageClick()
{
    settings().flags3 ^= DisplayContinueMessage;
    SearchReplaceIInAllOptionsPopup();
}

void TZorpQEForm::SearchExcludeWBSourceClick()
{
    settings().flags4 ^= ExcludeWBSource;
    SearchReplaceIInAllOptionsPopup();
}

// The actions are looked up by name and used without a null test, so both names must exist in the
// menu tree.
void TZorpQEForm::SearchReplaceIInAllOptionsPopup()
{
    menuTree->action("SearchDisplayContinueMessage")->setChecked(settings().flags3 & DisplayContinueMessage);
    menuTree->action("SearchExcludeWBSource")->setChecked(settings().flags4 & ExcludeWBSource);
}

// An empty stored text means that no pass has reached its summary, and is told as such.
void TZorpQEForm::ViewLastReplaceAllOpenResultsClick()
{
    if (!started()) return;
    const StrStoreW& results = editorSearch->lastReplaceAllResults;
    if (!results.isEmpty())
        ShowMessageDialog(results.getText(), u"Zorp: Replace Results", MessageInformation | NoStatusText,
                          u"Replace results.", nullptr);
    else
        ShowMessageDialog(u"No results available.", u"Zorp: Not Available", MessageInformation,
                          u"No results available.", nullptr);
}
