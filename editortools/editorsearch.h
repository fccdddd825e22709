#pragma once
// EditorSearch: the find and replace of the editor views, owned by the main
// window. It keeps the dialogs' options record (shared by every find and
// replace of the window), each view's own search arguments and state, the
// numbers stored as "EditorSearchDlgOptions" and the summary of the last
// replace in all open documents. Searching runs over the view's edit
// document (TextSearch); a replace-all undoes in one step.
//
// The operations raise SearchException for a bad pattern or replacement
// and SearchLimitException when a limit stopped the search; whatever was
// replaced before stays (and undoes in one step).

#include "editortools/searchoptions.h"
#include "foundation/intstorew.h"
#include "foundation/strstorew.h"

#include <cstdint>
#include <map>

class QsciScintilla;
class QWidget;
class StrStoreExW;

class EditorSearch {
public:
    enum class State { Nothing, InSearch, InReplace };
    struct ViewSearch {
        SearchArguments arguments;
        State state = State::Nothing;
        std::int32_t replacements = 0;   // set by the view's replace-all
    };
    // Results of the dialogs.
    static constexpr int Found = 0;
    static constexpr int NotFound = 1;
    static constexpr int Cancelled = 2;

    // A view's arguments and state (every view starts with none).
    ViewSearch& of(const QsciScintilla* view);

    // The dialogs on the view with the options record. Find selects the match;
    // Replace replaces one match, or every one ("Replace All"), and writes
    // "LastNumberOfReplacements" (a prompt cancelled keeps what it made).
    int findDialog(QWidget* owner, const char16_t* caption, QsciScintilla* view);
    int replaceDialog(QWidget* owner, const char16_t* caption, QsciScintilla* view);

    // The view's operations: true when a match was found.
    bool searchFirst(QsciScintilla* view, const SearchArguments& arguments);
    bool searchNext(QsciScintilla* view);
    bool replaceNext(QsciScintilla* view);
    // Replaces every match within the bounds with the arguments; the count is
    // the view's number of replacements.
    struct ReplaceAllResult {
        int matches = 0;
        int replaced = 0;
        bool cancelled = false;   // at a prompt
    };
    ReplaceAllResult replaceAll(QsciScintilla* view, const SearchArguments& arguments, int bounds);

    // "EditorSearchDlgOptions": direction, start, bounds and options, taken
    // when the list holds at least four values; written back as four.
    void readStoredOptions(const StrStoreExW& text);
    void writeStoredOptions(StrStoreExW& text);

    SearchDialogOptions dialogOptions;
    // The summary of the last replace in all open documents not cancelled.
    StrStoreW lastReplaceAllResults;

private:
    // Searches from the caret (or the text's start or end) in the view's
    // direction and selects the match; `including` also finds a match that
    // starts at the selection (a replace takes the selected match).
    bool findAndSelect(QsciScintilla* view, const SearchArguments& arguments, bool fromTextStart, bool including);
    // Replaces one match from the caret; false when none was found.
    bool replaceOne(QsciScintilla* view, const SearchArguments& arguments, bool fromTextStart, int& replaced);
    SearchArguments argumentsFromDialog() const;

    std::map<const QsciScintilla*, ViewSearch> views;
    IntStoreW storedOptions;
};
