#pragma once
// TZorpQEForm: the program's one main window. It owns the views the user
// works in (editor panes, results window, panels, status bar) but no
// document: the documents live in the run-time state's list and the options
// in the program object. Start-up is finished in stages on application idle;
// queued commands run there too.

#include "documents/resultlistview.h"
#include "documents/resulttreeview.h"
#include "documents/resultviewset.h"
#include "foundation/strstorew.h"
#include "foundation/variablestore.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/spell/spellchecker.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class AddNewFileTabParmClass;
class BookmarkCommands;
class BrowserPanel;
class BrowserPlacement;
class DockLayout;
class DynamicHelp;
class EditCommands;
class EditorSearch;
class EngineOptionCommands;
class LineColours;
class PrintCommands;
class SplitterShares;
class EditDocument;
class DocumentTabBar;
class QAction;
class QColorDialog;
class QDockWidget;
class MenuTree;
class NotificationCheck;
class UpdateCheck;
class QFileIconProvider;
class QLabel;
class QMenu;
class QMouseEvent;
class QSplitter;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class RecentLists;
class EditorLinkStore_Main;
class ExternalPrograms;
class ShellPanels;
class SpellCommands;
class QTreeView;
class QWidget;
class ProgramFileDialog;
class QsciScintilla;
class TDragDropForm;
class TEditorOptionsForm;
class TFileEncodingDlg;
class TidyProfileMenus;
class fileinfoclass;
class InserterBars;
class ticlass;
class fileinfoextraclass;
class msginfoclass;
class QAbstractItemView;
class QModelIndex;
class StatusLineRelease;
class StringArrayStoreW;
class tabinfoclass;
class TemplatesMenu;
class ValidateDropDown;
class ViewState;
class ViewToggles;
class WelcomeDialog;

class TZorpQEForm : public QMainWindow, public MainWindowServices {
public:
    // Shown and bound to the engine; hidden (and untold to the engine) when
    // loading the engine failed: the first idle pass then closes it.
    TZorpQEForm();
    ~TZorpQEForm() override;

    // MainWindowServices (zorpqeform_services.cpp).
    int ShowMessageDialog(const char16_t* text, const char16_t* caption, int flags, const char16_t* instruction,
                          JkTDInfo* info) override;
    int ShowStatusText(const char16_t* text, int flags) override;
    QWidget* widget() override { return this; }
    int32_t& engineDialogCount() override { return modalDialogCount; }
    QsciScintilla* editView(int index) override;
    QsciScintilla* activeEditView() override { return currentEditView; }
    void WebDocumentLoaded(fileinfoextraclass* request) override;
    void ShowNoMessagesNotice(int flags) override;
    // The document of the current pane's current tab, or null (zorpqeform_tabs.cpp).
    fileinfoclass* getCurrentFileInfo() override;
    QTreeWidget* openedList() override { return OpenedListView; }
    bool isOpenedListVisible() override;
    ResultViewSet* resultViews() override { return &resultViewSet; }
    int activeResultsPage() override;
    bool isResultsPageVisible(int page) override;
    void setResultsTabImage(int page, int image) override;
    bool isStructurePanelVisible() override;
    int AddNewFileTab(AddNewFileTabParmClass* parm) override;
    void validateCurrentDocument() override { ToolsValidateClick(); }
    ProgramFileDialog* sharedFileDialog(bool save) override { return save ? SaveDialog : openDialog; }
    int openWebDocument(fileinfoextraclass* request, const char16_t* bodyFileName, int flags) override
    {
        return OpenWebDocument(request, bodyFileName, flags);
    }
    bool optionsOfflineModeClick() override;
    void optionsPopup() override;
    void optionsHTMLConfigurationEditorClick() override;
    void showEngineOptions(int page) override;
    void viewDocumentAttached() override;
    // The lower folders' selections: the line pointer is not used.
    int selectTab(QTabBar* tabRow, fileinfoclass* document, int* line, int flags) override;
    int selectTabWithIndex(QTabBar* tabRow, int index, int flags) override;
    bool setTabChangeHandling(bool on) override;
    bool setTabSelectionEnabled(bool on) override;
    // The main page showing the editor panes, and the switch back to the one
    // used last (zorpqeform_browser.cpp).
    int activeMainPage() override;
    void showRememberedEditorPage() override;

    // One pass of the application's idle work; run whenever the event loop is
    // about to wait.
    void ApplicationEvents1Idle();
    void FinishStartup();
    void LoadConfigurationOnIdle();
    void LoadSystemImageList();
    void Timer1Timer();
    void FileExitClick();

    // The command structure (MenuTree, from the menu table), the view state
    // (ViewState: UpdateViewState, RebuildMenus and the parts they apply),
    // the view toggles, the Validate drop-down and the New from Template
    // submenu; the window forwards to them (zorpqeform_view.cpp) and runs the
    // menus' opening handlers (zorpqeform_menupopups.cpp).
    std::unique_ptr<MenuTree> menuTree;
    std::unique_ptr<ViewState> viewState;
    std::unique_ptr<ViewToggles> viewToggles;
    std::unique_ptr<ValidateDropDown> validateDropDown;
    std::unique_ptr<TemplatesMenu> templatesMenu;
    // The Options menu's engine commands and beginner mode
    // (engineoptioncommands.h), the welcome dialog (welcomedialog.h) and the
    // dynamic help (dynamichelp.h).
    std::unique_ptr<EngineOptionCommands> engineOptionCommands;
    std::unique_ptr<WelcomeDialog> welcomeDialog;
    std::unique_ptr<DynamicHelp> dynamicHelp;
    // The recent files and folders with their menus (recentlists.h).
    std::unique_ptr<RecentLists> recentLists;
    // The desktop's viewer and the external editors (externalprograms.h).
    std::unique_ptr<ExternalPrograms> externalPrograms;
    void AddToRecentFiles(const char16_t* path, int codePage, bool preamble);
    // Flags: ViewUpdate (viewstate.h). 2 closing, 1 minimized, else 0.
    int UpdateViewState(int flags);
    // Bits: Rebuild (viewstate.h). 2 closing, else 0.
    int RebuildMenus(unsigned bits);
    // show 1, 0 or -1 (as it is); flag 0x1 acts without a change. 0.
    int ShowResultsPanel(int show, int flags);
    void UpdateStructurePanel();
    void UpdateOpenDocumentsPanel();
    void UpdateBrowserPanel(int flags);
    void UpdateLineHighlighting();
    bool lineHighlightingActive() const;
    void UpdateViewButtons();
    void StoreWindowPlacement();
    // An editor pane's view got the focus: it becomes the current one.
    void LMDEditEnter(QsciScintilla* view);
    // A view toggle (viewtoggles.cpp) or a results page's tab toggle.
    void ViewToggleClick(QAction* item);
    void ViewResultsPagesClick(QAction* item);
    void ViewRefreshMainWindowClick();
    void OpenedAutoSizeClick();
    void OpenedCopyPathClick();
    void ResultsPopupHideResultsWindowClick();
    // The results pages' close button: the results window hides.
    void ResultsPageControlClose();
    void FileNewFromTemplatePopup();
    void ValidateBigBtnPopup();
    void ValidateMenuOptionClick();
    void MainViewSubmenuPopup();
    void ViewEditorSubmenuPopup();
    void ViewToolbarsPopup();
    void ViewWindowsPopup();
    void ViewMenusPopup();
    void DragAndDropMenuPopup();
    void OptionsLoggingPopup();
    void Edit1Popup();
    void EditorPopupMenuPopup();
    void GenericEditViewPopupPopup();
    QDockWidget* Shell1DockablePanelSPX = nullptr;
    QDockWidget* Shell2DockablePanelSPX = nullptr;
    // The two file-browser panels' contents (shellpanels.h). Flag 0x1: panel
    // 1's folder tree, null until made; else null.
    std::unique_ptr<ShellPanels> shellPanels;
    QTreeView* getShellTree(int flags);
    QDockWidget* WebBrowserPanelSPX = nullptr;
    // The integrated browser (browserpanel.h) and where its panel lives
    // (browserplacement.h); the window forwards to them (zorpqeform_browser.cpp).
    std::unique_ptr<BrowserPanel> browserPanel;
    std::unique_ptr<BrowserPlacement> browserPlacement;
    void ViewWebBrowserClick();
    bool IsBrowserShowing() const;
    // A Links page item: its address is browsed in the integrated browser.
    void BrowseLinkItemClick(QAction* item);
    // After a selection or a save: the current document previewed again when
    // the browser previews and shows, and it is not the one shown.
    void refreshPreviewOf(fileinfoclass* document);
    bool isConstructed() const { return constructed; }

