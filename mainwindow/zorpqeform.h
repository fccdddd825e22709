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
class QsciScintilla;
class fileinfoclass;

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

    // One pass of the application's idle work; run whenever the event loop is
    // about to wait.
    void ApplicationEvents1Idle();
    void FinishStartup();
    void LoadConfigurationOnIdle();
    void LoadSystemImageList();
    void Timer1Timer();
    void FileExitClick();
    // The document shown in the current editor view, or null.
    fileinfoclass* getCurrentFileInfo() const;

    // Form components.
    QMenu* MainFileSubmenu;
    QAction* FileExit;
    QLabel* DocLocationStatusBarLabel;
    QLabel* EditorStatusBarInsOvrLabel;
    QLabel* DocModifiedStatusBarLabel;
    QLabel* StatusTextStatusBarLabel;
    QWidget* EditorAndResultsPanel;
    QSplitter* EditorResultsSplitter;
    QWidget* MainPanel;
    QWidget* ResultsPanel;
    QTabWidget* ResultsPageControl;
    QWidget* MessagesSheet;
    QWidget* LineSheet;
    QWidget* GroupedSheet;
    QWidget* AccessibilitySheet;
    QWidget* StylesSheet;
    QWidget* LinksSheet;
    QWidget* StructureSheet;
    QWidget* ScratchSheet;
    QStackedWidget* MessagesStack;
    QWidget* MessagesPanel;
    QTreeWidget* ResultsListView;
    QTreeWidget* ResultsLineListView;
    QTreeWidget* LinksListView;
    QTreeWidget* TagCountListView;
    QTreeWidget* ResultsTreeViewNew;
    QTreeWidget* AccessibilityTreeView;
    QTreeWidget* StyleMessagesTreeView;
    QSplitter* StructureSplitter;
    QSplitter* ScratchSplitter;
    QsciScintilla* LMDStructureEdit;
    QsciScintilla* LMDScratchPad1Edit;
    QsciScintilla* LMDScratchPad2Edit;
    QMainWindow* ResultsDockHost;
    QDockWidget* MessagePanelSPX;
    QsciScintilla* LMDResultsMessageEdit;
    QMainWindow* EditorDockHost;
    QDockWidget* OpenDockablePanelSPX;
    QTreeWidget* OpenedListView;
    QDockWidget* StructureDockablePanelSPX;
    QsciScintilla* LMDStructureEdit2;
    QTabWidget* MainPageControl;
    QWidget* LMDEditorsSheet;
    QSplitter* LMDEditsSplitter;
    QWidget* LMDTabControl1;
    QWidget* LMDTabControl2;
    QTabBar* LMDTabBar1;
    QTabBar* LMDTabBar2;
    QsciScintilla* LMDEdit1;
    QsciScintilla* LMDEdit2;
    QTimer* Timer1;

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
    // Counts idle passes for the housekeeping done on one pass in a hundred.
    int housekeepingCount = 0;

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
    bool idleRearmed = false;
    bool constructed = false;
};

// The main window, or null.
inline TZorpQEForm* ZorpQEForm = nullptr;
