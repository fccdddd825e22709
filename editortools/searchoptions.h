#pragma once
// The records of the Find and Replace commands: what one search runs with,
// and the dialogs' options shared by every find and replace of the window.

#include <cstdint>
#include <string>
#include <vector>

// Directions.
inline constexpr int SearchForward = 0;
inline constexpr int SearchBackward = 1;
// Starts.
inline constexpr int SearchFromCaret = 0;
inline constexpr int SearchFromTextStart = 1;   // the end of the text when searching backward
// Bounds of a replace-all.
inline constexpr int ReplaceWholeText = 0;
inline constexpr int ReplaceInSelection = 1;

// What a view searches with; options: SearchOption (textsearch.h).
struct SearchArguments {
    std::u16string searchText;
    std::u16string replaceText;
    unsigned options = 0;
    int direction = SearchForward;
    int start = SearchFromCaret;
};

// The find and replace dialogs' options record.
struct SearchDialogOptions {
    // Newest first, each text once; an empty replacement is an entry too.
    std::vector<std::u16string> searches;
    std::vector<std::u16string> replaces;
    int replaceAllBounds = ReplaceWholeText;
    unsigned options = 0;
    int direction = SearchForward;
    int start = SearchFromCaret;
    // Written by the replace dialog.
    std::int32_t lastNumberOfReplacements = 0;
    bool wasReplaceAllChosen = false;
};
