/*
 * Runs the text commands that change what is selected in the current editor view.
 * SelectionCommandClick takes the clicked action's object name and looks for it first among the
 * enclose commands, then in the sort table, then in the command table. The matching text function
 * gets a copy of the selection and gives back the new text with a count; the count goes into the
 * status text and, for many commands, decides whether the view is changed. The window carries the
 * state between calls: the current view, the action kept for repeating and the last custom element
 * name.
 */
#include "mainwindow/selectioncommands.h"

#include "app/enginebinding.h"
#include "app/jktdinfo.h"
#include "app/taskmessagebox.h"
#include "documents/documentlist.h"
#include "editortools/texttransform.h"
#include "foundation/numberformat.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>

#include <string_view>

namespace {

using Sci = QsciScintillaBase;

constexpr int32_t HelpTopic = 35002;
constexpr unsigned OkCancelQuestion = 0x1 | 0x20;
constexpr int AnswerOk = 1;

std::u16string number(int n) { return formatUnsigned(static_cast<unsigned>(n)); }

// A status text for a count: none, one, or more.
struct CountTexts {
    const char16_t* none;
    const char16_t* one;
    const char16_t* many;   // after the number
};
// The texts for none and one are whole sentences, as the verb changes with the number; the text
// for many starts with its own space because nothing is added here. A count of 3 with the texts of
// ConvertToReferences gives "3 characters were changed to character references."
std::u16string counted(int count, const CountTexts& texts)
{
    if (count == 0) return texts.none;
    if (count == 1) return texts.one;
    return number(count) + texts.many;
}

// One row of the table below: item is compared with the action's object name, transform makes the
// new text, and status turns its count into a sentence. Both functions are plain pointers, so a
// lambda in a row can't capture anything.
struct Command {
    std::string_view item;
    Transformed (*transform)(std::u16string_view);
    // The status text of a result's count.
    std::u16string (*status)(int count);
    bool replaceWhenNothing;   // the selection is replaced even when nothing changed
};

// These two fix the second argument of changeToReferences, since a row's transform takes the text
// alone.
Transformed nonAsciiReferences(std::u16string_view t) { return changeToReferences(t, true); }
Transformed allReferences(std::u16string_view t) { return changeToReferences(t, false); }

std::u16string caseStatus(int n, const char16_t* noneText, const char16_t* rest)
{
    return n ? countedText(n, u" character", rest) : std::u16string(noneText);
}
std::u16string blankLines(int n)
{
    return n ? countedText(n, u" blank line", u" removed.") : u"No blank lines removed.";
}

// An action whose object name is not matched here or earlier changes nothing and reports nothing.
// The names differ from row to row, so the order of the rows doesn't matter.
const Command commands[] = {
    {"EditorPopupLowercase", changeToLowercase,
     [](int n) { return caseStatus(n, u"No characters were changed to lowercase.", u" changed to lowercase."); }, false},
    {"EditorPopupUppercase", changeToUppercase,
     [](int n) { return caseStatus(n, u"No characters were changed to uppercase.", u" changed to uppercase."); }, false},
    {"EditorPopupInvertCase", invertCase,
     [](int n) { return caseStatus(n, u"No characters were inverted.", u" inverted."); }, false},
    {"EditorPopupCapitalize", capitalizeWords,
     [](int n) -> std::u16string {
         return n ? u"Each word of the selected text was capitalized." : u"No characters were changed.";
     },
     false},
    {"EditorPopupConvertToEntities", changeToEntities,
     [](int n) { return caseStatus(n, u"No characters were changed to entities.", u" changed to entities."); }, false},
    {"ConvertNonASCIIToReferences", nonAsciiReferences,
     [](int n) {
         return counted(n, {u"No characters were changed to character references.",
                            u"1 character was changed to a character reference.",
                            u" characters were changed to character references."});
     },
     false},
    {"ConvertToReferences", allReferences,
     [](int n) {
         return counted(n, {u"No characters were changed to character references.",
                            u"1 character was changed to a character reference.",
                            u" characters were changed to character references."});
     },
     false},
    {"EditorPopupChangeReferencesToChars", changeReferencesToChars,
     [](int n) {
         return counted(n, {u"No character references were changed to characters.",
                            u"1 character reference was changed to a character.",
                            u" character references were changed to characters."});
     },
     false},
    {"EditorPopupRemoveTags", removeTags,
     [](int n) { return n ? countedText(n, u" tag", u" removed.") : std::u16string(u"No tags removed."); }, false},
    {"EditorPopupRemoveLineBreaks", joinLines,
     [](int n) {
         return n ? countedText(n, u" line break", u" removed (changed to spaces).")
                  : std::u16string(u"No line breaks removed.");
     },
     false},
    {"EditorPopupRemoveEveryOtherLineBreak", removeDoubleLineBreaks, blankLines, false},
    {"EditorPopupRemoveExtraBlankLines", removeExtraBlankLines, blankLines, false},
    {"EditorPopupRemoveAllBlankLines", removeAllBlankLines, blankLines, false},
    {"EditorPopupWhitespaceChars", removeWhitespaceChars, [](int) -> std::u16string { return u"Whitespace characters removed."; },
     true},
    {"EditorPopupRemoveDuplicateLines", removeDuplicateLines,
     [](int n) { return countedText(n, u" duplicate line", u" removed."); }, true},
};

struct SortCommand {
    std::string_view item;
    int flags;
};
// Without a flag a sort ignores case and ascends, so 0 stands for both defaults.
constexpr SortCommand sorts[] = {
    {"EditPopupSortLinesCaseAscending", SortFlag::CaseSensitive},
    {"EditPopupSortLinesCaseDescending", SortFlag::CaseSensitive | SortFlag::Descending},
    {"EditPopupSortLinesNoCaseAscending", 0},
    {"EditPopupSortLinesNoCaseDescending", SortFlag::Descending},
};

void replaceSelection(QsciScintilla* view, const std::u16string& text)
{
    // The pair groups whatever edits the replacement makes, so one Undo brings the old text back.
    view->beginUndoAction();
    view->replaceSelectedText(QString::fromStdU16String(text));
    view->endUndoAction();
}

void report(TZorpQEForm& window, const std::u16string& text)
{
    window.ShowStatusText(text.c_str(), MainWindowServices::StatusGreen);
}

std::u16string selection(QsciScintilla* view) { return view->selectedText().toStdU16String(); }

// Serves both ways of marking lines: tags around each line or, with EndMode, an element at the
// line's end. The status sets lines changed against lines seen, so 3 of 5 starts with "3 out of
// 5".
void enclose(TZorpQEForm& window, QsciScintilla* view, std::u16string_view element, int flags)
{
    const std::u16string selected = selection(view);
    if (selected.empty()) return;
    // Only EndMode asks for the document type; the other mode passes false without looking the
    // document up.
    const bool xhtml = (flags & EncloseFlag::EndMode) && isXhtmlDocument(EditDocument::ofView(view));
    const Transformed result = encloseLines(selected, element, flags, xhtml);
    replaceSelection(view, result.text);
    report(window, number(result.count) + u" out of " + countedText(result.lines, u" line", u"")
                       + (flags & EncloseFlag::EndMode ? u" affected." : u" enclosed."));
}

void whitespaceAtLineEnds(TZorpQEForm& window, QsciScintilla* view)
{
    if (!view->hasSelectedText() || !EditDocument::ofView(view)) return;
    const long end = view->SendScintilla(Sci::SCI_GETSELECTIONEND);
    const long line = view->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    // The selected text alone can't tell whether its last line really ends there. In a line "ab
    // cd" starting at position 0, a selection ending at 4 has spaces last, but the line ends at 6,
    // so this is false.
    const bool endIsLineEnd = view->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)) == end;
    const Transformed result = removeWhitespaceAtLineEnds(selection(view), endIsLineEnd);
    // A negative count means the search gave up, so the text is not used and the selection stays.
    if (result.count < 0) {
        window.ShowStatusText(u"The search for white space at line ends was stopped: it took too long.",
                              MainWindowServices::StatusRed | MainWindowServices::StatusBeep);
        return;
    }
    if (result.count > 0) replaceSelection(view, result.text);
    report(window, result.count > 0 ? u"Whitespace characters removed." : u"No lines changed.");
}

