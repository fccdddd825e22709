// The menu table: the context menus of the edit views, the panels, the docks
// and the status bar.
#include "mainwindow/menutablerows.h"

#include "mainwindow/bookmarkcommands.h"
#include "mainwindow/editcommands.h"
#include "mainwindow/printcommands.h"
#include "mainwindow/selectioncommands.h"
#include "mainwindow/shellpanels.h"
#include "mainwindow/spellcommands.h"
#include "mainwindow/viewkeycommands.h"

namespace {

// A transformation of the Selection submenu, told by its item.
#define SELECTION (+[](TZorpQEForm& w, QAction* a) { SelectionCommandClick(w, a); })

// The bookmark items pass themselves: their tag is the bookmark's number.
constexpr MenuHandler ToggleBookmark = RUN_ITEM_ON(bookmarkCommands, ToggleBookmarkItemClick);
// All ten Go to rows share this one handler, and the macro passes the clicked QAction along
// because the handler has nothing else to tell the rows apart by. The number travels in the row's
// tag: GotoBookmark4 has tag 4, key Ctrl+4 and caption digit 4, so choosing it asks for bookmark
// 4. The handler is a compile-time constant like ToggleBookmark, which lets both stand inside the
// constexpr table below.
constexpr MenuHandler GotoBookmark = RUN_ITEM_ON(bookmarkCommands, GotoBookmarkItemClick);

// Each row names itself first and then, unless it is a popup, the menu it belongs to. Membership
// comes from that name and not from nesting, so a submenu's rows can sit in the middle of its
// parent's: after EditorPopupHelp closes the Selection group, EditorPopupSelectAll names
// EditorPopupMenu and carries on the outer menu. A parent's row stands above the rows that name it
// throughout this table, an order worth keeping when rows are added or moved.
constexpr MenuRow rows[] = {
    // The editor panes' context menu.
    popup("EditorPopupMenu", RUN(EditorPopupMenuPopup)),
    link("EditorPopupValidate", "EditorPopupMenu", "&Validate", "ValidateMenu", RUN(ToolsValidateClick))
        .withHint("Validate (check syntax) current document.").withImage(Img::Validate).withFlags(Clickable),
    twin("EditorPopupValidateWithWizard", "EditorPopupMenu", "Validate with Wi&zard", "ResultsPopupValidateWithWizard"),
    separator("EditorPopupMenu"),
    twin("EditorPopupReload", "EditorPopupMenu", "&Reload", "FileReload"),
    twin("EditorPopupSave", "EditorPopupMenu", "&Save", "FileSave"),
    twin("EditorPopupClose", "EditorPopupMenu", "&Close", "FileClose"),
    separator("EditorPopupMenu"),
    link("EditorPopupInsert", "EditorPopupMenu", "&Insert", "TagsMenu").withImage(Img::Tag),
    separator("EditorPopupMenu"),
    link("EditorPopupFoldSubmenu", "EditorPopupMenu", "Fol&d", "FoldSubmenu"),
    separator("EditorPopupMenu"),
    menu("EditorPopupSelection", "EditorPopupMenu", "&Selection"),
    item("EditorPopupIndent", "EditorPopupSelection", "&Indent", RUN_FN(IndentBtnClick)).withImage(Img::Indent),
    item("EditorPopupUnindent", "EditorPopupSelection", "U&nindent", RUN_FN(UnindentBtnClick))
        .withImage(Img::Unindent),
    separator("EditorPopupSelection"),
    menu("SpTBXSubmenuItem1", "EditorPopupSelection", "Ch&ange Case"),
    item("EditorPopupCapitalize", "SpTBXSubmenuItem1", "Capitalize Words", SELECTION),
    item("EditorPopupLowercase", "SpTBXSubmenuItem1", "Change to &Lowercase", SELECTION),
    item("EditorPopupUppercase", "SpTBXSubmenuItem1", "Change to &Uppercase", SELECTION),
    item("EditorPopupInvertCase", "SpTBXSubmenuItem1", "&Invert Case", SELECTION),
    menu("SpTBXSubmenuItem2", "EditorPopupSelection", "&Enclose Lines"),
    item("EditorPopupEncloseInLI", "SpTBXSubmenuItem2", "in <&li> ... </li>", SELECTION),
    item("EditorPopupEncloseInP", "SpTBXSubmenuItem2", "in <&p> ... </p>", SELECTION),
    item("EditorPopupEncloseInCustomElement", "SpTBXSubmenuItem2", "in a &Custom Element...", SELECTION),
    menu("EditorPopupRemove", "EditorPopupSelection", "&Remove"),
    item("EditorPopupRemoveAllBlankLines", "EditorPopupRemove", "&All Blank Lines", SELECTION),
    item("EditorPopupRemoveEveryOtherLineBreak", "EditorPopupRemove", "&Double Line Breaks", SELECTION),
    item("EditorPopupRemoveDuplicateLines", "EditorPopupRemove", "D&uplicate Nonempty Lines", SELECTION),
    item("EditorPopupRemoveExtraBlankLines", "EditorPopupRemove", "E&xtra Blank Lines", SELECTION),
    item("EditorPopupRemoveLineBreaks", "EditorPopupRemove", "&Line Breaks (Join Lines)", SELECTION),
    item("EditorPopupRemoveTags", "EditorPopupRemove", "&Tags", SELECTION),
    item("EditorPopupWhitespaceAtLineEnds", "EditorPopupRemove", "&Whitespace at Line Ends", SELECTION),
    item("EditorPopupWhitespaceChars", "EditorPopupRemove", "W&hitespace Characters", SELECTION),
    menu("EditPopupSortLines", "EditorPopupSelection", "Sort Lines"),
    item("EditPopupSortLinesCaseAscending", "EditPopupSortLines", "Case-Sensitive (A-Z)", SELECTION),
    item("EditPopupSortLinesCaseDescending", "EditPopupSortLines", "Case-Sensitive (Z-A)", SELECTION),
    separator("EditPopupSortLines"),
    item("EditPopupSortLinesNoCaseAscending", "EditPopupSortLines", "Case-Insensitive (A-Z)", SELECTION),
    item("EditPopupSortLinesNoCaseDescending", "EditPopupSortLines", "Case-Insensitive (Z-A)", SELECTION),
    separator("EditorPopupSelection"),
    item("ConvertNonASCIIToReferences", "EditorPopupSelection", "Change All Non-ASCII to References", SELECTION),
    item("ConvertToReferences", "EditorPopupSelection", "Change All to References", SELECTION),
    item("EditorPopupConvertToEntities", "EditorPopupSelection", "&Change <>&& to Entities", SELECTION),
    item("EditorPopupChangeReferencesToChars", "EditorPopupSelection", "Change References to Chars", SELECTION),
    separator("EditorPopupSelection"),
    item("EditorPopupEndInBR", "EditorPopupSelection", "End Lines in <&br>", SELECTION),
    separator("EditorPopupSelection"),
    item("EditorPopupSpellCheck", "EditorPopupSelection", "S&pell Check", RUN_ON(spellCommands, EditorPopupSpellCheckClick))
        .withHint("Spell check selected text.").withImage(Img::SpellCheck),
    separator("EditorPopupSelection"),
    item("EditorPopupOpenFile", "EditorPopupSelection", "&Open File", RUN(EditorPopupOpenFileClick))
        .withImage(Img::Open),
    separator("EditorPopupSelection"),
    item("EditorPopupHelp", "EditorPopupSelection", "&Help", RUN_FN(EditorPopupHelpClick)).withImage(Img::Help),
    twin("EditorPopupSelectAll", "EditorPopupMenu", "Select All", "EditSelectAll"),
    separator("EditorPopupMenu"),
    link("File2", "EditorPopupMenu", "&File", "MainFileSubmenu").withFlags(Hidden),
    link("TBXSubmenuItem4", "EditorPopupMenu", "Search", "Search1").withFlags(Hidden),
    link("TBXSubmenuItem3", "EditorPopupMenu", "View", "MainViewSubmenu").withFlags(Hidden),
    separator("EditorPopupMenu"),
    item("EditorPopupCut", "EditorPopupMenu", "Cut", RUN_ON(editCommands, EditCutClick))
        .withKey("Ctrl+X").withImage(Img::Cut),
    item("EditorPopupCopy", "EditorPopupMenu", "Copy", RUN_ON(editCommands, EditCopyClick))
        .withKey("Ctrl+C").withImage(Img::Copy),
    item("EditorPopupPaste", "EditorPopupMenu", "Paste", RUN_ON(editCommands, EditPasteClick))
        .withKey("Ctrl+V").withImage(Img::Paste),
    separator("EditorPopupMenu"),
    // The bookmark items' marks come with the bookmarks (their set and commands).
    menu("EditorPopupToggleBookmark", "EditorPopupMenu", "&Toggle Bookmark")
        .withImage(Img::Bookmark),
    item("ToggleBookmark0", "EditorPopupToggleBookmark", "Bookmark &0", ToggleBookmark)
        .withKey("Ctrl+Shift+0").withTag(0).withFlags(Checkable),
    item("ToggleBookmark1", "EditorPopupToggleBookmark", "Bookmark &1", ToggleBookmark)
        .withKey("Ctrl+Shift+1").withTag(1).withFlags(Checkable),
    item("ToggleBookmark2", "EditorPopupToggleBookmark", "Bookmark &2", ToggleBookmark)
        .withKey("Ctrl+Shift+2").withTag(2).withFlags(Checkable),
    item("ToggleBookmark3", "EditorPopupToggleBookmark", "Bookmark &3", ToggleBookmark)
        .withKey("Ctrl+Shift+3").withTag(3).withFlags(Checkable),
    item("ToggleBookmark4", "EditorPopupToggleBookmark", "Bookmark &4", ToggleBookmark)
        .withKey("Ctrl+Shift+4").withTag(4).withFlags(Checkable),
    item("ToggleBookmark5", "EditorPopupToggleBookmark", "Bookmark &5", ToggleBookmark)
        .withKey("Ctrl+Shift+5").withTag(5).withFlags(Checkable),
    item("ToggleBookmark6", "EditorPopupToggleBookmark", "Bookmark &6", ToggleBookmark)
        .withKey("Ctrl+Shift+6").withTag(6).withFlags(Checkable),
    item("ToggleBookmark7", "EditorPopupToggleBookmark", "Bookmark &7", ToggleBookmark)
        .withKey("Ctrl+Shift+7").withTag(7).withFlags(Checkable),
    item("ToggleBookmark8", "EditorPopupToggleBookmark", "Bookmark &8", ToggleBookmark)
        .withKey("Ctrl+Shift+8").withTag(8).withFlags(Checkable),
    item("ToggleBookmark9", "EditorPopupToggleBookmark", "Bookmark &9", ToggleBookmark)
        .withKey("Ctrl+Shift+9").withTag(9).withFlags(Checkable),
    menu("EditorPopupGotoBookmark", "EditorPopupMenu", "&Goto Bookmark",
         RUN_ON(bookmarkCommands, EditorPopupGotoBookmarkPopup)),
    item("GotoBookmark0", "EditorPopupGotoBookmark", "Bookmark &0", GotoBookmark).withKey("Ctrl+0").withTag(0),
    item("GotoBookmark1", "EditorPopupGotoBookmark", "Bookmark &1", GotoBookmark).withKey("Ctrl+1").withTag(1),
    item("GotoBookmark2", "EditorPopupGotoBookmark", "Bookmark &2", GotoBookmark).withKey("Ctrl+2").withTag(2),
    item("GotoBookmark3", "EditorPopupGotoBookmark", "Bookmark &3", GotoBookmark).withKey("Ctrl+3").withTag(3),
    item("GotoBookmark4", "EditorPopupGotoBookmark", "Bookmark &4", GotoBookmark).withKey("Ctrl+4").withTag(4),
    item("GotoBookmark5", "EditorPopupGotoBookmark", "Bookmark &5", GotoBookmark).withKey("Ctrl+5").withTag(5),
    item("GotoBookmark6", "EditorPopupGotoBookmark", "Bookmark &6", GotoBookmark).withKey("Ctrl+6").withTag(6),
    item("GotoBookmark7", "EditorPopupGotoBookmark", "Bookmark &7", GotoBookmark).withKey("Ctrl+7").withTag(7),
    item("GotoBookmark8", "EditorPopupGotoBookmark", "Bookmark &8", GotoBookmark).withKey("Ctrl+8").withTag(8),
    item("GotoBookmark9", "EditorPopupGotoBookmark", "Bookmark &9", GotoBookmark).withKey("Ctrl+9").withTag(9),
    separator("EditorPopupMenu"),
    twin("TBXItem5", "EditorPopupMenu", "Go to Line/Char...", "EditGoToLine"),

    // The context menu of the other edit views (message window, structure views, scratch pads).
    popup("GenericEditViewPopup", RUN(GenericEditViewPopupPopup)),
    twin("GenericMemoPopupCut", "GenericEditViewPopup", "Cut", "EditorPopupCut"),
    twin("GenericMemoPopupCopy", "GenericEditViewPopup", "Copy", "EditorPopupCopy"),
    twin("GenericMemoPopupPaste", "GenericEditViewPopup", "Paste", "EditorPopupPaste"),
    separator("GenericEditViewPopup"),
    item("GenericMemoPopupPrint", "GenericEditViewPopup", "Print", RUN_ON(printCommands, FilePrintClick))
        .withImage(Img::Print),
    separator("GenericEditViewPopup"),
    twin("GenericMemoPopupSelectAll", "GenericEditViewPopup", "Select All", "EditSelectAll"),

    // The Open Documents list.
    popup("OpenDocsPopup", RUN(OpenDocsPopupPopup)).field(&TZorpQEForm::OpenDocsPopup),
    item("OpenedClose", "OpenDocsPopup", "&Close", RUN(OpenedCloseClick))
        .withHint("Close the selected document.").withImage(Img::Close).field(&TZorpQEForm::OpenedClose),
    item("OpenedSave", "OpenDocsPopup", "&Save", RUN(OpenedSaveClick))
        .withHint("Save the selected document.").withImage(Img::Save).field(&TZorpQEForm::OpenedSave),
    separator("OpenDocsPopup"),
    item("OpenedValidateAll", "OpenDocsPopup", "&Validate All", RUN(ToolsValidateAllClick))
        .withHint("Validate (check syntax) all open documents.").withImage(Img::Validate)
        .field(&TZorpQEForm::OpenedValidateAll),
    separator("OpenDocsPopup"),
    item("OpenedCopyPath", "OpenDocsPopup", "Copy as Path", RUN(OpenedCopyPathClick))
        .withHint("Copy the selected document's file path to the clipboard.").field(&TZorpQEForm::OpenedCopyPath),
    separator("OpenDocsPopup"),
    item("OpenedAutoSize", "OpenDocsPopup", "&AutoSize Columns", RUN(OpenedAutoSizeClick))
        .withHint("Size every column to its content.").field(&TZorpQEForm::OpenedAutoSize),
    item("OpenedRefresh", "OpenDocsPopup", "&Refresh", RUN(OpenedRefreshClick))
        .withHint("Refresh the list.").withImage(Img::Refresh).field(&TZorpQEForm::OpenedRefresh),

    // The docks: the View menu's Editor, Menus, Windows and Toolbars submenus.
    popup("DockPopup"),
    link("DockPopupEditor", "DockPopup", "&Editor", "ViewEditorSubmenu"),
    link("Menus", "DockPopup", "&Menus", "ViewMenus"),
    link("DockPopupWindows", "DockPopup", "&Windows", "ViewWindows"),
    link("DockPopupToolbars", "DockPopup", "&Toolbars", "ViewToolbars"),

    // The top dock's drag switches (no control shows this menu).
    popup("EditorMenuBarDockPopupMenu"),
    item("AllowDrag", "EditorMenuBarDockPopupMenu", "Allow Drag", RUN(AllowDragClick)),
    item("DisallowDrag", "EditorMenuBarDockPopupMenu", "Disallow Drag", RUN(DisallowDragClick)),

    // The status bar.
    popup("StatusBarPopupMenu"),
    item("HideStatusBar", "StatusBarPopupMenu", "&Hide Status Bar", RUN_ITEM(ViewToggleClick))
        .withHint("Hide the status bar."),

    // The shell panels' file lists.
    popup("ShellListPopupMenu"),
    item("ShellListNewFolder", "ShellListPopupMenu", "&New Folder", RUN_ON(shellPanels, ShellListNewFolderClick))
        .withImage(Img::Folder),
    separator("ShellListPopupMenu"),
    item("ShellListRefresh", "ShellListPopupMenu", "&Refresh", RUN_ON(shellPanels, ViewRefreshShellWindowsClick))
        .withImage(Img::Refresh),

    // The link information panel of the Links page.
    popup("LinkInfoPanelPopupMenu").field(&TZorpQEForm::LinkInfoPanelPopupMenu),
    item("HideLinkInformationPanelMenuItem", "LinkInfoPanelPopupMenu", "&Hide Link Information Panel",
         RUN(ViewLinkInfoPanelClick))
        .withHint("Hide the link information panel so more links can be shown.")
        .field(&TZorpQEForm::HideLinkInformationPanelMenuItem),
};

} // namespace

// Hands out the table above as a view without copying a row. The array has static storage, so the
// span stays valid for the whole run and the caller has nothing to free. The rows are constant, so
// settings that change while the program runs, such as a check mark or a hidden item, have to be
// kept outside them. Because the array is built at compile time, this can be called even while
// other files' globals are still being initialised.
std::span<const MenuRow> popupRows()
{
    // The span takes its length from the array type, so a row added to or removed from the table
    // is counted without a number to update here.
    return rows;
}
