// The menu table: the three toolbars of the window and the Links page's own.
// A button that runs a menu's command shows that command's action; its
// caption becomes the button's tool tip.
#include "mainwindow/menutablerows.h"
#include "mainwindow/spellcommands.h"

#include "mainwindow/viewkeycommands.h"

namespace {

// Most buttons own no command: the last name in a twin, link or dropDownOf row is that of a menu
// row, and must change when that row is renamed. Several buttons may share one command, as
// SpellCheckBigBtn, SpellCheckBtnItem and SpellCheckSmallBtn do with ToolsSpellCheck. A drop-down
// is also a parent: FileReloadBtn runs FileReload and holds FileReloadAllBtn. Rows made with item
// or dropDown bring their own handler, and where they need them their own hint and image. Keys
// written in captions are plain text: "Spell Check (F7)" does not follow a change of the key in
// the Tools menu's row.
constexpr MenuRow rows[] = {
    // File toolbar (first in the toolbar row under the menu bar)
    toolBar("FileToolbarSPX", "File Toolbar"),
    dropDownOf("FileNewBtn", "FileToolbarSPX", "New", "FileNew").showing("FileNewFromTemplate"),
    dropDownOf("FileOpenBtn", "FileToolbarSPX", "Open", "FileOpen"),
    link("TBXSubmenuItem2", "FileOpenBtn", "Open from Recent Folder", "FileOpenFromRecentFolder"),
    separator("FileOpenBtn"),
    twin("FileOpenFromTheWebBtn", "FileToolbarSPX", "Open from the Web", "FileOpenFromTheWeb"),
    twin("FileCloseBtn", "FileToolbarSPX", "Close", "FileClose"),
    separator("FileToolbarSPX"),
    dropDownOf("FileReloadBtn", "FileToolbarSPX", "Reload", "FileReload"),
    twin("FileReloadAllBtn", "FileReloadBtn", "Reload All", "FileReloadAll"),
    separator("FileToolbarSPX"),
    twin("FileSaveBtn", "FileToolbarSPX", "Save", "FileSave"),
    twin("FileSaveAllBtn", "FileToolbarSPX", "Save All", "FileSaveAll"),
    separator("FileToolbarSPX"),
    dropDownOf("FilePrintSubmenuBtn", "FileToolbarSPX", "Print", "FilePrint"),
    twin("FilePrintBtn", "FilePrintSubmenuBtn", "&Print...", "FilePrint"),
    twin("TBItem10", "FilePrintSubmenuBtn", "Print Previe&w", "FilePrintPreview"),
    separator("FilePrintSubmenuBtn"),
    link("TBXSubmenuItem6", "FilePrintSubmenuBtn", "Print &Options", "FilePrintOptionsSubmenu"),
    separator("FileToolbarSPX"),
    dropDownOf("HelpContentsBtn", "FileToolbarSPX", "Help", "HelpContents"),
    twin("TBItem2", "HelpContentsBtn", "&Help Contents", "HelpContents"),
    // An item of its own: the check tells the toolbar's request from the menu's.
    item("HelpContentsBtnCheckForNewVersion", "HelpContentsBtn", "Check for &Updates", RUN_ITEM(HelpCheckVersionClick))
        .withImage(Img::Update),

    // Main toolbar
    toolBar("MainToolbarSPX", "Main Toolbar"),
    dropDown("ValidateBigBtn", "MainToolbarSPX", "Validate", RUN(ToolsValidateClick))
        .withHint("Validate (check syntax) current document.").withImage(Img::Validate).showing("ValidateMenu"),
    separator("MainToolbarSPX"),
    dropDown("TidyBtn", "MainToolbarSPX", "Pretty Print and Fix", RUN_ITEM(ToolsTidyClick))
        .withHint("Pretty print and fix the document with HTML Tidy, choosing the options first.").withImage(Img::Tidy),
    twin("TidyWithDialogBtn", "TidyBtn", "Pretty Print/Fix Dialog...", "ToolsTidy"),
    twin("TidyNoDialogBtn", "TidyBtn", "Pretty Print/Fix", "ToolsTidyNoDialog"),
    separator("TidyBtn", "TidyToolbarSeparator"),
    item("TidyHelpBtn", "TidyBtn", "Help", RUN(TidyHelpBtnClick)).withImage(Img::Help),
    separator("MainToolbarSPX"),
    twin("EditUndoBtn", "MainToolbarSPX", "Undo", "EditUndo"),
    twin("EditRedoBtn", "MainToolbarSPX", "Redo", "EditRedo"),
    separator("MainToolbarSPX"),
    twin("EditCutBtn", "MainToolbarSPX", "Cut", "EditCut"),
    twin("EditCopyBtn", "MainToolbarSPX", "Copy", "EditCopy"),
    twin("EditPasteBtn", "MainToolbarSPX", "Paste", "EditPaste"),
    separator("MainToolbarSPX"),
    twin("SearchFindBtn", "MainToolbarSPX", "Find", "SearchFind"),
    twin("SearchReplaceBtn", "MainToolbarSPX", "Replace", "SearchReplace"),
    separator("MainToolbarSPX"),
    dropDownOf("SpellCheckBigBtn", "MainToolbarSPX", "Spell Check", "ToolsSpellCheck"),
    twin("SpellCheckBtnItem", "SpellCheckBigBtn", "Spell Check...", "ToolsSpellCheck"),
    twin("SpellCheckAllBtnItem", "SpellCheckBigBtn", "Spell Check All...", "ToolsSpellCheckAll"),
    separator("SpellCheckBigBtn"),
    // Its menu twin is hidden.
    item("SpellingOptions", "SpellCheckBigBtn", "Spelling Options", RUN_ON(spellCommands, OptionsSpellCheckerClick)),

    // Editor toolbar (vertical, left of the editor pages). The hints of Split
    // View and Full Screen name the keys the View menu gives them.
    toolBar("EditorToolbarSPX", "Editor Toolbar"),
    twin("FileCloseSmallBtn", "EditorToolbarSPX", "Close Document (Ctrl+W)", "FileClose"),
    separator("EditorToolbarSPX"),
    twin("ViewExternalBtn", "EditorToolbarSPX", "View with Browser/External Viewer (Alt+F8)", "ViewExternalViewer"),
    separator("EditorToolbarSPX"),
    twin("ViewLineNumbersBtn", "EditorToolbarSPX", "Show/Hide Line Numbers", "ViewLineNumbers"),
    twin("OptionsWordWrapBtn", "EditorToolbarSPX", "Toggle Word Wrap", "ViewWordWrap"),
    twin("LineHighlightButton", "EditorToolbarSPX", "Toggle Line Highlighting", "ViewLineHighlighting"),
    twin("ViewGutterBtn", "EditorToolbarSPX", "Show/Hide Gutter", "ViewGutter").withFlags(Hidden),
    twin("ViewSymbolsBtn", "EditorToolbarSPX", "Show/Hide Special Symbols", "ViewSpecialSymbols"),
    twin("ViewSplitViewBtn", "EditorToolbarSPX", "Toggle Split View (F10)", "ViewSplitView"),
    twin("ViewHorzSplitBtn", "EditorToolbarSPX", "Toggle Horizontal or Vertical Split for Split View", "ViewHorzSplit"),
    separator("EditorToolbarSPX"),
    twin("SpellCheckSmallBtn", "EditorToolbarSPX", "Spell Check (F7)", "ToolsSpellCheck"),
    item("ValidateBtn", "EditorToolbarSPX", "Validate Document/Check Syntax (F6)", RUN(ToolsValidateClick))
        .withHint("Validate (check syntax) current document.").withImage(Img::Validate),
    separator("EditorToolbarSPX"),
    item("IndentBtn", "EditorToolbarSPX", "Indent Block", RUN_FN(IndentBtnClick)).withImage(Img::Indent),
    item("UnindentBtn", "EditorToolbarSPX", "Unindent Block", RUN_FN(UnindentBtnClick)).withImage(Img::Unindent),
    separator("EditorToolbarSPX"),
    twin("ViewFullScreenBtn", "EditorToolbarSPX", "Toggle Full Screen Mode (F11)", "ViewFullScreen"),
    twin("ViewShell1Btn", "EditorToolbarSPX", "Show/Hide Shell 1 Window (Alt+F9)", "ViewShell1"),
    separator("EditorToolbarSPX"),
    twin("ViewBrowserBtn", "EditorToolbarSPX", "Show/Hide Web Browser (F8)", "ViewWebBrowser"),
    separator("EditorToolbarSPX"),
    twin("SpTBXItem4", "EditorToolbarSPX", "Previ&ous Message", "ViewPreviousMessage"),
    twin("SpTBXItem7", "EditorToolbarSPX", "&Next Message", "ViewNextMessage"),
    twin("PreviousResultsTabBtn", "EditorToolbarSPX", "Previous Results Window Tab", "ViewPreviousResultsPage"),
    twin("NextResultsTabBtn", "EditorToolbarSPX", "Next Results Window Tab", "ViewNextResultsPage"),
    // Enabled by the current tab's place (UpdateFirstLastTabButtons), unlike the menu's items.
    item("FirstTabBtn", "EditorToolbarSPX", "First Document", RUN(FirstTabBtnClick))
        .withImage(Img::FirstDocument).withFlags(Hidden).field(&TZorpQEForm::FirstTabBtn),
    item("LastTabBtn", "EditorToolbarSPX", "Last Document", RUN(LastTabBtnClick))
        .withImage(Img::LastDocument).withFlags(Hidden).field(&TZorpQEForm::LastTabBtn),

    // The Links page's toolbar, fixed on its page.
    toolBar("ResultsLinksToolbar", "ResultsLinksToolbar"),
    item("LinksPlayBtn", "ResultsLinksToolbar", "&Check Links", RUN(LinksPlayBtnClick))
        .withHint("Check document links (must first validate document for links to be extracted).")
        .withImage(Img::CheckLinks).field(&TZorpQEForm::LinksPlayBtn),
    item("LinksStopBtn", "ResultsLinksToolbar", "&Stop Checking Links", RUN(LinksStopBtnClick))
        .withHint("Stop checking links (abort any link checking in progress).").withImage(Img::Stop)
        .field(&TZorpQEForm::LinksStopBtn),
    item("SpTBXItem5", "ResultsLinksToolbar", "&Link Checking Options", RUN(LinksNetworkOptionsBtnClick))
        .withHint("Specify link checking options and link filters.").withImage(Img::NetworkOptions)
        .field(&TZorpQEForm::SpTBXItem5),
    item("SpTBXItem6", "ResultsLinksToolbar", "&Help", RUN(LinksHelpBtnClick))
        .withHint("Link checker help").withImage(Img::Help).field(&TZorpQEForm::SpTBXItem6),
};

} // namespace

// Gives the rows of all four toolbars in one run, with each toolBar row ahead of the buttons that
// name it. A caller finds where a button belongs by its parent name and not by its distance from
// the toolBar row, because drop-down contents are mixed in between: TidyHelpBtn belongs to
// TidyBtn, while the separator after it belongs to MainToolbarSPX again. The rows refer to menu
// commands by name alone, so the view can be taken before any action exists; the names matter once
// they are looked up.
std::span<const MenuRow> toolBarRows()
{
    // The rows are constant expressions, so they are ready before any constructor of a static
    // object runs and this can be called at any time. The result is a view of constant rows:
    // button state that changes while the program runs, such as enabled or checked, has to live in
    // the actions and not here.
    return rows;
}