// Asks for the element name (pre-filled with the last one) and encloses the
// selected lines in it; the name is kept for the next time.
void encloseInCustomElement(TZorpQEForm& window, QsciScintilla* view)
{
    JkTDInfo info;
    info.inputType = JkTDInfo::InputEdit;
    info.inputText.copyFrom(window.lastCustomElement);
    const int answer = TaskMessageBox(
        &window,
        u"Please enter the element name. Each selected line will be enclosed with this element's start and end "
        u"tags.\n\nDo not enter the '<' and '>' characters. For example, for the \"span\" element, enter only "
        u"\"span\" without the quotes.\n",
        u"Zorp: Specify Element Name", OkCancelQuestion, u"What element do you want to enclose each line in?", &info);
    // Any other answer leaves both the text and the remembered name as they were.
    if (answer != AnswerOk) return report(window, u"Cancelled.");
    const std::u16string element(info.inputText.convertToString()->view());
    enclose(window, view, element, 0);
    // Stored whether or not lines were enclosed: with nothing selected, enclose returns silently
    // and the name is still kept for the next prompt.
    window.lastCustomElement.setString(element.c_str(), static_cast<int>(element.size()));
}

} // namespace

void EditorPopupHelpClick(TZorpQEForm& window)
{
    // The help function is a pointer that may be null; the click then does nothing.
    if (zorpDll.ZorpDisplayHelpW)
        zorpDll.ZorpDisplayHelpW(engineOwner(&window), HelpTopic, u"selected_text_processing.htm", 0);
}