    // The insertion engine's window side, the Tags menu and Repeat Last
    // (zorpqeform_tags.cpp). Insertions act on the focused edit view only.
    QsciScintilla* GetActiveEditView();
    // Mode 1: the current document declares XHTML; other modes false.
    bool IsCurrentDocumentXhtml(int mode);
    // Flags: InsertFlag (editortools/insertionengine.h). A read-only document
    // is refused with the error box.
    void InsertText(const char16_t* start, const char16_t* end, int flags, const ticlass* item);
    void InsertTagPair(QObject* sender, const char16_t* start, int flags, const char16_t* end);
    // False for no sender and for the editor panes' views (typing is never repeated).
    bool IsRepeatableSender(const QObject* sender) const;
    // The F4 tip, once per run.
    void ShowRepeatTip();
    // A Tags menu item: the handler named after it ("TagsBold": "TagsBoldClick").
    void TagHandlerClick(QAction* item);
    void runTagHandler(const char* handlerName, QObject* sender);
    void TagsRepeatLastClick();
    void TagsColorClick(QAction* item);
    void TagsInsertTimeDateSubmenuPopup();
    // The date and time items, by name.
    void TagsDateTimeClick(QAction* item);
    void TagsDateTimeSetFormatClick();
    // Remembers a repeatable sender, with the F4 tip when it repeats itself.
    void rememberForRepeat(QObject* sender, int32_t kind);
    // A remembered inserter item is forgotten (its toolbar goes).
    void forgetInserterItemForRepeat();
    // The inserter toolbars (inserterbars.h) and their commands
    // (zorpqeform_inserters.cpp). Flags: InserterBars.
    std::unique_ptr<InserterBars> inserterBars;
    void updateAllInserters(int flags);
    void InserterItemClick(QAction* item);
    int InserterCommand(int32_t id, int flags);
    // View > Toolbars > Inserters: one inserter's item, All, None, the check marks.
    void ViewInserterClick(QAction* item);
    void ViewInsertersAllClick();
    void ViewInsertersNoneClick();
    void ViewInsertersPopup();
    // Options > Inserters > an inserter > Edit or Reload Configuration.
    void OptionsInserterEditClick(QAction* item);
    void OptionsInserterReloadClick(QAction* item);
    // Kinds of Repeat Last.
    static constexpr int32_t RepeatInserterItem = 0;
    static constexpr int32_t RepeatMenuItem = 1;
    int32_t repeatLastKind = 0;
    // Never dangling: an item destroyed with its toolbar reads as none.
    QPointer<QObject> repeatLastSender;
    // The element name last entered for Enclose Lines in a Custom Element;
    // undefined at start, not saved.
    VariableStore lastCustomElement;
    QColorDialog* colorDialog = nullptr;

    // Find, Replace, Find/Replace Next and Replace in All Open Documents
    // (zorpqeform_search.cpp) on the focused edit view; the options, each
    // view's search and the last summary are EditorSearch's.
    std::unique_ptr<EditorSearch> editorSearch;
    void SearchFindClick();
    void SearchFindAgainClick();
    void SearchReplaceClick();
    void SearchReplaceAllOpenClick();
    void SearchDisplayContinueMessageClick();
    void SearchExcludeWBSourceClick();
    void SearchReplaceIInAllOptionsPopup();
    void ViewLastReplaceAllOpenResultsClick();
    // Code 1 shows the view's search text as not found; → 0.
    int ShowSearchNotFound(QsciScintilla* view, int code);
    // The view's search arguments and state go to the other editor pane
    // (LMDEdit2 for LMDEdit1, else LMDEdit1) when they differ there.
    void SyncSearchArguments(QsciScintilla* view);

    // Saving, the saved state, the path commands (zorpqeform_files.cpp).
    // Flags of SaveFileTab.
    static constexpr int SaveAs = 0x1;             // always ask for a name
    static constexpr int SaveIfChanged = 0x2;      // skip an unmodified document with a file
    static constexpr int SaveNoDiskCheck = 0x4;    // no question about a change on disk
    static constexpr int SaveSkipReadOnly = 0x8;
    static constexpr int SaveCopyBackup = 0x10;    // ask for a name and write a copy
    static constexpr int SaveCopyNow = 0x20;       // write the copy to the copy path set
    static constexpr int SaveWithEncoding = 0x40;  // the file-encoding dialog asks
    static constexpr int SaveInner = 0x80;         // the write of a Save As
    // 0 saved or skipped; 1 cancelled; -1 no document; -5 shutting down; -6 the
    // save failed (reported); -7 the document is not open.
    int SaveFileTab(fileinfoclass* document, const char16_t* folder, int flags);
    void CopyPathToClipboard(fileinfoclass* document);
    void OpenFileLocation(fileinfoclass* document);
    // The encoding dialog, made on first use and centred on the window after.
    TFileEncodingDlg* prepareFileEncodingDialog();

    // Documents from the web (zorpqeform_web.cpp).
    // The Open from the Web dialog, then the fetch of what it describes.
    void FileOpenFromTheWebClick();
    // Flag of OpenWebDocument: fetch a copy of the request; the caller keeps
    // its record. Without it the window takes the record over.
    static constexpr int OpenWebCopy = 0x2;
    // Fetches the request into the temporary folder's body file of that name
    // and opens what came back as an untitled document. 0 started; -1 no
    // request; -2 the fetch did not start (it said why; the record is gone).
    int OpenWebDocument(fileinfoextraclass* request, const char16_t* bodyFileName, int flags);
    QAction* FileOpenFromTheWeb = nullptr;
    // The file named by the selection (its first line), resolved against the
    // current document's folder (zorpqeform_openlink.cpp).
    void EditorPopupOpenFileClick();
    // A Links page item whose data is the link's record: a local file opens;
    // any other address is fetched, with the page's credentials only for a
    // link under the page's address.
    void OpenLinkItemClick(QAction* item);
    static std::unique_ptr<fileinfoextraclass> linkRequest(const EditorLinkStore_Main& link, const StrStoreW& address);

