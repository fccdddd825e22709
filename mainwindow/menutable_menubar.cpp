// The menu table: the File, Edit, Search and View menus of the menu bar.
#include "mainwindow/menutablerows.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "mainwindow/editcommands.h"
#include "mainwindow/engineoptioncommands.h"
#include "mainwindow/matchingtag.h"
#include "mainwindow/printcommands.h"
#include "mainwindow/externalprograms.h"
#include "mainwindow/recentlists.h"
#include "mainwindow/shellpanels.h"
#include "mainwindow/viewkeycommands.h"

namespace {

// Rows refer to each other by name, as plain strings the compiler does not check, so renaming a
// menu means changing the parent text of every row in it. A menu's row has to stand before the
// rows it holds: FilePrintOptionsSubmenu comes before FilePrintHiddenText. The order of the rows
// is also the order shown. Each with... or field call returns a changed copy, and withFlags adds
// to the flags already set. Several items share one handler, such as ViewToggleClick, and a row
// holds one key, so Redo's second key, Ctrl+Shift+Z, needs the windowItem EditRedoHidden.
constexpr MenuRow rows[] = {
    // File
    topMenu("MainFileSubmenu", "&File", RUN(MainFileSubmenuPopup)).field(&TZorpQEForm::MainFileSubmenu),
    item("FileNew", "MainFileSubmenu", "&New", RUN(FileNewClick))
        .withKey("Ctrl+N").withHint("Create a new blank document.").withImage(Img::New).field(&TZorpQEForm::FileNew),
    menu("FileNewFromTemplate", "MainFileSubmenu", "New from &Template", RUN(FileNewFromTemplatePopup))
        .withHint("Create a new document from a template.").withImage(Img::New),
    separator("MainFileSubmenu"),
    item("FileOpen", "MainFileSubmenu", "&Open...", RUN(FileOpenClick))
        .withKey("Ctrl+O").withHint("Open one or more documents.").withImage(Img::Open).field(&TZorpQEForm::FileOpen),
    item("FileOpenWithEncoding", "MainFileSubmenu", "Open with Encoding...", RUN(FileOpenClick))
        .withHint("Open one or more documents with a chosen encoding.").field(&TZorpQEForm::FileOpenWithEncoding),
    menu("FileRecentFiles", "MainFileSubmenu", "Open Recent &File").withHint("Open a recently used document."),
    menu("FileOpenFromRecentFolder", "MainFileSubmenu", "Open from Recent Fol&der...",
         RUN_ON(recentLists, BuildRecentFoldersMenu))
        .withHint("Open a document from a recently used folder.").withImage(Img::Folder),
    item("FileOpenFromTheWeb", "MainFileSubmenu", "Open from the We&b...", RUN(FileOpenFromTheWebClick))
        .withKey("Ctrl+Shift+O").withHint("Open a document from the web (download it).").withImage(Img::OpenFromWeb)
        .field(&TZorpQEForm::FileOpenFromTheWeb),
    separator("MainFileSubmenu"),
    item("FileReload", "MainFileSubmenu", "&Reload",
         +[](TZorpQEForm& w, QAction*) {
             // Reload does nothing until startup has finished, so pressing Ctrl+Shift+R too early
             // has no effect. The order of the tests matters: prg and then its runState are
             // checked for null before startupFinished is read through them. The lambda captures
             // nothing and gets the window as its argument; the unary plus turns it into the plain
             // function pointer that a row's handler is. The ReloadOffersCancel argument is what
             // this command passes to ReloadDocument beyond the current file.
             if (prg && prg->runState && prg->runState->startupFinished)
                 w.ReloadDocument(w.getCurrentFileInfo(), TZorpQEForm::ReloadOffersCancel);
         })
        .withKey("Ctrl+Shift+R").withHint("Reload the current document from disk.").withImage(Img::Refresh)
        .field(&TZorpQEForm::FileReload),
    item("FileReloadAll", "MainFileSubmenu", "R&eload All", +[](TZorpQEForm& w, QAction*) { w.ReloadAllDocuments(0); })
        .withHint("Reload all open documents from disk.").field(&TZorpQEForm::FileReloadAll),
    separator("MainFileSubmenu"),
    item("FileSave", "MainFileSubmenu", "&Save", RUN(FileSaveClick))
        .withKey("Ctrl+S").withHint("Save the current document.").withImage(Img::Save).field(&TZorpQEForm::FileSave),
    item("FileSaveWithEncoding", "MainFileSubmenu", "Save with Encoding...", RUN(FileSaveClick))
        .withHint("Save the current document with a chosen encoding.").field(&TZorpQEForm::FileSaveWithEncoding),
    item("FileSaveAs", "MainFileSubmenu", "Save &As...",
         +[](TZorpQEForm& w, QAction*) { w.SaveTabAtIndex(nullptr, -1, nullptr, TZorpQEForm::SaveAs); })
        .withKey("Ctrl+Shift+S").withHint("Save the current document under a new name.").field(&TZorpQEForm::FileSaveAs),
    menu("FileSaveAsToRecentFolder", "MainFileSubmenu", "Save As to Recent Folder...",
         RUN_ON(recentLists, BuildSaveToRecentFolderMenu))
        .withHint("Save the current document in a recently used folder."),
    item("FileSaveAll", "MainFileSubmenu", "Sa&ve All", +[](TZorpQEForm& w, QAction*) { w.SaveALLFiles(); })
        .withHint("Save all modified documents.").withImage(Img::SaveAll).field(&TZorpQEForm::FileSaveAll),
    item("FileSaveCopy", "MainFileSubmenu", "Save Cop&y/Backup...",
         +[](TZorpQEForm& w, QAction*) { w.SaveTabAtIndex(nullptr, -1, nullptr, TZorpQEForm::SaveCopyBackup); })
        .withHint("Save a copy of the current document; the document keeps its name.").field(&TZorpQEForm::FileSaveCopy),
    separator("MainFileSubmenu"),
    item("FileClose", "MainFileSubmenu", "&Close", RUN(FileCloseClick))
        .withKey("Ctrl+W").withHint("Close the current document.").withImage(Img::Close).field(&TZorpQEForm::FileClose),
    item("FileCloseComplete", "MainFileSubmenu", "Close Co&mplete", RUN(FileCloseCompleteClick))
        .withKey("Alt+W").withHint("Close the current document and forget its place.")
        .field(&TZorpQEForm::FileCloseComplete),
    item("FileCloseAll", "MainFileSubmenu", "C&lose All", +[](TZorpQEForm& w, QAction*) { w.CloseALLFiles(0); })
        .withKey("Ctrl+Shift+W").withHint("Close all open documents.").field(&TZorpQEForm::FileCloseAll),
    separator("MainFileSubmenu"),
    item("FileCopyPathToClipboard", "MainFileSubmenu", "Copy File Path to Clipboard",
         +[](TZorpQEForm& w, QAction*) { w.CopyPathToClipboard(w.getCurrentFileInfo()); })
        .withHint("Copy the current document's file path to the clipboard.").field(&TZorpQEForm::FileCopyPathToClipboard),
    item("FileOpenFileLocation", "MainFileSubmenu", "Open File Location",
         +[](TZorpQEForm& w, QAction*) { w.OpenFileLocation(w.getCurrentFileInfo()); })
        .withHint("Open the folder that holds the current document.").field(&TZorpQEForm::FileOpenFileLocation),
    separator("MainFileSubmenu"),
    item("FilePrint", "MainFileSubmenu", "&Print...", RUN_ON(printCommands, FilePrintClick))
        .withKey("Ctrl+P").withHint("Print the current document.")
        .withImage(Img::Print),
    item("FilePrintPreview", "MainFileSubmenu", "Print Previe&w", RUN_ON(printCommands, FilePrintPreviewClick))
        .withHint("Preview the printed document.")
        .withImage(Img::PrintPreview),
    menu("FilePrintOptionsSubmenu", "MainFileSubmenu", "Pr&int Options",
         RUN_ON(printCommands, FilePrintOptionsSubmenuPopup)),
    item("FilePrintHiddenText", "FilePrintOptionsSubmenu", "Print &Hidden/Folded Text",
         RUN_ON(printCommands, FilePrintHiddenTextClick))
        .withFlags(Checkable),
    item("FilePrintLineNumbers", "FilePrintOptionsSubmenu", "Print &Line Numbers",
         RUN_ON(printCommands, FilePrintLineNumbersClick))
        .withFlags(Checkable),
    item("FilePrintSpecialChars", "FilePrintOptionsSubmenu", "Print &Special Symbols",
         RUN_ON(printCommands, FilePrintSpecialCharsClick))
        .withFlags(Checkable),
    separator("FilePrintOptionsSubmenu"),
    item("FilePageSetup", "FilePrintOptionsSubmenu", "&Page Setup...", RUN_ON(printCommands, FilePageSetupClick)),
    item("FilePrinterSetup", "FilePrintOptionsSubmenu", "P&rinter Setup...",
         RUN_ON(printCommands, FilePrinterSetupClick)),
    separator("MainFileSubmenu"),
    item("FileExit", "MainFileSubmenu", "E&xit", RUN(FileExitClick))
        .withKey("Alt+F4").withHint("Exit the program.").withImage(Img::Exit).field(&TZorpQEForm::FileExit),

    // Edit; its hidden items exist for their keys only and are the window's own.
    topMenu("Edit1", "&Edit", RUN(Edit1Popup)),
    item("EditUndo", "Edit1", "&Undo", RUN_ON(editCommands, EditUndoClick))
        .withKey("Ctrl+Z").withHint("Undo the last change.").withImage(Img::Undo),
    item("EditRedo", "Edit1", "&Redo", RUN_ON(editCommands, EditRedoClick))
        .withKey("Ctrl+Y").withHint("Redo the last change undone.").withImage(Img::Redo),
    separator("Edit1"),
    item("EditUndoLastMajorChange", "Edit1", "Undo Last Major Change/Last Tool",
         RUN_ON(editCommands, EditUndoLastMajorChangeClick))
        .withHint("Undo the last change made by a tool (the whole document)."),
    item("EditRedoLastMajorChange", "Edit1", "Redo Last Major Change/Last Tool",
         RUN_ON(editCommands, EditRedoLastMajorChangeClick))
        .withHint("Redo the last change made by a tool that was undone."),
    separator("Edit1"),
    item("EditCut", "Edit1", "Cu&t (Ctrl+X)", RUN_ON(editCommands, EditCutClick))
        .withHint("Cut the selection to the clipboard.").withImage(Img::Cut),
    item("EditCopy", "Edit1", "&Copy (Ctrl+C)", RUN_ON(editCommands, EditCopyClick))
        .withHint("Copy the selection to the clipboard.").withImage(Img::Copy),
    item("EditPaste", "Edit1", "&Paste (Ctrl+V)", RUN_ON(editCommands, EditPasteClick))
        .withHint("Paste the clipboard's text.").withImage(Img::Paste),
    separator("Edit1"),
    menu("FoldSubmenu", "Edit1", "Fol&d"),
    item("EditFoldFoldAllTopFolds", "FoldSubmenu", "Fold All Top Folds", RUN(EditFoldFoldAllTopFoldsClick)),
    item("EditFoldFoldAllHere", "FoldSubmenu", "Fold All Here", RUN_ITEM(EditFoldFoldTopsHereClick)),
    item("EditFoldFoldAll", "FoldSubmenu", "Fold All", RUN(EditFoldFoldAllClick)),
    item("EditFoldFoldCurrentTop", "FoldSubmenu", "Fold Current Top", RUN(EditFoldFoldCurrentTopClick)),
    item("EditFoldFoldTopsHere", "FoldSubmenu", "Fold Tops Here", RUN_ITEM(EditFoldFoldTopsHereClick)),
    separator("FoldSubmenu"),
    item("EditFoldUnfoldAllTopFolds", "FoldSubmenu", "Unfold All Top Folds", RUN(EditFoldUnfoldAllTopFoldsClick)),
    item("EditFoldUnfoldAllHere", "FoldSubmenu", "Unfold All Here", RUN_ITEM(EditFoldFoldTopsHereClick)),
    item("EditFoldUnfoldAll", "FoldSubmenu", "Unfold All", RUN(EditFoldUnfoldAllClick)),
    item("EditFoldUnfoldTopsHere", "FoldSubmenu", "Unfold Tops Here", RUN_ITEM(EditFoldFoldTopsHereClick)),
    separator("Edit1"),
    link("EditSelection", "Edit1", "&Selection", "EditorPopupSelection"),
    item("EditSelectAll", "Edit1", "Se&lect All", RUN_ON(editCommands, EditSelectAllClick))
        .withKey("Ctrl+A").withHint("Select the whole document.")
        .withImage(Img::SelectAll),
    separator("Edit1"),
    item("EditGoToLine", "Edit1", "Go to Line/Char...", RUN(EditGoToLineClick))
        .withKey("Ctrl+G").withHint("Go to a line and character.")
        .withImage(Img::GoToLine),
    windowItem("EditRedoHidden", "&Redo", "Ctrl+Shift+Z", RUN_ON(editCommands, EditRedoClick)),
    windowItem("EditDeleteToEndOfLine", "Hidden Delete to End of Line", "Ctrl+Shift+Del",
               RUN_FN(EditDeleteToEndOfLineClick)),
    windowItem("EditDeleteLine", "Hidden Delete Line", "Ctrl+Shift+Y", RUN_FN(EditDeleteLineClick)),
    windowItem("EditHiddenCut", "Hidden Cut with Shift+Del", "Shift+Del", RUN_ON(editCommands, EditCutClick)),
    windowItem("EditHiddenShiftPlusEnter", "Hidden Shift+Enter", "Shift+Return", RUN_FN(EditHiddenShiftPlusEnterClick)),
    windowItem("SpTBXItem1", "Hiddent Unindent", "Ctrl+Shift+U", RUN_FN(UnindentBtnClick)),
    windowItem("SpTBXItem2", "Hiddent Indent", "Ctrl+Shift+I", RUN_FN(IndentBtnClick)),
    // Shift+Tab stays the focus chain's outside the editors: the editor view takes it.
    windowItem("SpTBXItem8", "Hiddent Unindent 2", "Shift+Tab", RUN_FN(UnindentBtnClick)).withFlags(ViewKey),

    // Search
    topMenu("Search1", "&Search"),
    item("SearchFind", "Search1", "&Find...", RUN(SearchFindClick))
        .withKey("Ctrl+F").withHint("Find text.").withImage(Img::Find),
    item("SearchFindAgain", "Search1", "Find/Replace &Next", RUN(SearchFindAgainClick))
        .withKey("F3").withHint("Find or replace the next match."),
    separator("Search1"),
    item("SearchReplace", "Search1", "&Replace...", RUN(SearchReplaceClick))
        .withKey("Ctrl+R").withHint("Find and replace text.").withImage(Img::Replace),
    separator("Search1"),
    item("SearchReplaceAllOpen", "Search1", "Replace in &All Open Documents...", RUN(SearchReplaceAllOpenClick))
        .withHint("Find and replace text in all open documents."),
    menu("SearchReplaceIInAllOptions", "Search1", "Replace in All &Options", RUN(SearchReplaceIInAllOptionsPopup)),
    item("SearchDisplayContinueMessage", "SearchReplaceIInAllOptions", "Display &Continue Message",
         RUN(SearchDisplayContinueMessageClick)).withFlags(Checkable),
    item("SearchExcludeWBSource", "SearchReplaceIInAllOptions", "&Exclude WB Source", RUN(SearchExcludeWBSourceClick))
        .withFlags(Checkable),
    item("ViewLastReplaceAllOpenResults", "Search1", "&View Last Replace All Open Results",
         RUN(ViewLastReplaceAllOpenResultsClick)),
    separator("Search1"),
    item("SearchFindMatchingTag", "Search1", "Find Matching Tag",
         +[](TZorpQEForm& w, QAction*) { SearchFindMatchingTagClick(w); }).withKey("Ctrl+M")
        .withHint("Find the tag that matches the tag at the caret."),

    // View. Every menu of the bar opens from its Alt key, and no command's key
    // takes a menu's letter: Alt+W is Close Complete's and Alt+I Insert Color's,
    // so View opens with Alt+V, Validate with Alt+D and Drag and Drop with Alt+G.
    topMenu("MainViewSubmenu", "&View", RUN(MainViewSubmenuPopup)),
    item("ViewFullScreen", "MainViewSubmenu", "&Full Screen", RUN_ITEM(ViewToggleClick))
        .withKey("F11").withHint("Toggle full screen mode.").withImage(Img::FullScreen).withFlags(Checkable),
    separator("MainViewSubmenu"),
    item("ViewLinkInfoPanel", "MainViewSubmenu", "Lin&k Information Panel", RUN(ViewLinkInfoPanelClick))
        .withHint("Show or hide the link information panel of the Links tab.").withFlags(Checkable)
        .field(&TZorpQEForm::ViewLinkInfoPanel),
    item("ViewStatusBar", "MainViewSubmenu", "Status &Bar", RUN_ITEM(ViewToggleClick))
        .withHint("Show or hide the status bar.").withFlags(Checkable),
    separator("MainViewSubmenu"),
    menu("ViewEditorSubmenu", "MainViewSubmenu", "&Editor", RUN(ViewEditorSubmenuPopup)),
    menu("ViewGutterBars", "ViewEditorSubmenu", "&Gutter Bars"),
    item("ViewBookmarkGutter", "ViewGutterBars", "&Bookmark", RUN_ITEM(ViewToggleClick)).withFlags(Checkable),
    item("ViewFoldBar", "ViewGutterBars", "Code &Folding", RUN_ITEM(ViewToggleClick)).withFlags(Checkable),
    item("ViewGutter", "ViewGutterBars", "&Gutter", RUN_ITEM(ViewToggleClick)).withFlags(Checkable | Hidden | Disabled),
    item("ViewLineNumbers", "ViewGutterBars", "&Line Numbers", RUN_ITEM(ViewToggleClick))
        .withHint("Show or hide the line numbers.").withImage(Img::LineNumbers).withFlags(Checkable),
    separator("ViewGutterBars"),
    item("ViewAllGutterBars", "ViewGutterBars", "&All", RUN_ITEM(ViewToggleClick)).withHint("Show all gutter bars."),
    separator("ViewEditorSubmenu"),
    item("ViewHorzRuler", "ViewEditorSubmenu", "Hori&zontal Ruler", RUN_ITEM(ViewToggleClick))
        .withFlags(Checkable | Hidden | Disabled),
    item("ViewHorzSplit", "ViewEditorSubmenu", "H&orizontal Split View", RUN_ITEM(ViewToggleClick))
        .withHint("Split the editor horizontally (one pane above the other) or vertically.")
        .withImage(Img::HorizontalSplit).withFlags(Checkable),
    item("ViewLineHighlighting", "ViewEditorSubmenu", "Message Line &Highlighting", RUN_ITEM(ViewToggleClick))
        .withHint("Highlight the lines that have validator messages.").withImage(Img::LineHighlight).withFlags(Checkable),
    item("ViewMultiLineTabs", "ViewEditorSubmenu", "Multi-line Document Tabs", RUN_ITEM(ViewToggleClick))
        .withFlags(Checkable),
    item("ViewRightMargin", "ViewEditorSubmenu", "&Right Margin Line", RUN_ITEM(ViewToggleClick))
        .withHint("Show or hide the right margin line.").withFlags(Checkable),
    item("ViewSpecialSymbols", "ViewEditorSubmenu", "Spe&cial Symbols", RUN_ITEM(ViewToggleClick))
        .withHint("Show or hide spaces, tabs and line breaks.").withImage(Img::SpecialSymbols).withFlags(Checkable),
    item("ViewSplitView", "ViewEditorSubmenu", "&Split View", RUN_ITEM(ViewToggleClick))
        .withKey("F10").withHint("Split the editor into two panes.").withImage(Img::SplitView).withFlags(Checkable),
    item("ViewEditorMainTabs", "ViewEditorSubmenu", "Top &Tabs", RUN_ITEM(ViewToggleClick))
        .withHint("Show or hide the tabs of the editor pages.").withFlags(Checkable),
    item("ViewVertRuler", "ViewEditorSubmenu", "&Vertical Ruler", RUN_ITEM(ViewToggleClick))
        .withFlags(Checkable | Hidden | Disabled),
    item("ViewWordWrap", "ViewEditorSubmenu", "&Word Wrap", RUN_ITEM(ViewToggleClick))
        .withHint("Toggle word wrap.").withImage(Img::WordWrap).withFlags(Checkable),
    item("ViewWordWrapAtMargin", "ViewEditorSubmenu", "Wrap at Right &Margin Line", RUN_ITEM(ViewToggleClick))
        .withHint("Wrap lines at the right margin line instead of the window's edge.").withFlags(Checkable),
    item("ViewWrapBookmark", "ViewEditorSubmenu", "Wrap S&ymbol", RUN_ITEM(ViewToggleClick))
        .withHint("Mark wrapped lines in the gutter.").withFlags(Checkable),
    menu("ViewMenus", "MainViewSubmenu", "&Menus", RUN(ViewMenusPopup)),
    item("ViewMenusDragAndDrop", "ViewMenus", "&Drag and Drop", RUN_ITEM(ViewToggleClick)).withFlags(Checkable),
    item("ViewMenusDynamicHelp", "ViewMenus", "Dynamic &Help", RUN_ITEM(ViewToggleClick)).withFlags(Checkable),
    item("ViewMenusTag", "ViewMenus", "&Tags", RUN_ITEM(ViewToggleClick)).withFlags(Checkable),
    menu("ViewWindows", "MainViewSubmenu", "&Windows", RUN(ViewWindowsPopup)),
    item("ViewMessage", "ViewWindows", "&Message", RUN(ViewMessageClick))
        .withHint("Show or hide the Message Window.").withImage(Img::Message).withFlags(Checkable)
        .field(&TZorpQEForm::ViewMessage),
    item("ViewStructure", "ViewWindows", "Document Structure", RUN(ViewStructureClick))
        .withHint("Show or hide the Document Structure window.").withFlags(Checkable).field(&TZorpQEForm::ViewStructure),
    item("ViewOpenDocuments", "ViewWindows", "Open Documents", RUN_ITEM(ViewToggleClick))
        .withHint("Show or hide the Open Documents window.").withFlags(Checkable),
    item("ViewShell1", "ViewWindows", "Shell 1", RUN_ITEM(ViewToggleClick))
        .withKey("Alt+F9").withHint("Show or hide the Shell 1 window.").withImage(Img::Shell).withFlags(Checkable),
    item("ViewShell2", "ViewWindows", "Shell 2", RUN_ITEM(ViewToggleClick))
        .withHint("Show or hide the Shell 2 window.").withFlags(Checkable),
    separator("ViewWindows"),
    item("ViewResults", "ViewWindows", "Re&sults", RUN_ITEM(ViewToggleClick))
        .withKey("F9").withHint("Show or hide the results window.").withImage(Img::ResultsWindow).withFlags(Checkable),
    menu("ViewWindowsResultsWindowTabs", "ViewWindows", "Results Window &Tabs", RUN(ViewWindowsResultsWindowTabsPopup))
        .field(&TZorpQEForm::ViewWindowsResultsWindowTabs),
    item("ViewResultsPagesLine", "ViewWindowsResultsWindowTabs", "&Line", RUN_ITEM(ViewResultsPagesClick))
        .withFlags(Checkable).field(&TZorpQEForm::ViewResultsPagesLine),
    item("ViewResultsPagesGrouped", "ViewWindowsResultsWindowTabs", "&Grouped", RUN_ITEM(ViewResultsPagesClick))
        .withFlags(Checkable).field(&TZorpQEForm::ViewResultsPagesGrouped),
    item("ViewResultsPagesAccessibility", "ViewWindowsResultsWindowTabs", "&Accessibility", RUN_ITEM(ViewResultsPagesClick))
        .withFlags(Checkable).field(&TZorpQEForm::ViewResultsPagesAccessibility),
    item("ViewResultsPagesStyles", "ViewWindowsResultsWindowTabs", "&Styles", RUN_ITEM(ViewResultsPagesClick))
        .withFlags(Checkable).field(&TZorpQEForm::ViewResultsPagesStyles),
    separator("ViewWindowsResultsWindowTabs"),
    item("ViewResultsPagesLinks", "ViewWindowsResultsWindowTabs", "Li&nks", RUN_ITEM(ViewResultsPagesClick))
        .withFlags(Checkable).field(&TZorpQEForm::ViewResultsPagesLinks),
    link("ViewResultsPagesLinksColumns", "ViewWindowsResultsWindowTabs", "Links Tab C&olumns", "LinksColumns"),
    separator("ViewWindowsResultsWindowTabs"),
    item("ViewResultsPagesStructure", "ViewWindowsResultsWindowTabs", "St&ructure", RUN_ITEM(ViewResultsPagesClick))
        .withFlags(Checkable).field(&TZorpQEForm::ViewResultsPagesStructure),
    item("ViewResultsPagesScratch", "ViewWindowsResultsWindowTabs", "S&cratch", RUN_ITEM(ViewResultsPagesClick))
        .withFlags(Checkable).field(&TZorpQEForm::ViewResultsPagesScratch),
    separator("ViewWindowsResultsWindowTabs"),
    item("ViewResultsTabsAll", "ViewWindowsResultsWindowTabs", "All &Tabs", RUN(ViewResultsTabsAllClick))
        .withHint("Show all tabs of the results window.").field(&TZorpQEForm::ViewResultsTabsAll),
    separator("ViewWindows"),
    item("ViewWebBrowser", "ViewWindows", "&Web Browser", RUN(ViewWebBrowserClick)).withKey("F8")
        .withHint("Show or hide the integrated web browser.").withImage(Img::WebBrowser).withFlags(Checkable),
    menu("ViewToolbars", "MainViewSubmenu", "&Toolbars", RUN(ViewToolbarsPopup)),
    menu("ViewInserters", "ViewToolbars", "&Inserters", RUN(ViewInsertersPopup)),
    item("ViewCSSInserter", "ViewInserters", "&CSS", RUN_ITEM(ViewInserterClick)).withFlags(Checkable)
        .withHint("The CSS property/value inserter."),
    item("ViewTagInserter", "ViewInserters", "&HTML", RUN_ITEM(ViewInserterClick)).withFlags(Checkable)
        .withHint("The HTML tag inserter."),
    item("ViewJavaScriptInserter", "ViewInserters", "&JavaScript", RUN_ITEM(ViewInserterClick)).withFlags(Checkable),
    item("ViewPHPInserter", "ViewInserters", "&PHP", RUN_ITEM(ViewInserterClick)).withFlags(Checkable),
    item("ViewUserInserter", "ViewInserters", "&User", RUN_ITEM(ViewInserterClick)).withFlags(Checkable),
    separator("ViewInserters"),
    item("ViewInsertersAll", "ViewInserters", "All", RUN(ViewInsertersAllClick)).withHint("View all inserters."),
    item("ViewInsertersNone", "ViewInserters", "None", RUN(ViewInsertersNoneClick)).withHint("Hide all inserters."),
    separator("ViewToolbars"),
    item("ViewToolbarsEditor", "ViewToolbars", "&Editor", RUN_ITEM(ViewToggleClick)).withFlags(Checkable),
    item("ViewToolbarsFile", "ViewToolbars", "&File", RUN_ITEM(ViewToggleClick)).withFlags(Checkable),
    item("ViewToolbarsMain", "ViewToolbars", "&Main", RUN_ITEM(ViewToggleClick)).withFlags(Checkable),
    item("ViewToolbarsAll", "ViewToolbars", "&All", RUN_ITEM(ViewToggleClick)).withHint("Show all toolbars."),
    item("ViewToolbarsNone", "ViewToolbars", "&None", RUN_ITEM(ViewToggleClick)).withHint("Hide all toolbars."),
    separator("ViewToolbars"),
    item("ViewToolbarsLargeIcons", "ViewToolbars", "&Large Icons", RUN_ITEM(ViewToggleClick))
        .withFlags(Checkable | Hidden | Disabled),
    item("ViewToolbarsLockToolbars", "ViewToolbars", "Loc&k Toolbars", RUN_ITEM(ViewToggleClick))
        .withHint("Lock the toolbars in place.").withFlags(Checkable),
    separator("MainViewSubmenu"),
    item("ViewExternalViewer", "MainViewSubmenu", "View with Browser/Extern&al Viewer",
         RUN_ON(externalPrograms, ViewExternalBtnClick)).withKey("Alt+F8")
        .withHint("View the current document with the web browser or an external viewer.")
        .withImage(Img::ExternalViewer),
    separator("MainViewSubmenu"),
    item("ViewRefreshShellWindows", "MainViewSubmenu", "Refresh Shell Windows",
         RUN_ON(shellPanels, ViewRefreshShellWindowsClick)).withKey("F5"),
    item("ViewRefreshMainWindow", "MainViewSubmenu", "Refresh Main Window", RUN(ViewRefreshMainWindowClick))
        .withHint("Redraw the whole main window."),
    separator("MainViewSubmenu"),
    item("ViewPreviousDocument", "MainViewSubmenu", "&Previous Document", RUN(ViewPreviousDocumentClick))
        .withKey("Shift+Ctrl+Tab").withHint("Go to the previous document.").field(&TZorpQEForm::ViewPreviousDocument),
    item("ViewNextDocument", "MainViewSubmenu", "Ne&xt Document", RUN(ViewNextDocumentClick))
        .withKey("Ctrl+Tab").withHint("Go to the next document.").field(&TZorpQEForm::ViewNextDocument),
    separator("MainViewSubmenu"),
    item("ViewFirstDocument", "MainViewSubmenu", "Fi&rst Document", RUN(FirstTabBtnClick))
        .withHint("Go to the first document.").withImage(Img::FirstDocument).field(&TZorpQEForm::ViewFirstDocument),
    item("ViewLastDocument", "MainViewSubmenu", "&Last Document", RUN(LastTabBtnClick))
        .withHint("Go to the last document.").withImage(Img::LastDocument).field(&TZorpQEForm::ViewLastDocument),
    separator("MainViewSubmenu"),
    item("ViewPreviousMessage", "MainViewSubmenu", "Previ&ous Message", RUN(ViewPreviousMessageClick))
        .withKey("Alt+Up").withHint("Go to the previous validator message.").withImage(Img::PreviousMessage)
        .field(&TZorpQEForm::ViewPreviousMessage),
    item("ViewNextMessage", "MainViewSubmenu", "&Next Message", RUN(ViewNextMessageClick))
        .withKey("Alt+Down").withHint("Go to the next validator message.").withImage(Img::NextMessage)
        .field(&TZorpQEForm::ViewNextMessage),
    separator("MainViewSubmenu"),
    item("ViewPreviousResultsPage", "MainViewSubmenu", "Previous Results Window Tab", RUN(ViewPreviousResultsPageClick))
        .withKey("Alt+Left").withHint("Show the previous tab of the results window.").withImage(Img::PreviousPage)
        .field(&TZorpQEForm::ViewPreviousResultsPage),
    item("ViewNextResultsPage", "MainViewSubmenu", "Next Results Window Tab", RUN(ViewNextResultsPageClick))
        .withKey("Alt+Right").withHint("Show the next tab of the results window.").withImage(Img::NextPage)
        .field(&TZorpQEForm::ViewNextResultsPage),
    separator("MainViewSubmenu"),
    // Alt+F6 is Validate All's.
    item("ViewLog", "MainViewSubmenu", "&View Validation Log", RUN_ON(engineOptionCommands, OptionsLoggingViewClick))
        .withHint("View the validator's log file."),
};

} // namespace

// Gives other code its only way to the rows above, which are private to this source through the
// unnamed namespace. The span refers to the table and copies nothing; as the table is a constant
// that lives as long as the program, the span and the text pointers in its rows stay valid however
// long a caller keeps them.
std::span<const MenuRow> menuBarRows()
{
    // The array converts to a span that takes its length from the array type, so rows can be added
    // or removed above without a count to keep in step.
    return rows;
}

// Joins the parts of the table in the order the window's menu tree is built from them. The vector
// is made anew on each call, but it holds spans and not rows, so a call is cheap and the rows
// themselves are not duplicated. A caller walks it in two levels, first the parts and then the
// rows of each part.
std::vector<std::span<const MenuRow>> mainMenuTable()
{
    // The order carries meaning. The top menus of the first three parts follow one another, so
    // File, Edit, Search and View come before the Tags menu, and that before Drag and Drop, Tools
    // and the rest. Within the whole list a menu still has to precede the rows it holds, so a part
    // that adds rows to another part's menu must come after it. A new part has to be listed here
    // as well as declared in the header, or its rows do not become part of the table.
    return {menuBarRows(), tagsMenuRows(), menuBarToolsRows(), toolBarRows(), popupRows(), resultsPopupRows()};
}
