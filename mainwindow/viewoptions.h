/*
 * Maps each on/off interface option to one bit in one of the settings' flag words. A ViewOptionBit
 * holds a pointer to the word, the mask and a default, and its two methods work on whatever
 * interfaceclass object they are given, so the constants hold no settings of their own. The view
 * state code reads the bits to place bars and panels, and writes some of them back when the user
 * closes a bar. The same mask recurs in different words: 0x4 is MainToolbar in flags40,
 * VerticalRuler in flags3 and ToolbarsLocked in flags4.
 */
#pragma once
// The interface option bits that the window's view state, its view toggles
// and its menu refresh read, with their built-in defaults.

#include "app/interfaceclass.h"

#include <cstdint>
#include <span>

// A new entry needs a mask that is free in its own word. isOn() and set() do not look at
// defaultOn, so changing it alone does not alter an existing settings object.
struct ViewOptionBit {
    uint32_t interfaceclass::*word;
    uint32_t bit;
    bool defaultOn;

    bool isOn(const interfaceclass& settings) const { return (settings.*word & bit) != 0; }
    void set(interfaceclass& settings, bool on) const
    {
        // Only the masked bit changes: with 0x5 in the word, switching on 0x2 gives 0x7, and
        // switching off 0x4 gives 0x1. The window does not follow by itself; ViewState::update()
        // applies the bits to it.
        settings.*word = on ? settings.*word | bit : settings.*word & ~bit;
    }
};