    // The five-minute timer (zorpqeform_fiveminute.cpp), started when
    // start-up finishes: the recent lists, the documents to reopen and the
    // scratch pads are written; the twelfth tick queues the automatic update
    // check when it is due, wanted, allowed and the start was not quiet.
    QTimer* FiveMinuteTimer = nullptr;
    int fiveMinuteTickCount = 0;   // never reset: the check is queued at most once
    void FiveMinuteTimerTimer();
    // False while the Open from the Web dialog shows.
    bool CanStartUpdateCheck();

    // Help, web links, the About box, the update and notification checks and
    // the program information (zorpqeform_help.cpp, updatecheck.h,
    // notificationcheck.h, helplinks.h).
    std::unique_ptr<UpdateCheck> updateCheck;
    std::unique_ptr<NotificationCheck> notificationCheck;
    // The run-time menu-bar items of the first idle pass.
    QAction* GiveFeedbackItem = nullptr;
    QAction* AskQuestionItem = nullptr;
    // A Help or Links item: its help page or web address (helplinks.h).
    void HelpLinkClick(QAction* item);
    void AskQuestionItemClick();
    void GiveFeedbackItemClick();
    void HelpAboutZorpClick(QObject* sender);
    void HelpCheckVersionClick(QObject* sender);
    void CheckForUpdates(QObject* sender, unsigned flags) override;
    bool about() override;
    void CopyProgramInfoToClipboardClick();
    // Idle pass 10: the notification check when due, the update-due test and
    // the first run's welcome.
    void StartNotificationCheck();
    // Flag 2 does nothing; otherwise the caption and the view state follow. → 1.
    int RefreshCaptionAndView(int flags);

    // Opening with the Open dialog (zorpqeform_openfiles.cpp).
    // Flags of OpenFiles.
    static constexpr int OpenWithEncoding = 0x1;
    static constexpr int OpenFromRecentList = 0x4;
    // The dialog starts at the file name when one is given, else at the folder.
    void OpenFiles(QObject* sender, const char16_t* folder, const char16_t* fileName, int encoding, int flags);
    // The folder an open or save dialog starts in: the stored one; without
    // it the current document's folder, else the home folder.
    StrStoreW dialogStartFolder(const StrStoreW& stored);

    // Saving by tab (zorpqeform_saveall.cpp).
    // Row null: the current pane; a negative index: its current tab.
    int SaveTabAtIndex(QTabBar* tabRow, int index, const char16_t* folder, int flags);
    // Unchanged and read-only documents are skipped. 0 done, 1 cancelled, -3
    // a save failed, -4 shutting down, else a reported error.
    int SaveAllTabFiles(QTabBar* tabRow);
    // 0 done, 1 cancelled, -1 a save failed, -3 shutting down, -2 no tab records.
    int SaveALLFiles();

    // Closing documents (zorpqeform_close.cpp).
    // Flags of CloseFileTab.
    static constexpr int CloseOffersCancel = 0x1;
    static constexpr int CloseDiscard = 0x2;          // never ask; changes are lost
    static constexpr int CloseNoNotice = 0x4;
    static constexpr int CloseOneOfSeveral = 0x10;    // no new selection afterwards
    static constexpr int CloseSelectOption68 = 0x20;
    static constexpr int CloseNoTabUpdate = 0x40;     // no placeholder afterwards
    static constexpr int CloseQuiet = 0x1000;
    static constexpr int CloseNoFocus = 0x2000;
    static constexpr int CloseSaveUnasked = 0x4000;   // as if "&Save" had been answered
    static constexpr int CloseOffersSaveAll = 0x8000;
    static constexpr int CloseAskOnly = 0x10000;      // ask and save; the document stays open
    // 0 closed; 1 cancelled; 2 shutting down; 3 closed after "Save &All"; -3
    // the save failed; -1 no row, -2 no document, -7 no tab (reported).
    int CloseFileTab(QTabBar* tabRow, fileinfoclass* document, int flags);
    // Row null: the current pane; a negative index: the row's current tab.
    int CloseTabAtIndex(QTabBar* tabRow, int index, int flags);
    // Flags of CloseAllTabFiles and CloseALLFiles.
    static constexpr int CloseAllNoTabUpdate = 0x1;
    static constexpr int CloseAllDiscard = 0x2;       // CloseALLFiles: close without asking
    static constexpr int CloseAllWithoutAsking = 0x4; // CloseAllTabFiles: close without asking
    static constexpr int CloseAllKeepTabs = 0x8;      // CloseALLFiles: no placeholder afterwards
    static constexpr int CloseAllAskOnly = 0x10;      // ask and save only
    // 0 all closed, 1 cancelled, 2 shutting down, -3 a close failed, else a reported error.
    int CloseAllTabFiles(QTabBar* tabRow, int flags);
    // 0 done, 1 cancelled or failed, 2 shutting down, -1 no tab records.
    int CloseALLFiles(int flags);
    // 0, -3 no tab record, -2 the captions failed.
    int UpdateTab(QTabBar* tabRow, fileinfoclass* document);
    void FileCloseClick();
    void FileNewClick();
    void FileOpenClick();
    void FileSaveClick();
    void MainFileSubmenuPopup();
    void FileCloseCompleteClick();
    void OpenedCloseClick();
    void OpenedSaveClick();
    // The middle button closes the tab under the mouse.
    void tabRowMouseDown(QTabBar* tabRow, QMouseEvent* event);

    // Reloading and the check for changes on disk (zorpqeform_reload.cpp).
    // Flags of ReloadDocument.
    static constexpr int ReloadOffersCancel = 0x1;
    static constexpr int ReloadInBackground = 0x8;   // a revalidation shows no results
    // 0 reloaded; 1 no document; 2 cannot be reloaded; 3 "Do&n't Reload";
    // 4 cancelled; 5 the browser refreshes its source; 6 the reload failed (reported).
    static constexpr int ReloadFailed = 6;
    int ReloadDocument(fileinfoclass* document, int flags);
    // Flags of ReloadAllDocuments.
    static constexpr int ReloadAllOnlyChanged = 0x1;
    static constexpr int ReloadAllCountOneMore = 0x2;
    static constexpr int ReloadAllAsking = 0x4;      // with OnlyChanged: ask for each document
    static constexpr int ReloadAllKeepSelection = 0x8;
    void ReloadAllDocuments(int flags);
    // Flags of CheckForFileTimeChange.
    static constexpr int FileCheckTestOnly = 0x1;         // 1 when changed, nothing asked
    static constexpr int FileCheckInPass = 0x2;           // offers "Reload &All"
    static constexpr int FileCheckStartsReloadAll = 0x4;  // offers "Reload &All", which reloads all
    static constexpr int FileCheckCancel = 0x10;
    static constexpr int FileCheckNoPrompts = 0x20;       // offers "Reload All (No &Prompts)"
    static constexpr int FileCheckAll = 0x40;             // every document when the option says so
    // Bits of its in/out word.
    static constexpr int FileChoiceReloadAll = 0x1;   // in: reload unasked; out: "Reload &All" chosen
    static constexpr int FileChoiceKeep = 0x2;        // in: neither ask nor reload
    static constexpr int FileChoiceCancelled = 0x4;
    static constexpr int FileChoiceReloaded = 0x8;
    static constexpr int FileChoiceNoPrompts = 0x10;
    // 0 nothing done, reported or kept; 1 changed (test only); 2 reloaded; 3 shutting down.
    int CheckForFileTimeChange(int flags, int* inOut) override;
    uint8_t reloadAllRunning = 0;

