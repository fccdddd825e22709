#pragma once
// The tables of the editor options dialog: its pages (tree node, parent node,
// help page) and its check boxes, each bound to one bit of one word the
// dialog copies. The dialog is built from these tables and the tests walk
// them.

#include <cstdint>
#include <span>

// The words a check box edits, in the dialog's copy.
namespace EditorOptionWord {
inline constexpr int Flags40 = 0;     // interface "Flags40"
inline constexpr int Flags2V45 = 1;
inline constexpr int Flags3 = 2;
inline constexpr int Flags4 = 3;
inline constexpr int Flags5 = 4;
inline constexpr int TipFlags = 5;    // interface "TipFlags"
inline constexpr int Options = 6;     // the editor options' "Flags40" (prgconfigclass::optionFlags)
inline constexpr int Count = 7;
} // namespace EditorOptionWord

struct EditorOptionsPage {
    const char* node;         // the tree node's caption
    const char* parent;       // the parent node's caption, null for a root
    const char16_t* help;     // the page of the documentation
    bool blank;               // shows the blank page
};

struct EditorOptionsCheck {
    const char* page;         // the tree node of its page
    const char* name;         // the check box's object name
    const char16_t* caption;  // without the default, which the dialog adds
    int word;                 // EditorOptionWord
    uint32_t bit;
};

// The 17 pages in tree order.
std::span<const EditorOptionsPage> editorOptionsPages();
std::span<const EditorOptionsCheck> editorOptionsChecks();
// The built-in value of a word (EditorOptionWord), which a caption names as
// its default.
uint32_t editorOptionDefault(int word);
