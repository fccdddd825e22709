/*
 * Runs find and replace in an editor view and remembers for each view the last arguments, so that
 * searchNext and replaceNext can repeat them. The dialogs fill the shared dialogOptions, which
 * become SearchArguments for a single step or for replaceAll. Each operation copies the document's
 * text, lets TextSearch find matches as offsets in that copy, and converts them to Scintilla
 * positions when it selects or edits. Single steps keep their place in the view's selection, so
 * where the caret is left decides where the next step begins. Stored options are read into
 * dialogOptions and written from them in one fixed order.
 */
#include "editortools/editorsearch.h"

#include "app/taskmessagebox.h"
#include "editortools/searchdialog.h"
#include "editortools/textsearch.h"
#include "foundation/char16.h"
#include "foundation/strstoreexw.h"
#include "foundation_qt/qtext.h"
#include "platform/editdoc/editdocument.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>

#include <optional>

namespace {

using Sci = QsciScintillaBase;

// Up to this many replacements are made one by one, so that marks on the
// lines between them stay where they are.
constexpr std::size_t EditsOneByOne = 200;

// For messages with numeric arguments; replaceRange calls SendScintilla itself because it passes a
// text pointer.
long send(QsciScintilla* view, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return view->SendScintilla(message, wParam, lParam);
}

// Offsets into the document's UTF-16 text, not Scintilla positions, which count bytes. In UTF-8 an
// é is one unit but two bytes, so after it offset 1 is position 2. Start is not above end, and
// both are equal when nothing is selected.
struct Selection {
    int start = 0;
    int end = 0;
};

Selection selectionOf(QsciScintilla* view, const EditDocument& document)
{
    return {document.offsetFromPosition(send(view, Sci::SCI_GETSELECTIONSTART)),
            document.offsetFromPosition(send(view, Sci::SCI_GETSELECTIONEND))};
}

// Selects the range with the caret at its end (forward) or start (backward).
void selectRange(QsciScintilla* view, const EditDocument& document, std::size_t start, std::size_t end,
                 int direction)
{
    const long first = document.positionFromOffset(static_cast<int>(start));
    const long last = document.positionFromOffset(static_cast<int>(end));
    // SCI_SETSEL takes the anchor first and the caret second, so swapping the two puts the caret
    // at the start of the match.
    if (direction == SearchBackward) send(view, Sci::SCI_SETSEL, static_cast<unsigned long>(last), first);
    else send(view, Sci::SCI_SETSEL, static_cast<unsigned long>(first), last);
    send(view, Sci::SCI_SCROLLCARET);
}

// Replaces the range (in the unchanged text before it) with the text.
void replaceRange(QsciScintilla* view, const EditDocument& document, std::size_t start, std::size_t end,
                  std::u16string_view text)
{
    // Both ends are converted before the edit, while the document still matches the offsets.
    const long first = document.positionFromOffset(static_cast<int>(start));
    const long last = document.positionFromOffset(static_cast<int>(end));
    const std::string bytes = toUtf8(text);
    // Working on the target leaves it to the caller to place the caret. The length passed next is
    // in bytes of UTF-8, not in UTF-16 units, and an empty text deletes the range.
    send(view, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(first), last);
    view->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.c_str());
}

// Also drops the selection, so the next search starts exactly at this offset.
void placeCaret(QsciScintilla* view, const EditDocument& document, std::size_t offset)
{
    send(view, Sci::SCI_GOTOPOS, static_cast<unsigned long>(document.positionFromOffset(static_cast<int>(offset))));
}

// The answers of the prompt before a replacement.
enum class Prompt { Replace, Skip, ReplaceRest, Cancel };

Prompt askToReplace(QsciScintilla* view, std::u16string_view found)
{
    JkTDInfo info(view->window());
    info.addButton(u"Replace &All");
    // Long matches are cut for display: 250 units show as the first 200 and "...".
    std::u16string shown(found.substr(0, 200));
    if (found.size() > 200) shown += u"...";
    const std::u16string text = u"Replace this occurrence of '" + shown + u"'?";
    const int answer = TaskMessageBox(view, text.c_str(), u"Zorp: Confirm Replace", 0x23, u"Replace this occurrence?", &info);
    // The focus returns to the editor after the prompt, whatever the answer.
    view->setFocus();
    switch (answer) {
    case TaskButton::Yes: return Prompt::Replace;
    case TaskButton::No: return Prompt::Skip;
    case TaskButton::FirstCustom: return Prompt::ReplaceRest;
    // Closing the prompt in any other way counts as Cancel, so nothing is replaced without a clear
    // answer.
    default: return Prompt::Cancel;
    }
}