    // The open and save dialogs of every file command, and the filter last
    // chosen in them (at first the "Web Files" filter).
    ProgramFileDialog* openDialog = nullptr;
    ProgramFileDialog* SaveDialog = nullptr;
    int fileDialogFilterIndex = 1;
    TFileEncodingDlg* fileEncodingDialog = nullptr;

    // Status line, document fields and caption (zorpqeform_status.cpp).
    // Flags of UpdateDocumentStatus.
    static constexpr int DocumentShowChanged = 0x1;
    static constexpr int DocumentShowUnchanged = 0x2;
    static constexpr int DocumentShowState = 0x4;      // from the not-modified and read-only arguments
    static constexpr int DocumentInsertMode = 0x8;
    static constexpr int DocumentCaret = 0x10;
    static constexpr int DocumentShowReadOnly = 0x20;
    static constexpr int DocumentCurrentState = 0x40;
    static constexpr int DocumentClearState = 0x80;
    // Changes given to LMDEditStatusChanged and DocumentStateChanged.
    static constexpr int EditCaretMoved = 0x1;
    static constexpr int EditInsertModeChanged = 0x8;
    static constexpr int EditModifiedChanged = 0x80;
    void SetStatusLineText(const char16_t* text, int flags);
    void SetStatusBarLabel(const char16_t* text);
    // A text that stops being true (a step of the start-up that is done): the
    // status line lets go of it, hold or not, when it still shows it.
    void releaseStatusText(const char16_t* text) override;
    // A hint shows on the status line while the pointer rests on its item; an
    // empty one gives back the text (and colour) that the hint covered, unless
    // something else was written meanwhile.
    void showHint(const char16_t* text);
    // 1 while the program is not ready (start-up unfinished or shutting down), else 0.
    int UpdateDocumentStatus(int flags, bool notModified, bool readOnly);
    void LMDEditStatusChanged(QsciScintilla* view, int changes);
    void DocumentStateChanged(EditDocument* document, int changes);
    void EditorStatusBarLabelClick(QObject* sender);
    // False with the red refusal when the view (or, for another read-only
    // view, the current one that takes its place) cannot be edited; flag 1
    // leaves the focus.
    bool CanEditView(QsciScintilla*& view, int flags);
    // Null when a document is given that is not the row's current one.
    const char16_t* MakeCaptionText(QTabBar* tabRow, fileinfoclass* document);
    void UpdateCaption(QTabBar* tabRow, fileinfoclass* document);
    // The document a row (null: the current pane's) shows, or null.
    fileinfoclass* currentDocumentOfRow(QTabBar* tabRow);
    // The window follows the view's caret and mode and the document's
    // modified state (each document once, when first opened or shown).
    void watchEditView(QsciScintilla* view);
    void watchEditDocument(EditDocument* document);

    // Document tabs and opening (zorpqeform_tabs.cpp, zorpqeform_open.cpp).
    // Flags of selectTab and selectTabWork.
    static constexpr int SelectTestDisk = 0x1;          // the disk check only tells
    static constexpr int SelectStopWhenSelected = 0x2;
    static constexpr int SelectNoPreview = 0x4;
    static constexpr int SelectNoFocus = 0x40;        // the editor page stays, the focus too
    static constexpr int SelectQuiet = 0x1000;        // no status fields
    static constexpr int SelectLeaveRow = 0x2000;
    static constexpr int SelectHideTab = 0x4000;
    static constexpr int SelectEvenWhenRunning = 0x8000;
    // SelectCountAsChange (0x10000): MainWindowServices.
    static constexpr int SelectFirstTabFirst = 0x20000;
    // Tab row null: the current pane. An index past the last tab is the last;
    // a negative one the row's current tab. 6 disabled, 4 no tabs, -5 no row,
    // else selectTab's result.
    int selectTabWithIndex(QTabBar* tabRow, int index, int flags, uint32_t* checkFlags);
    // 5 while another selection runs (unless SelectEvenWhenRunning), else selectTabWork's result.
    int selectTab(QTabBar* tabRow, fileinfoclass* document, int flags, uint32_t* checkFlags);
    // 0 done, 2 already selected (SelectStopWhenSelected), 3 closing, 4 no
    // tabs, 6 disabled; -2 no document, -3 no tab record, -4 no document list, -5 no row.
    int selectTabWork(QTabBar* tabRow, fileinfoclass* document, int flags, uint32_t* checkFlags);
    // Every row without a tab gets a blank placeholder.
    int UpdateTabControls();
    // The open document of exactly that file name, or null; the row receives the current pane's.
    fileinfoclass* FindOpenDocument(const char16_t* name, QTabBar** tabRowOut = nullptr);
    QTabBar* getCurrentTabControl();
    // Null: the current document; raise an Exception when there is none.
    void SetFileSaved(fileinfoclass* document);
    void SetFileChanged(fileinfoclass* document);
    int FirstVisibleTabIndex(QTabBar* tabRow) const;
    int LastVisibleTabIndex(QTabBar* tabRow) const;
    void UpdateFirstLastTabButtons(QTabBar* tabRow);
    void TabControlChange(QTabBar* sender);
    void ViewNextDocumentClick();
    void ViewPreviousDocumentClick();
    void FirstTabBtnClick();
    void LastTabBtnClick();
    void OpenedListViewClick();
    void OpenedListViewColumnClick(int column);
    void OpenedRefreshClick();
    void OpenDocsPopupPopup();
    // Opens the dropped files; folders are skipped.
    void WMDropFiles(const QStringList& names);
    // Writes the documents that have files, in tab order, as the ones to
    // reopen at the next start (unless unchanged); flag 2 keeps the key open.
    int SaveLastOpenFiles(int flags);
    QTabBar* tabRowOfView(const QsciScintilla* view) const;
    QsciScintilla* editViewOfRow(const QTabBar* tabRow) const;
    // The tab record of a row (its document list and row), or null.
    tabinfoclass* tabRecordOfRow(const QTabBar* tabRow) const;

