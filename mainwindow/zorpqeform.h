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
#include "mainwindow/mainwindowservices.h"
#include "platform/spell/spellchecker.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>

class EditDocument;
class DocumentTabBar;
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
class QsciScintilla;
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
    QTreeWidget* openedList() override { return OpenedListView; }
    bool isOpenedListVisible() override;
    ResultViewSet* resultViews() override { return &resultViewSet; }
    int activeResultsPage() override;
    bool isResultsPageVisible(int page) override;
    void setResultsTabImage(int page, int image) override;
    bool isStructurePanelVisible() override;
    void ShowTip(const char16_t* text, uint32_t bit) override;

    // One pass of the application's idle work; run whenever the event loop is
    // about to wait.
    void ApplicationEvents1Idle();
    void FinishStartup();
    void LoadConfigurationOnIdle();
    void LoadSystemImageList();
    void Timer1Timer();
    void FileExitClick();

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
    // The window follows the view's caret and mode and the document's modified state.
    void watchEditView(QsciScintilla* view);
    void watchEditDocument(EditDocument* document);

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

    // Edit documents.
    std::unique_ptr<EditDocument> MasterEditDocument;
    std::unique_ptr<EditDocument> LMDResultsMessageEditDoc;
    std::unique_ptr<EditDocument> LMDScratchPad1EditDoc;
    std::unique_ptr<EditDocument> LMDScratchPad2EditDoc;
    std::unique_ptr<EditDocument> structureDocument;

    QsciScintilla* currentEditView = nullptr;
    StrStoreW hintText;
    StrStoreW captionText;
    int64_t lastWeightyNoticeTick = 0;
    unsigned statusBarTag = 0;   // the state field 4 shows
    int32_t modalDialogCount = 0;
    SpellChecker AddictSpell;
    std::unique_ptr<QFileIconProvider> SystemImageList;
    // The results window's views as the documents fill them.
    ResultViewSet resultViewSet;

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

    bool idleRunning = false;
    bool constructed = false;
};

// The main window, or null.
inline TZorpQEForm* ZorpQEForm = nullptr;