namespace ViewOption {
// "Flags40"
inline constexpr ViewOptionBit KeepResultsInFullScreen{&interfaceclass::flags40, 0x1, true};
inline constexpr ViewOptionBit WordWrap{&interfaceclass::flags40, 0x2, true};
inline constexpr ViewOptionBit MainToolbar{&interfaceclass::flags40, 0x4, true};
// Full screen hides the status bar whatever this says; on leaving it the option decides again.
inline constexpr ViewOptionBit StatusBar{&interfaceclass::flags40, 0x8, true};
inline constexpr ViewOptionBit LineNumbers{&interfaceclass::flags40, 0x80, true};
inline constexpr ViewOptionBit Gutter{&interfaceclass::flags40, 0x100, true};
inline constexpr ViewOptionBit RightMarginLine{&interfaceclass::flags40, 0x200, false};
// In full screen the results show only if KeepResultsInFullScreen is on as well.
inline constexpr ViewOptionBit ResultsWindow{&interfaceclass::flags40, 0x400, false};
inline constexpr ViewOptionBit FullScreen{&interfaceclass::flags40, 0x800, false};
inline constexpr ViewOptionBit DragDropWindow{&interfaceclass::flags40, 0x1000, false};
inline constexpr ViewOptionBit SplitView{&interfaceclass::flags40, 0x8000, false};
inline constexpr ViewOptionBit CaretBoundToCharacters{&interfaceclass::flags40, 0x20000, true};
inline constexpr ViewOptionBit Browser{&interfaceclass::flags40, 0x100000, false};
inline constexpr ViewOptionBit WrapAtMargin{&interfaceclass::flags40, 0x200000, false};
// On puts the two panes one above the other, off side by side; it shows only while SplitView is
// on.
inline constexpr ViewOptionBit SplitHorizontally{&interfaceclass::flags40, 0x400000, true};
inline constexpr ViewOptionBit AutoIndent{&interfaceclass::flags40, 0x800000, true};
inline constexpr ViewOptionBit BackspaceUnindents{&interfaceclass::flags40, 0x4000000, true};
// MessageLineHighlightingOption has the same value but belongs to the editor options' word, so the
// two do not meet.
inline constexpr ViewOptionBit InsertTabs{&interfaceclass::flags40, 0x20000000, true};
// "Flags2V45"
inline constexpr ViewOptionBit SpecialSymbols{&interfaceclass::flags2V45, 0x8, false};
inline constexpr ViewOptionBit ShellAutoRefresh{&interfaceclass::flags2V45, 0x100, false};
inline constexpr ViewOptionBit LinkInfoPanel{&interfaceclass::flags2V45, 0x10000, true};
inline constexpr ViewOptionBit BrowserPreviewMode{&interfaceclass::flags2V45, 0x40000, true};
inline constexpr ViewOptionBit EditorToolbar{&interfaceclass::flags2V45, 0x8000000, true};
// "Flags3"
inline constexpr ViewOptionBit KeepTrailingBlanks{&interfaceclass::flags3, 0x1, true};
inline constexpr ViewOptionBit HorizontalRuler{&interfaceclass::flags3, 0x2, false};
inline constexpr ViewOptionBit VerticalRuler{&interfaceclass::flags3, 0x4, false};
inline constexpr ViewOptionBit LinksContentTypeColumn{&interfaceclass::flags3, 0x8, false};
inline constexpr ViewOptionBit MessageWindow{&interfaceclass::flags3, 0x20, true};
inline constexpr ViewOptionBit LiveSpelling{&interfaceclass::flags3, 0x80, true};
inline constexpr ViewOptionBit WrapSymbol{&interfaceclass::flags3, 0x100, true};
// While this is on, each full view update switches MessageWindow on, and that bit stays on after
// this option is cleared.
inline constexpr ViewOptionBit BeginnerMode{&interfaceclass::flags3, 0x800, true};
inline constexpr ViewOptionBit LargeIcons{&interfaceclass::flags3, 0x2000, false};
inline constexpr ViewOptionBit FileToolbar{&interfaceclass::flags3, 0x4000, true};
inline constexpr ViewOptionBit ScratchPage{&interfaceclass::flags3, 0x10000, true};
inline constexpr ViewOptionBit StructurePage{&interfaceclass::flags3, 0x20000, true};
inline constexpr ViewOptionBit LinksPage{&interfaceclass::flags3, 0x40000, true};
inline constexpr ViewOptionBit StylesPage{&interfaceclass::flags3, 0x80000, true};
inline constexpr ViewOptionBit AccessibilityPage{&interfaceclass::flags3, 0x100000, true};
inline constexpr ViewOptionBit GroupedPage{&interfaceclass::flags3, 0x200000, true};
// Follows the panel too: when the user closes it, the bit is cleared.
inline constexpr ViewOptionBit StructurePanel{&interfaceclass::flags3, 0x2000000, false};
inline constexpr ViewOptionBit StrongAndEmKeys{&interfaceclass::flags3, 0x4000000, true};
inline constexpr ViewOptionBit OpenDocumentsPanel{&interfaceclass::flags3, 0x8000000, false};
inline constexpr ViewOptionBit BrowserStatusBar{&interfaceclass::flags3, 0x10000000, true};
inline constexpr ViewOptionBit BrowserHidesWhenInactive{&interfaceclass::flags3, 0x20000000, true};
// "Flags4"
inline constexpr ViewOptionBit DragAndDropMenu{&interfaceclass::flags4, 0x1, false};
inline constexpr ViewOptionBit ToolbarsLocked{&interfaceclass::flags4, 0x4, false};
inline constexpr ViewOptionBit Shell2Panel{&interfaceclass::flags4, 0x10, false};
inline constexpr ViewOptionBit HideBrowserSourceTab{&interfaceclass::flags4, 0x20, false};
inline constexpr ViewOptionBit LinePage{&interfaceclass::flags4, 0x200, true};
inline constexpr ViewOptionBit FoldBar{&interfaceclass::flags4, 0x400, true};
inline constexpr ViewOptionBit BookmarkBar{&interfaceclass::flags4, 0x800, true};
inline constexpr ViewOptionBit LinksOrderColumn{&interfaceclass::flags4, 0x1000, true};
inline constexpr ViewOptionBit LinksLinkColumn{&interfaceclass::flags4, 0x2000, true};
inline constexpr ViewOptionBit LinksAbsoluteUrlColumn{&interfaceclass::flags4, 0x4000, true};
inline constexpr ViewOptionBit LinksTypeColumn{&interfaceclass::flags4, 0x8000, true};
inline constexpr ViewOptionBit LinksBytesColumn{&interfaceclass::flags4, 0x10000, true};
inline constexpr ViewOptionBit LinksCommentColumn{&interfaceclass::flags4, 0x20000, true};
inline constexpr ViewOptionBit CaretLineHighlight{&interfaceclass::flags4, 0x100000, true};
inline constexpr ViewOptionBit ValidateAllResultsMessage{&interfaceclass::flags4, 0x800000, true};
inline constexpr ViewOptionBit Shell1Panel{&interfaceclass::flags4, 0x1000000, false};
// The next mask, 0x4000000, is taken in this word by the smart indent option of
// viewkeycommands.cpp.
inline constexpr ViewOptionBit TopTabs{&interfaceclass::flags4, 0x2000000, true};
inline constexpr ViewOptionBit TagsMenu{&interfaceclass::flags4, 0x8000000, true};
// "Flags5"
inline constexpr ViewOptionBit DynamicHelp{&interfaceclass::flags5, 0x1000, true};
inline constexpr ViewOptionBit MultiLineTabs{&interfaceclass::flags5, 0x4000, true};
// Narrows the message-line highlighting: with this on and ResultsWindow off, none is active.
inline constexpr ViewOptionBit HighlightOnlyWithResults{&interfaceclass::flags5, 0x10000, true};
} // namespace ViewOption

// The editor options' message-line highlighting ("Flags40" of the editor options).
inline constexpr uint32_t MessageLineHighlightingOption = 0x20000000;

// Every bit above, for walking them.
std::span<const ViewOptionBit> viewOptionTable();