    // Results popup menu, message options and copying messages (zorpqeform_resultspopup*.cpp).
    // Flags of ExportResults.
    static constexpr int ExportMessagesAsText = 0x2;
    static constexpr int ExportAsXml = 0x4;            // with ExportMessagesAsText
    static constexpr int ExportSelectedMessage = 0x8;
    // With ExportLinksText the link export (ExportLinks). Else copies to the
    // clipboard; afterwards the current edit view has the focus, except for
    // the selected message. 0 done, -1 no current document.
    int ExportResults(QObject* sender, int flags);
    void ResultsPopupMenuPopup();
    void ResultsPopupMessageOptionsPopup();
    // Adds the submenu of configuration flag N at the top of Message Options.
    void BuildMessageOptionsMenu(int flagNumber);
    // Flag 1: deletes the separators at the top of the menu. 0.
    int RemoveLeadingSeparators(QMenu* menu, int flags);
    // The items pass themselves: their data holds the flag number, the
    // message ID or the message.
    void DisableFlagItemClick(QAction* item);
    void EnableFlagItemClick(QAction* item);
    void FlagHelpItemClick(QAction* item);
    void ResultsPopupChangeToErrorClick(QAction* item);
    void ResultsPopupDisableMessageUsingIDClick(QAction* item);
    void ResultsPopupDisableMessageUsingExactMatchClick(QAction* item);
    void ResultsPopupQuickHelpClick();
    void ResultsPopupMessageIDOptionsClick();
    void ResultsPopupFlagOptionsClick();
    void ResultsPopupCopyToClipboardClick();
    void ResultsPopupCopyToClipboardInXMLClick();
    void ResultsPopupCopySelectedToClipboardInTextClick();
    QMenu* ResultsPopupMenu = nullptr;
    QMenu* ResultsPopupMessageOptions = nullptr;
    QAction* ResultsPopupMessageOptionsSeparatorItem = nullptr;
    QMenu* ResultsPopupChangeMessageTypeToSubmenu = nullptr;
    QAction* ResultsPopupChangeToError = nullptr;
    QAction* ResultsPopupChangeToWarning = nullptr;
    QAction* ResultsPopupChangeToMessage = nullptr;
    QAction* ResultsPopupChangeToComment = nullptr;
    QAction* ResultsPopupChangeToDefault = nullptr;
    QAction* ResultsPopupDisableMessageUsingID = nullptr;
    QAction* ResultsPopupDisableMessageUsingExactMatch = nullptr;
    QAction* ResultsPopupFlagOptions = nullptr;
    QAction* ResultsPopupMessageIDOptions = nullptr;
    QAction* ResultsPopupQuickHelp = nullptr;
    QAction* ResultsPopupValidateHTML = nullptr;   // shows the Validate drop-down
    QAction* ResultsPopupValidateWithWizard = nullptr;
    QMenu* ResultsPopupCopyToClipboard = nullptr;
    QAction* ResultsPopupCopyToClipboardInText = nullptr;
    QAction* ResultsPopupCopyToClipboardInXML = nullptr;
    QAction* ResultsPopupCopySelectedToClipboardInText = nullptr;
    // Items added while the menus open, removed at the next opening.
    std::vector<QAction*> resultsPopupLinkItems;
    std::vector<QAction*> messageOptionsFlagItems;

    // Link check and the Links page (zorpqeform_linkcheck.cpp, zorpqeform_linkspage*.cpp).
    // Flags of CheckLinks.
    static constexpr int CheckLinksByCommand = 0x1;         // a user's command
    static constexpr int CheckLinksStayOnPage = 0x2;        // no switch to the Links page
    static constexpr int CheckLinksAutomatic = 0x4;
    static constexpr int CheckLinksShowPageFirst = 0x8;     // the Links page before anything else
    static constexpr int CheckLinksIgnoreStopped = 0x10;
    // 0 started or nothing to start, 2 an automatic check held back by the
    // document's stopped flag, 3 an automatic check with nothing to check,
    // -1 shutting down.
    int CheckLinks(QObject* sender, int flags);
    void LinksPlayBtnClick();
    void LinksStopBtnClick();
    void UpdateLinkCheckButtons() override;
    void LinksNetworkOptionsBtnClick();
    void LinksHelpBtnClick();
    void ResultsPopupResetLinkCacheClick();
    void ResultsPopupShowOnlyBadLinksClick();
    void ResultsPopupLinksPopup();
    void ViewLinkInfoPanelClick();
    // A row's selection changed (also when it lost the selection).
    void LinksListViewSelectItem(int row);
    void LinksListViewDblClick();
    void LinksListViewColumnClick(int column);
    // The columns' shown state (width at least 1) read back into the options.
    void SaveLinksColumns();
    void LinksColumnsPopup();
    // A column item of "Show C&olumns" (LinksColumn) flips its option bit.
    void LinksColumnsClick(int column);
    void LinksColumnsAllClick();
    void LinksColumnsDefaultClick();
    // Hidden columns get width 0, shown ones of width 0 their default width.
    void UpdateLinksColumns();
    // Flags of ExportLinks.
    static constexpr int ExportLinksText = 0x1;
    static constexpr int ExportLinksBadOnly = 0x10;
    static constexpr int ExportLinksCsv = 0x20;
    // The current document's links into a new document (ExportResults' link
    // export; the same flags): 0, -1 no current document, -2 opening the new
    // document failed, -3 no new document.
    int ExportLinks(int flags);
    void ResultsPopupExportLinksAllClick();
    void ResultsPopupExportLinksBadClick();
    void ResultsPopupExportLinksCSVAllClick();
    void ResultsPopupCopyLinkToClipboardClick();
    QToolBar* ResultsLinksToolbar = nullptr;
    QAction* LinksPlayBtn = nullptr;
    QAction* LinksStopBtn = nullptr;
    QAction* SpTBXItem5 = nullptr;   // link checking options
    QAction* SpTBXItem6 = nullptr;   // link checker help
    QWidget* LinksPanel = nullptr;   // the link information panel
    QLabel* LinkLabel = nullptr;
    QLabel* AbsoluteLabel = nullptr;
    QMenu* LinkInfoPanelPopupMenu = nullptr;
    QAction* HideLinkInformationPanelMenuItem = nullptr;
    QAction* ViewLinkInfoPanel = nullptr;
    QMenu* ResultsPopupLinks = nullptr;
    QAction* ResultsPopupCheckLinks = nullptr;
    QAction* ResultsPopupStopCheckingLinks = nullptr;
    QAction* ResultsPopupExportLinksAll = nullptr;
    QAction* ResultsPopupExportLinksBad = nullptr;
    QAction* ResultsPopupExportLinksCSVAll = nullptr;
    QAction* ResultsPopupShowOnlyBadLinks = nullptr;
    QMenu* LinksColumns = nullptr;
    QAction* LinksColumnsOrder = nullptr;
    QAction* LinksColumnsLink = nullptr;
    QAction* LinksColumnsAbsoluteURL = nullptr;
    QAction* LinksColumnsType = nullptr;
    QAction* LinksColumnsBytes = nullptr;
    QAction* LinksColumnsContentType = nullptr;
    QAction* LinksColumnsComment = nullptr;
    QAction* LinksColumnsAll = nullptr;
    QAction* LinksColumnsDefault = nullptr;
    QAction* ResultsPopupResetLinkCache = nullptr;
    QAction* ResultsPopupNetworkOptions = nullptr;
    // The link text last searched from the Links page in pane 1 and pane 2,
    // and the one of the pane whose view is current.
    StrStoreW linkSearchText1;
    StrStoreW linkSearchText2;
    StrStoreW* currentLinkSearchText = nullptr;