void SelectionCommandClick(TZorpQEForm& window, QAction* item)
{
    QsciScintilla* view = window.currentEditView;
    if (!view || !item) return;
    const std::string name = item->objectName().toStdString();
    // Returns before any call of rememberForRepeat, so the action remembered earlier stays.
    if (name == "EditorPopupEndInBR") return enclose(window, view, u"br", EncloseFlag::EndMode);

    // The enclose and sort items are remembered before the selection is looked at.
    if (name == "EditorPopupEncloseInLI" || name == "EditorPopupEncloseInP") {
        window.rememberForRepeat(item, TZorpQEForm::RepeatMenuItem);
        return enclose(window, view, name == "EditorPopupEncloseInLI" ? u"li" : u"p", 0);
    }
    if (name == "EditorPopupEncloseInCustomElement") {
        window.rememberForRepeat(item, TZorpQEForm::RepeatMenuItem);
        return encloseInCustomElement(window, view);
    }
    for (const SortCommand& sort : sorts) {
        if (name != sort.item) continue;
        window.rememberForRepeat(item, TZorpQEForm::RepeatMenuItem);
        // The action is already remembered here, so an empty selection ends the sort but leaves it
        // as the one to repeat.
        const std::u16string selected = selection(view);
        if (selected.empty()) return;
        const Transformed result = sortLines(selected, sort.flags);
        replaceSelection(view, result.text);
        return report(window, countedText(result.count, u" line", u" sorted."));
    }

    // From here on an empty selection returns first, so a click with nothing selected doesn't
    // displace the remembered action.
    const std::u16string selected = selection(view);
    if (selected.empty()) return;
    window.rememberForRepeat(item, TZorpQEForm::RepeatMenuItem);
    // Handled apart from the table because it needs positions in the view, which a row's transform
    // never sees.
    if (name == "EditorPopupWhitespaceAtLineEnds") return whitespaceAtLineEnds(window, view);
    for (const Command& command : commands) {
        if (name != command.item) continue;
        const Transformed result = command.transform(selected);
        // A count of 0 normally leaves the view and its undo history alone; rows with
        // replaceWhenNothing write the text back regardless.
        if (result.count > 0 || command.replaceWhenNothing) replaceSelection(view, result.text);
        return report(window, command.status(result.count));
    }
}