// A selection of one line offers itself as the text to find.
QString selectedSearchText(QsciScintilla* view)
{
    const QString selected = view->selectedText();
    // A selection over several lines gives an empty string, so nothing is offered. Both characters
    // are tested because a line may end in a lone CR.
    if (selected.contains(QLatin1Char('\n')) || selected.contains(QLatin1Char('\r'))) return {};
    return selected;
}

} // namespace

// A view not seen before gets a default entry. Its search text is empty, so searchNext and
// replaceNext on it simply report no match.
EditorSearch::ViewSearch& EditorSearch::of(const QsciScintilla* view)
{
    return views[view];
}

// Takes the front entry of each text list; an empty list leaves that text empty. The bounds for
// replacing all are not part of the arguments and are passed separately.
SearchArguments EditorSearch::argumentsFromDialog() const
{
    SearchArguments arguments;
    if (!dialogOptions.searches.empty()) arguments.searchText = dialogOptions.searches.front();
    if (!dialogOptions.replaces.empty()) arguments.replaceText = dialogOptions.replaces.front();
    arguments.options = dialogOptions.options;
    arguments.direction = dialogOptions.direction;
    arguments.start = dialogOptions.start;
    return arguments;
}

int EditorSearch::findDialog(QWidget* owner, const char16_t* caption, QsciScintilla* view)
{
    TSearchDialog dialog(owner, TSearchDialog::Find, QString::fromUtf16(caption), dialogOptions, selectedSearchText(view));
    // The hook, when set, answers in place of the modal dialog.
    const int chosen = searchDialogAnswerHook ? searchDialogAnswerHook(dialog) : dialog.exec();
    // Returns before store, so a cancelled dialog or an empty search text leaves the shared
    // options as they were.
    if (chosen != TSearchDialog::FindChosen || dialog.SearchTextCombo->currentText().isEmpty()) return Cancelled;
    dialog.store(dialogOptions);
    SearchArguments arguments = argumentsFromDialog();
    // Keeps this view's own replacement text; otherwise a plain find would change what a later
    // replaceNext inserts.
    arguments.replaceText = of(view).arguments.replaceText;
    return searchFirst(view, arguments) ? Found : NotFound;
}

int EditorSearch::replaceDialog(QWidget* owner, const char16_t* caption, QsciScintilla* view)
{
    TSearchDialog dialog(owner, TSearchDialog::Replace, QString::fromUtf16(caption), dialogOptions, selectedSearchText(view));
    const int chosen = searchDialogAnswerHook ? searchDialogAnswerHook(dialog) : dialog.exec();
    if (chosen != TSearchDialog::FindChosen && chosen != TSearchDialog::ReplaceAllChosen) return Cancelled;
    if (dialog.SearchTextCombo->currentText().isEmpty()) return Cancelled;
    dialog.store(dialogOptions);
    const SearchArguments arguments = argumentsFromDialog();
    dialogOptions.wasReplaceAllChosen = chosen == TSearchDialog::ReplaceAllChosen;
    // Reset first, so a cancelled or failed single replacement reports 0 and not the count of an
    // earlier run.
    dialogOptions.lastNumberOfReplacements = 0;
    if (dialogOptions.wasReplaceAllChosen) {
        const ReplaceAllResult result = replaceAll(view, arguments, dialogOptions.replaceAllBounds);
        dialogOptions.lastNumberOfReplacements = result.replaced;
        // Replacements made before the cancel remain, and their number is already stored above.
        if (result.cancelled) return Cancelled;
        // Judged by matches, not by replacements: a read-only text with matches still gives Found
        // with a count of 0.
        return result.matches > 0 ? Found : NotFound;
    }
    ViewSearch& search = of(view);
    search.arguments = arguments;
    search.state = State::InReplace;
    int replaced = 0;
    const bool found = replaceOne(view, arguments, arguments.start == SearchFromTextStart, replaced);
    // A negative count is replaceOne's sign that the prompt was cancelled; its return value is
    // true in that case.
    if (replaced < 0) return Cancelled;
    dialogOptions.lastNumberOfReplacements = replaced;
    return found ? Found : NotFound;
}

// The arguments are stored before searching, so searchNext can repeat them even if this search
// finds nothing.
bool EditorSearch::searchFirst(QsciScintilla* view, const SearchArguments& arguments)
{
    ViewSearch& search = of(view);
    search.arguments = arguments;
    search.state = State::InSearch;
    return findAndSelect(view, arguments, arguments.start == SearchFromTextStart, false);
}

// The start option is left out on purpose of repeating: starting at the text's beginning again
// would find the same first match each time.
bool EditorSearch::searchNext(QsciScintilla* view)
{
    return findAndSelect(view, of(view).arguments, false, false);
}