    // Results window: the pages, the jump from a message to its line, Next
    // and Previous Message, the tabs, the Scratch page, the structure views'
    // jump to the source, the Message Window and the options
    // (zorpqeform_results.cpp, zorpqeform_resultspages.cpp).
    // Flags of SelectMessage: the view the message comes from, and how.
    static constexpr int MessageOfGrouped = 0x1;
    static constexpr int MessageOfList = 0x2;
    static constexpr int MessageOfStyles = 0x4;
    static constexpr int MessageDetailsOnly = 0x8;   // the caret stays
    static constexpr int MessageOfSelection = 0x10;  // no message given: the view's selected one
    static constexpr int MessageOfAccessibility = 0x20;
    static constexpr int MessageOfLineList = 0x40;
    // → 0.
    int SelectMessage(msginfoclass* message, int flags);
    int SelectMessage(int flags) override { return SelectMessage(nullptr, flags); }
    // Shows the message and moves the caret to it; the same message is not
    // jumped to again while the jump timer runs.
    void GoToMessageLine(fileinfoclass* document, msginfoclass* message, bool detailsOnly);
    void MessageJumpTimer(QObject* sender);
    // The message of the active page's selection, null when none.
    msginfoclass* getSelectedMessage();
    // Flags of GoToNextMessage.
    static constexpr int NextErrorsOnly = 0x2;         // errors and warnings only
    static constexpr int NextOnMessagePage = 0x4;      // these four first make their page active
    static constexpr int NextOnGroupedPage = 0x8;
    static constexpr int NextOnStylesPage = 0x10;
    static constexpr int NextOnAccessibilityPage = 0x20;
    static constexpr int NextKeepFocus = 0x40;
    // 0 done, 1 validated instead, 2 no messages.
    int GoToNextMessage(int flags) override;
    void ViewNextMessageClick();
    void ViewPreviousMessageClick();
    void ResultsListViewSelectItem(ResultListView* sender, const QModelIndex& item);
    void ResultsTreeViewChange(ResultTreeView* sender, const QModelIndex& node);
    ResultTreeView* messageTreeOfPage(int page) const;
    // Kind 1 a click, 2 a double click.
    void ResultsViewActivate(QAbstractItemView* view, int kind);
    void ResultsListViewEnter();
    void ResultsPageControlChange();
    void ViewNextResultsPageClick();
    void ViewPreviousResultsPageClick();
    void ViewResultsTabsAllClick();
    void ViewWindowsResultsWindowTabsPopup();
    // Every page's tab shown or hidden by its option bit; a page that became
    // hidden while active gives way to the Message page.
    void UpdateResultsTabs();
    void ResultsListRefreshClick();
    void ResultsListClearClick();
    void ResultsListViewColumnClick(int column);
    void TagCountListViewColumnClick(int column);
    void StructureEdit2MouseUp(QsciScintilla* sender, Qt::KeyboardModifiers modifiers);
    void ViewStructureClick();
    void ViewMessageClick();
    bool CanCloseMessageWindow();
    void ResultsPopupOptionsPopup();
    QLabel* LinePanel = nullptr;
    QLabel* TreeViewPanel = nullptr;
    QLabel* AccessibilityPanel = nullptr;
    QLabel* StylesPanel = nullptr;
    QLabel* LinksPanel2 = nullptr;
    QLabel* StructurePanel = nullptr;
    QAction* ViewNextMessage = nullptr;
    QAction* ViewPreviousMessage = nullptr;
    QAction* ViewNextResultsPage = nullptr;
    QAction* ViewPreviousResultsPage = nullptr;
    QAction* ResultsListRefresh = nullptr;
    QAction* ResultsListClear = nullptr;
    QMenu* ResultsPopup = nullptr;
    QMenu* ViewWindowsResultsWindowTabs = nullptr;
    QAction* ViewResultsPagesLine = nullptr;
    QAction* ViewResultsPagesGrouped = nullptr;
    QAction* ViewResultsPagesAccessibility = nullptr;
    QAction* ViewResultsPagesStyles = nullptr;
    QAction* ViewResultsPagesLinks = nullptr;
    QAction* ViewResultsPagesStructure = nullptr;
    QAction* ViewResultsPagesScratch = nullptr;
    QAction* ViewResultsTabsAll = nullptr;
    QAction* ViewStructure = nullptr;
    QAction* ViewMessage = nullptr;
    QMenu* ResultsPopupOptions = nullptr;
    QAction* ResultsPopupOptionsSelectText = nullptr;
    QAction* ResultsPopupOptionsSingleClickFocus = nullptr;
    QAction* ResultsPopupOptionsShowMessageWindow = nullptr;
    QAction* ResultsPopupOptionsMsgWindowShowsAll = nullptr;
    QTimer* messageJumpTimer = nullptr;                 // made at the first jump
    const msginfoclass* messageJumpTag = nullptr;      // the message last jumped to
    bool scratchPageVisited = false;
    // Validation road (zorpqeform_validate.cpp).
    // Flags of ValidateIt.
    static constexpr int ValidateItCurrent = 0x1;     // the current document, its results shown
    static constexpr int ValidateItGiven = 0x2;       // the document given
    static constexpr int ValidateItClear40000 = 0x4;  // the job leaves engine option 2000 bit 0x40000 clear
    static constexpr int ValidateItDirect = 0x8;      // with ValidateItGiven: no results shown, even when current
    static constexpr int ValidateItKeepFocus = 0x40;  // the jump to the first message leaves the focus
    // 0 done (a failed job too: the status line says so), 1 the current
    // document is blank (the user was asked) or missing, -2 shutting down.
    // Raises an Exception for ValidateItGiven without a document.
    int ValidateIt(fileinfoclass* document, int flags, int mode);
    // Fills the results window from the document (null: the current one) and,
    // after a new validation, jumps to its first error or warning (focusFlag
    // 0x40: the focus stays). 0 filled, 1 the results window is hidden, 3
    // shutting down.
    int ShowDocumentResults(fileinfoclass* document, int flags, int focusFlag);
    // The Message Window shows the document's selected message as it stands
    // now, with the messages of its line counted afresh, or nothing; the Line
    // page fills it from the caret's line itself.
    void ShowSelectedMessage(fileinfoclass* document);
    int messageWindowLines = -1;   // the line count of the document it was filled for
    // The current document's counts on the status line (the Links page: its
    // link summary). 0 done, 1 shutting down, 2 no current document.
    int ShowResultsSummary(int value) override;

    // The desktop integration's handlers, which no menu item binds
    // (zorpqeform_shell.cpp): desktop entries added or removed, the browser's
    // source viewer made or restored, each with its questions and reports.
    void OptionsAddAssociationsClick();
    void OptionsRemoveAssociationsClick();
    void SettingsMakeSourceViewerClick();
    void RestoreSourceViewerinInternetExplorer1Click();

    // Validate commands (zorpqeform_validatecommands.cpp).
    void ToolsValidateClick();
    void ToolsValidateAllClick();
    // Flags of ValidateAllDocuments.
    static constexpr int ValidateAllNoSummary = 0x1;
    static constexpr int ValidateAllBulk = 0x2;   // the other documents' jobs are bulk jobs
    void ValidateAllDocuments(int flags);
    // The tip on beginner mode, at the third validation command of the run.
    void ShowBeginnerModeNote();
    // A mode item of the Validate menu: its tag is the mode (-2 link check only).
    void ValidateModeItemClick(QAction* item);
    // Flags of ValidateWithBatchWizard.
    static constexpr int WizardCurrentDocument = 0x1;
    static constexpr int WizardAllDocuments = 0x2;
    void ValidateWithBatchWizard(QObject* sender, int flags);
    void ToolsBatchWizardClick();
    void RevalidateLastDocument1Click();
    // A click on a results page's "validate first" panel.
    void MessagesPanelClick();

