#pragma once
// TZorpQEForm: the program's one main window. It owns the views the user
// works in (editor panes, results window, panels, status bar) but no
// document: the documents live in the run-time state's list and the options
// in the program object. Start-up is finished in stages on application idle;
// queued commands run there too.

#include "foundation/strstorew.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/spell/spellchecker.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>

class EditDocument;
class QAction;
class QDockWidget;
class QFileIconProvider;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QWidget;
class ProgramFileDialog;
class QsciScintilla;
class TFileEncodingDlg;
class fileinfoclass;
class fileinfoextraclass;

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
    // The document shown in the current editor view, or null.
    fileinfoclass* getCurrentFileInfo() override;

    // One pass of the application's idle work; run whenever the event loop is
    // about to wait.
    void ApplicationEvents1Idle();
    void FinishStartup();
    void LoadConfigurationOnIdle();
    void LoadSystemImageList();
    void Timer1Timer();
    void FileExitClick();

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
    // Null means the current document; with none they raise an Exception.
    void SetFileSaved(fileinfoclass* document);
    void SetFileChanged(fileinfoclass* document);
    // The open document with this file name (compared exactly), or null.
    fileinfoclass* FindOpenDocument(const char16_t* name);
    void CopyPathToClipboard(fileinfoclass* document);
    void OpenFileLocation(fileinfoclass* document);
    // The encoding dialog, made on first use and centred on the window after.
    TFileEncodingDlg* prepareFileEncodingDialog();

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

    // The open and save dialogs of every file command, and the filter last chosen in them.
    ProgramFileDialog* openDialog = nullptr;
    ProgramFileDialog* SaveDialog = nullptr;
    int fileDialogFilterIndex = 1;
    TFileEncodingDlg* fileEncodingDialog = nullptr;

    // Form components.
    QMenu* MainFileSubmenu = nullptr;
    QAction* FileExit = nullptr;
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
    QStackedWidget* MessagesStack = nullptr;
    QWidget* MessagesPanel = nullptr;
    QTreeWidget* ResultsListView = nullptr;
    QTreeWidget* ResultsLineListView = nullptr;
    QTreeWidget* LinksListView = nullptr;
    QTreeWidget* TagCountListView = nullptr;
    QTreeWidget* ResultsTreeViewNew = nullptr;
    QTreeWidget* AccessibilityTreeView = nullptr;
    QTreeWidget* StyleMessagesTreeView = nullptr;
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
    QTabBar* LMDTabBar1 = nullptr;
    QTabBar* LMDTabBar2 = nullptr;
    QsciScintilla* LMDEdit1 = nullptr;
    QsciScintilla* LMDEdit2 = nullptr;
    QTimer* Timer1 = nullptr;

    // Edit documents.
    std::unique_ptr<EditDocument> MasterEditDocument;
    std::unique_ptr<EditDocument> LMDResultsMessageEditDoc;
    std::unique_ptr<EditDocument> LMDScratchPad1EditDoc;
    std::unique_ptr<EditDocument> LMDScratchPad2EditDoc;
    std::unique_ptr<EditDocument> structureDocument;

    QsciScintilla* currentEditView = nullptr;
    StrStoreW hintText;
    int32_t modalDialogCount = 0;
    SpellChecker AddictSpell;
    std::unique_ptr<QFileIconProvider> SystemImageList;

    // Counts the staged start-up's idle passes up to 50.
    int idleTickCount = 0;
    // The last pass asked for another one at once: commands still wait.
    bool idleRearmed = false;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void buildResultsWindow();
    void buildEditorArea();
    void buildPanels();
    void configureSpellChecker();
    void clampSplitRatios();
    void applySplitRatio(QSplitter* splitter);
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
    static bool shiftHeld();
    int documentIndex(const fileinfoclass* document) const;
    bool confirmOverwriteChangesOnDisk(fileinfoclass* document);
    int writeCopy(fileinfoclass* document, int codePage, bool preamble);
    int savePlain(fileinfoclass* document);
    int saveUnderNewName(fileinfoclass* document, const char16_t* folder, int flags, TFileEncodingDlg* encodingDialog);
    int saveAs(fileinfoclass* document, const StrStoreW& name);
    int checkDocumentOnDisk(fileinfoclass* document, int flags, int* inOut);
    int handleFileTimeChange(fileinfoclass* document, int status, int flags, int* inOut);

    bool idleRunning = false;
    bool constructed = false;
};

// The main window, or null.
inline TZorpQEForm* ZorpQEForm = nullptr;