bool EditorSearch::replaceNext(QsciScintilla* view)
{
    int replaced = 0;
    return replaceOne(view, of(view).arguments, false, replaced);
}

// Searches from one side of the selection to the end of the text in the given direction and does
// not wrap round. With including set, the selected text itself lies in the range.
bool EditorSearch::findAndSelect(QsciScintilla* view, const SearchArguments& arguments, bool fromTextStart,
                                 bool including)
{
    EditDocument* document = EditDocument::ofView(view);
    if (!document || arguments.searchText.empty()) return false;
    TextSearch search(arguments.searchText, arguments.options);
    const std::u16string text = document->text();
    const Selection selection = selectionOf(view, *document);
    std::optional<TextMatch> match;
    if (arguments.direction == SearchBackward) {
        const std::size_t to = fromTextStart ? text.size() : static_cast<std::size_t>(including ? selection.end : selection.start);
        match = search.findBackward(text, 0, to);
    } else {
        // Starting at the selection's end steps past the last match: in "aXbX" with 1 to 2
        // selected, the search from 2 finds 3 to 4. Backward from that match, the limit 3 leads to
        // 1 to 2 again.
        const std::size_t from = fromTextStart ? 0 : static_cast<std::size_t>(including ? selection.start : selection.end);
        match = search.findForward(text, from, text.size());
    }
    if (!match) return false;
    selectRange(view, *document, match->start, match->end, arguments.direction);
    return true;
}

// Returns whether a match was found; replaced tells what became of it: 1 for replaced, 0 for left
// alone, -1 for a cancelled prompt.
bool EditorSearch::replaceOne(QsciScintilla* view, const SearchArguments& arguments, bool fromTextStart, int& replaced)
{
    replaced = 0;
    EditDocument* document = EditDocument::ofView(view);
    if (!document || arguments.searchText.empty()) return false;
    TextSearch search(arguments.searchText, arguments.options);
    const std::u16string text = document->text();
    const Selection selection = selectionOf(view, *document);
    const bool backward = arguments.direction == SearchBackward;
    // Unlike findAndSelect, the range takes in the selection, so a match that a search has just
    // selected is the one replaced.
    const std::optional<TextMatch> match =
        backward ? search.findBackward(text, 0, fromTextStart ? text.size() : static_cast<std::size_t>(selection.end))
                 : search.findForward(text, fromTextStart ? 0 : static_cast<std::size_t>(selection.start), text.size());
    if (!match) return false;
    // replacementFor is not told the match, so it has to follow the find call on the same
    // TextSearch and precede any other.
    const std::u16string replacement = search.replacementFor(text, arguments.replaceText);
    selectRange(view, *document, match->start, match->end, arguments.direction);
    // A read-only text is searched but left as it is.
    if (view->isReadOnly() || document->isReadOnly()) return true;
    if (arguments.options & SearchOption::PromptOnReplace) {
        const Prompt answer = askToReplace(view, std::u16string_view(text).substr(match->start, match->end - match->start));
        if (answer == Prompt::Cancel) {
            replaced = -1;
            return true;
        }
        if (answer == Prompt::Skip) {
            // The caret moves past the skipped match in the search direction; otherwise the next
            // step would find it again.
            placeCaret(view, *document, backward ? match->start : match->end);
            return true;
        }
    }
    replaceRange(view, *document, match->start, match->end, replacement);
    // Forward, the caret goes behind the inserted text so that it is not searched again: a match
    // at 4 to 7 replaced by five units leaves it at 9. Backward, the start is enough, since the
    // search continues before it.
    placeCaret(view, *document, backward ? match->start : match->start + replacement.size());
    replaced = 1;
    return true;
}