    // The engine's tools (zorpqeform_tools.cpp): on the current document,
    // Convert Text File Format on a chosen file, the tools' options and help,
    // the Tools menu's enabling; the Tidy profile menus (tidyprofilemenus.h).
    void ToolsLowercaseClick();
    void ToolsUppercaseClick();
    void ToolsStripClick();
    void ToolsTemplateClick();
    void ToolsQuoteClick();
    // The Pretty Print/Fix items: without the engine's dialog for ToolsTidyNoDialog.
    void ToolsTidyClick(QAction* sender);
    void ToolsConvertClick();
    void ToolsToolsOptionsClick();
    void TidyHelpBtnClick();
    void Tools1Popup();
    std::unique_ptr<TidyProfileMenus> tidyProfileMenus;
    // The drag-and-drop window, made on first use, and the Drag and Drop
    // menu's commands (zorpqeform_dragdrop.cpp). UpdateDragDropWindow shows
    // or hides it as the option says; its place is kept while it is hidden.
    std::unique_ptr<TDragDropForm> DragDropForm;
    void UpdateDragDropWindow();
    void storeDragDropWindowPlace();
    void DragDropViewDragDropWindowClick();
    void HideDragDropWindowClick();
    void DragDropUseToolClick();
    void DragDropUseValidatorClick();
    void DragDropOptionsClick(QAction* sender);
    bool isResultsPlaceholder(const QObject* object) const;

    // Form components.
    QMenu* MainFileSubmenu = nullptr;
    QAction* FileExit = nullptr;
    QAction* FileNew = nullptr;
    QAction* FileOpen = nullptr;
    QAction* FileOpenWithEncoding = nullptr;
    QAction* FileSave = nullptr;
    QAction* FileSaveWithEncoding = nullptr;
    QAction* FileSaveAs = nullptr;
    QAction* FileSaveCopy = nullptr;
    QAction* FileSaveAll = nullptr;
    QAction* FileClose = nullptr;
    QAction* FileCloseAll = nullptr;
    QAction* FileCloseComplete = nullptr;
    QAction* FileReload = nullptr;
    QAction* FileReloadAll = nullptr;
    QAction* FileCopyPathToClipboard = nullptr;
    QAction* FileOpenFileLocation = nullptr;
    QLabel* DocLocationStatusBarLabel = nullptr;
    QLabel* EditorStatusBarInsOvrLabel = nullptr;
    QLabel* DocModifiedStatusBarLabel = nullptr;
    QLabel* StatusTextStatusBarLabel = nullptr;
    QWidget* EditorAndResultsPanel = nullptr;
    QSplitter* EditorResultsSplitter = nullptr;
    QWidget* MainPanel = nullptr;
    QWidget* ResultsPanel = nullptr;
    QTabWidget* ResultsPageControl = nullptr;
    QWidget* MessagesSheet = nullptr;
    QWidget* LineSheet = nullptr;
    QWidget* GroupedSheet = nullptr;
    QWidget* AccessibilitySheet = nullptr;
    QWidget* StylesSheet = nullptr;
    QWidget* LinksSheet = nullptr;
    QWidget* StructureSheet = nullptr;
    QWidget* ScratchSheet = nullptr;
    QLabel* MessagesPanel = nullptr;
    ResultListView* ResultsListView = nullptr;
    ResultListView* ResultsLineListView = nullptr;
    ResultListView* LinksListView = nullptr;
    ResultListView* TagCountListView = nullptr;
    ResultTreeView* ResultsTreeViewNew = nullptr;
    ResultTreeView* AccessibilityTreeView = nullptr;
    ResultTreeView* StyleMessagesTreeView = nullptr;
    QSplitter* StructureSplitter = nullptr;
    QSplitter* ScratchSplitter = nullptr;
    QsciScintilla* LMDStructureEdit = nullptr;
    QsciScintilla* LMDScratchPad1Edit = nullptr;
    QsciScintilla* LMDScratchPad2Edit = nullptr;
    QMainWindow* ResultsDockHost = nullptr;
    QDockWidget* MessagePanelSPX = nullptr;
    QsciScintilla* LMDResultsMessageEdit = nullptr;
    QMainWindow* EditorDockHost = nullptr;
    QDockWidget* OpenDockablePanelSPX = nullptr;
    QTreeWidget* OpenedListView = nullptr;
    QDockWidget* StructureDockablePanelSPX = nullptr;
    QsciScintilla* LMDStructureEdit2 = nullptr;
    QTabWidget* MainPageControl = nullptr;
    QWidget* LMDEditorsSheet = nullptr;
    QSplitter* LMDEditsSplitter = nullptr;
    QWidget* LMDTabControl1 = nullptr;
    QWidget* LMDTabControl2 = nullptr;
    DocumentTabBar* LMDTabBar1 = nullptr;
    DocumentTabBar* LMDTabBar2 = nullptr;
    QsciScintilla* LMDEdit1 = nullptr;
    QsciScintilla* LMDEdit2 = nullptr;
    QTimer* Timer1 = nullptr;
    QToolButton* TabMenuButton1 = nullptr;
    QToolButton* TabMenuButton2 = nullptr;
    QAction* ViewNextDocument = nullptr;
    QAction* ViewPreviousDocument = nullptr;
    QAction* ViewFirstDocument = nullptr;
    QAction* ViewLastDocument = nullptr;
    QAction* FirstTabBtn = nullptr;
    QAction* LastTabBtn = nullptr;
    QMenu* OpenDocsPopup = nullptr;
    QAction* OpenedClose = nullptr;
    QAction* OpenedSave = nullptr;
    QAction* OpenedValidateAll = nullptr;
    QAction* OpenedCopyPath = nullptr;
    QAction* OpenedAutoSize = nullptr;
    QAction* OpenedRefresh = nullptr;
    // Validate commands.
    QMenu* ValidateMenu = nullptr;   // the Validate drop-down
    QAction* ToolsBatchWizard = nullptr;
    QAction* RevalidateLastDocument1 = nullptr;
    int beginnerModeNoteCalls = 0;   // ShowBeginnerModeNote's calls in this run
    bool fullModeNoteShown = false;  // the note on choosing "Full" in beginner mode
    int linksPageVisits = 0;         // visits of the Links page, for its tip at the third

    // Edit documents.
    std::unique_ptr<EditDocument> MasterEditDocument;
    std::unique_ptr<EditDocument> LMDResultsMessageEditDoc;
    std::unique_ptr<EditDocument> LMDScratchPad1EditDoc;
    std::unique_ptr<EditDocument> LMDScratchPad2EditDoc;
    std::unique_ptr<EditDocument> structureDocument;

    QsciScintilla* currentEditView = nullptr;
    StrStoreW hintText;
    // What a hint covers and what a hold keeps back (made with the status bar).
    StatusLineRelease* statusRelease = nullptr;
    bool writingHint = false;
    StrStoreW captionText;
    int64_t lastWeightyNoticeTick = 0;
    unsigned statusBarTag = 0;   // the state field 4 shows
    uint8_t focusEditorOnSelect = 1;
    uint8_t tabSelectionEnabled = 1;
    bool tabChangeHandling = true;   // the rows' change events select
    unsigned tabChangeFlags = 0;   // 0x1 while a tab change moves the focus
    // The web request the next opening with TakeWebRequest takes over.
    std::unique_ptr<fileinfoextraclass> pendingWebRequest;
    // The documents to reopen as last written.
    std::unique_ptr<StringArrayStoreW> lastSavedOpenFiles;
    int32_t modalDialogCount = 0;
    SpellChecker AddictSpell;
    std::unique_ptr<QFileIconProvider> SystemImageList;
    // The results window's views as the documents fill them.
    ResultViewSet resultViewSet;

    // Counts the staged start-up's idle passes up to 50.
    int idleTickCount = 0;
    // The last pass asked for another one at once: commands still wait.
    bool idleRearmed = false;

    // Docking, dividers and the saved layout (docklayout.h, splittershares.h,
    // interfacelayout.cpp); printing, editing commands, bookmarks, folding,
    // Go to Line and the colours of message lines (printcommands.h,
    // editcommands.h, bookmarkcommands.h, foldcommands.cpp,
    // gotolinecommand.cpp, linecolours.h).
    std::unique_ptr<DockLayout> dockLayout;
    std::unique_ptr<SplitterShares> splitterShares;
    std::unique_ptr<PrintCommands> printCommands;
    std::unique_ptr<EditCommands> editCommands;
    std::unique_ptr<BookmarkCommands> bookmarkCommands;
    std::unique_ptr<LineColours> lineColours;
    // The spell-check commands and the panes' live spelling (spellcommands.h).
    std::unique_ptr<SpellCommands> spellCommands;
    // Flag of LoadInterfaceLayout and SaveInterfaceLayout: the docks stay unlocked.
    static constexpr int LayoutKeepUnlocked = 0x1;
    // The form of the saved layout's values; a layout written in another form is not read.
    static constexpr int InterfaceLayoutVersion = 1;
    // 0 done; 1 nothing stored (or stored by another version): the layout stays; 2 closing.
    int LoadInterfaceLayout(int flags);
    // 0 written, -1 the key could not be opened.
    int SaveInterfaceLayout(int flags);
    void AllowDragClick();
    void DisallowDragClick();
    // Folding on the current edit view (foldcommands.cpp).
    void EditFoldFoldAllTopFoldsClick();
    void EditFoldUnfoldAllTopFoldsClick();
    void EditFoldFoldAllClick();
    void EditFoldUnfoldAllClick();
    void EditFoldFoldCurrentTopClick();
    // The four "Here" items, told apart by the item.
    void EditFoldFoldTopsHereClick(QAction* item);
    // Go to Line/Char on the current edit view (gotolinecommand.cpp).
    void EditGoToLineClick();
    void OptionsSyntaxHighlightingClick();
    // Options > Editor Options (zorpqeform_editoroptions.cpp): the dialog is
    // made at the first use and kept for the run; flag 1 opens its File Types
    // page. After OK the settings are saved and applied to the views.
    void OptionsEditorOptionsClick();
    void ShowEditorOptions(QObject* sender, int flags) override;
    QPointer<TEditorOptionsForm> EditorOptionsForm;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The docks' and toolbars' context menu: the View menu's Editor, Menus, Windows and Toolbars.
    QMenu* createPopupMenu() override;

private:
    void buildMenus();
    void runDocumentTool(int32_t kind);
    void buildHelpCommands();
    void addHelpMenuBarItems();
    void placeToolBarsAndPanels();
    void attachContextMenus();
    // Validation road.
    int validateCurrent(int flags, int mode);
    int roadJobFlags(int flags);
    void showResultsPanelsCaption(int flags);
    void buildStatusBar();
    void buildResultsWindow();
    // Results popup menu.
    void buildResultsPopupMenu();
    void addResultsPopupLinkItems(const void* link);
    void copyResultsOnCtrlC(QWidget* view);
    void buildResultsCommands();
    bool MessagePanelSPXCloseQuery();
    // The results window's part of the window's event filter; true when consumed.
    bool resultsWindowEvent(QObject* watched, QEvent* event);
    void stepResultsPage(int step);
    void buildEditorArea();
    void buildPanels();
    void configureSpellChecker();
    // Link check and the Links page.
    void buildLinksPage();
    void showLinksPage();
    // The idle pass's part: the buttons, and the automatic check when the option is on.
    void checkLinksOnIdle();
    void enableCommands();
    void warnOfLongLines();
    void ApplicationHint(const QString& text);
    void ApplicationActivate();
    // The mouse's X buttons by the focus: back goes to the next message (with
    // Ctrl the previous document), forward the other way. True when acted on.
public:
    bool routeMouseButton(Qt::MouseButton button, bool control);
    void triggerAction(const char16_t* name);

private:
    void FormShow();
    bool isShuttingDown() const;
    int documentIndex(const fileinfoclass* document) const;
    bool confirmOverwriteChangesOnDisk(fileinfoclass* document);
    int writeCopy(fileinfoclass* document, int codePage, bool preamble);
    int savePlain(fileinfoclass* document);
    int saveUnderNewName(fileinfoclass* document, const char16_t* folder, int flags, TFileEncodingDlg* encodingDialog);
    int saveAs(fileinfoclass* document, const StrStoreW& name);
    int checkDocumentOnDisk(fileinfoclass* document, int flags, int* inOut);
    int handleFileTimeChange(fileinfoclass* document, int status, int flags, int* inOut);
    // Tabs and opening.
    struct ScopedCount {
        int& count;
        explicit ScopedCount(int& counter) : count(counter) { ++count; }
        ~ScopedCount() { --count; }
    };
    struct PendingDownload {
        std::unique_ptr<fileinfoextraclass> request;
        std::unique_ptr<AddNewFileTabParmClass> parameters;
    };
    void buildTabRows();
    void fillTabMenu(QTabBar* tabRow, QMenu* menu);
    void showEditorPage();
    void tabMoved(QTabBar* tabRow, int from, int to);
    int startDownload(AddNewFileTabParmClass* parm, const char16_t* name, std::unique_ptr<fileinfoextraclass> given);
    // The temporary folder's file of that name, or a numbered one while a
    // running download writes to it.
    StrStoreW bodyFileFor(const char16_t* name) const;
    // 0 go on (flags may gain WebDocument), 1 declined, 3 handed to the batch wizard.
    int askFileType(const char16_t* name, uint32_t& flags);
    // The load loop: 0 loaded and added, 5 cancel all, -6 given up.
    int loadNamedDocument(std::unique_ptr<fileinfoclass>& document, const char16_t* name, uint32_t flags);
    void reopenLastOpenFiles();

    // Running downloads the window started, with their completion records;
    // each is released when its fetch hands it over.
    std::vector<PendingDownload> pendingDownloads;
    int runningSelections = 0;
    int programTabChanges = 0;   // tab rows changed by the window itself, not by the user

    bool idleRunning = false;
    bool constructed = false;
};

// The main window, or null.
inline TZorpQEForm* ZorpQEForm = nullptr;