// Finds all matches in the unchanged text first and edits afterwards, so inserted text is not
// itself searched. The result keeps matches and replacements apart, since a prompt or a read-only
// text can leave matches in place.
EditorSearch::ReplaceAllResult EditorSearch::replaceAll(QsciScintilla* view, const SearchArguments& arguments,
                                                        int bounds)
{
    ReplaceAllResult result;
    ViewSearch& viewSearch = of(view);
    viewSearch.arguments = arguments;
    viewSearch.state = State::InReplace;
    viewSearch.replacements = 0;
    EditDocument* document = EditDocument::ofView(view);
    if (!document || arguments.searchText.empty()) return result;
    TextSearch search(arguments.searchText, arguments.options);
    const std::u16string text = document->text();
    const Selection selection = selectionOf(view, *document);
    std::size_t from = 0;
    std::size_t to = text.size();
    if (bounds == ReplaceInSelection) {
        // With nothing selected there is no range to work on, and the result reports no matches.
        if (selection.start == selection.end) return result;
        from = static_cast<std::size_t>(selection.start);
        to = static_cast<std::size_t>(selection.end);
    } else if (arguments.start != SearchFromTextStart) {
        // Starting from the cursor, backward covers the text up to the selection's end and forward
        // covers it from the selection's start, so the selection is included both ways.
        if (arguments.direction == SearchBackward) to = static_cast<std::size_t>(selection.end);
        else from = static_cast<std::size_t>(selection.start);
    }
    const std::vector<TextReplacement> replacements = search.replaceAll(text, from, to, arguments.replaceText);
    result.matches = static_cast<int>(replacements.size());
    if (replacements.empty()) return result;

    // A read-only text is searched but left as it is.
    if (view->isReadOnly() || document->isReadOnly()) return result;
    // Groups the edits below into one undo step; it has to live until the function returns, also
    // when the prompt is cancelled.
    EditDocument::CompoundEdit oneStep(*document);
    if (!(arguments.options & SearchOption::PromptOnReplace)) {
        if (replacements.size() <= EditsOneByOne) {
            // From the last to the first: the text before each one is unchanged.
            for (auto r = replacements.rbegin(); r != replacements.rend(); ++r)
                replaceRange(view, *document, r->start, r->end, r->text);
        } else {
            // Each edit costs in proportion to the document's size: many
            // replacements become one edit from the first match to the last.
            const std::size_t first = replacements.front().start;
            // Joins the replacements with the untouched text between them. With "-" replaced by
            // "+" in "a-b-c", the span becomes "+b+" and replaces offsets 1 to 4.
            std::u16string span;
            std::size_t at = first;
            for (const TextReplacement& r : replacements) {
                span.append(text, at, r.start - at);
                span += r.text;
                at = r.end;
            }
            replaceRange(view, *document, first, at, span);
        }
        result.replaced = result.matches;
    } else {
        // In order, each shown before it is asked for; `shift` follows the
        // lengths changed so far.
        std::ptrdiff_t shift = 0;
        bool askEach = true;
        for (const TextReplacement& r : replacements) {
            // The arithmetic is signed because shift is negative once replacements are shorter. If
            // 2 to 3 becomes two units, shift is 1 and a match found at 6 to 7 is now at 7 to 8.
            const std::size_t start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(r.start) + shift);
            const std::size_t end = start + (r.end - r.start);
            if (askEach) {
                selectRange(view, *document, start, end, SearchForward);
                // The text shown comes from the unchanged copy, so it takes the offsets without
                // the shift.
                const Prompt answer = askToReplace(view, std::u16string_view(text).substr(r.start, r.end - r.start));
                if (answer == Prompt::Cancel) {
                    result.cancelled = true;
                    break;
                }
                // Nothing changed in length, so shift stays as it is.
                if (answer == Prompt::Skip) continue;
                // The current match is still replaced below; just the prompts for the following
                // ones stop.
                if (answer == Prompt::ReplaceRest) askEach = false;
            }
            replaceRange(view, *document, start, end, r.text);
            shift += static_cast<std::ptrdiff_t>(r.text.size()) - static_cast<std::ptrdiff_t>(r.end - r.start);
            ++result.replaced;
        }
    }
    viewSearch.replacements = result.replaced;
    return result;
}

// Expects direction, start, bounds and option bits in that order. With fewer than four values
// nothing is taken over, and a value out of range keeps the present setting: 1, 5, 0, -1 sets
// direction and bounds but leaves start and options.
void EditorSearch::readStoredOptions(const StrStoreExW& text)
{
    if (text.readLocationList(storedOptions) <= 3) return;
    auto choice = [](int value, int fallback) { return value == 0 || value == 1 ? value : fallback; };
    dialogOptions.direction = choice(storedOptions[0], dialogOptions.direction);
    dialogOptions.start = choice(storedOptions[1], dialogOptions.start);
    dialogOptions.replaceAllBounds = choice(storedOptions[2], dialogOptions.replaceAllBounds);
    // Bits outside SearchOption::All are dropped, so unknown options cannot enter.
    if (storedOptions[3] >= 0) dialogOptions.options = static_cast<unsigned>(storedOptions[3]) & SearchOption::All;
}

// Must write the same four values in the same order as readStoredOptions reads them. The list is
// brought to four entries before they are assigned by index, since an earlier read may have left
// it with another length.
void EditorSearch::writeStoredOptions(StrStoreExW& text)
{
    if (storedOptions.getCount() > 4) storedOptions.jkrealloc_exact_aux(4);
    storedOptions.setLength(4, -1);
    storedOptions[0] = dialogOptions.direction;
    storedOptions[1] = dialogOptions.start;
    storedOptions[2] = dialogOptions.replaceAllBounds;
    storedOptions[3] = static_cast<int>(dialogOptions.options);
    text.writeLocationList(storedOptions);
}
