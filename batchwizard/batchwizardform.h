#pragma once
// TBatchWizardForm: the batch wizard's own top-level window beside the main
// window. It shows the program's one target list (windowTargetList, which it
// makes and owns, with the model of its view), edits the options stored with
// the list, starts, pauses and stops batch runs and shows their progress, and
// opens and saves target-list files. There is at most one; it lives until
// the program's exit sequence deletes it and is only hidden in between.
//
// The window runs on the user-interface thread only. A run reaches it through
// BatchWizardServices, always on this thread (the run's hand-over): its
// control word is the one thing the run's threads read and write directly.
// The window reads the run (`job`) only while the run has published itself,
// and the run withdraws itself on this thread before it goes.

#include "batchwizard/batchwizardservices.h"
#include "foundation/stringarraystorew.h"
#include "foundation/strstorew.h"

#include <QMainWindow>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <vector>

class BatchProgressView;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QThread;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeView;
class TargetListModel;
class TWizardPropertiesForm;
class TWizOptForm;

class TBatchWizardForm : public QMainWindow, public BatchWizardServices {
public:
    // Bits of state.
    static constexpr int32_t Running = 0x1;
    static constexpr int32_t LastListRestored = 0x4;
    static constexpr int32_t AutoScroll = 0x10;
    static constexpr int32_t NoAddTargetPrompt = 0x20;

    // Codes of setStatusText.
    static constexpr int StatusCount = 0x1;
    static constexpr int StatusProcessing = 0x2;
    static constexpr int StatusComplete = 0x4;
    static constexpr int StatusSaved = 0x8;
    static constexpr int StatusAborting = 0x10;

    // Options of openTargetList.
    static constexpr int OpenAsk = 0x1;
    static constexpr int OpenLast = 0x2;
    static constexpr int OpenPath = 0x4;

    // Hows of applyToSelection.
    static constexpr int SetProcess = 0x1;
    static constexpr int ClearProcess = 0x2;
    static constexpr int SetSubfolders = 0x4;
    static constexpr int ClearSubfolders = 0x8;
    static constexpr int OpenInEditor = 0x10;
    static constexpr int SetNever = 0x20;
    static constexpr int ClearNever = 0x40;
    static constexpr int AnyFileOrUrl = 0x80;
    static constexpr int AnyTarget = 0x100;

    // Hows of adjustColumnWidths.
    static constexpr int ColumnsFit = 0x1;
    static constexpr int ColumnsByOption = 0x2;
    static constexpr int ColumnsRemember = 0x4;
    static constexpr int ColumnsRestore = 0x8;

    // Flags of syncListOptions.
    static constexpr int OptionsNew = 0x1;
    static constexpr int OptionsFromEdits = 0x2;

    // The progress line cap and the timer's interval.
    static constexpr int ProgressTimerMs = 750;

    explicit TBatchWizardForm(QWidget* owner);
    ~TBatchWizardForm() override;

    // BatchWizardServices.
    QWidget* widget() override { return this; }
    QObject* aboutMenuItem() override;
    bool isRunning() override { return (state & Running) != 0; }
    StringArrayStoreW& heldCommands() override { return held; }
    void updateStatusBar(const char16_t* text, int flags) override;
    void showWizard(int flags, bool markAsked, bool minimized) override;
    int openTargetList(QObject* sender, const char16_t* path, int options) override;
    void setTool(int tool) override;
    bool startProcessing() override;
    void stopProcessingUnasked() override;
    void startProcessing(QObject* sender, const std::vector<fileinfoclass*>& documents, int mode) override;
    void openOptions() override { OptionsWizardClick(nullptr); }
    std::atomic<uint32_t>* controlBits() override { return &control; }
    void setRunning(bool running) override;
    void setJob(BatchRun* run) override;
    int startLinkChecker(int options) override;
    void updateProgress(const BatchProgressUpdate& update) override;
    void attachOpenDocumentResults(BatchTargetList& runList) override;
    bool offerTargetProperties(BatchWizTargetClass& target) override;
    void updateMenuState() override;
    int querySaveTargetList() override;
    void hideWizard() override { FileExitClick(); }
    void saveRecentLists() override;
    void storePlacements() override;
    QWidget* progressView() override;
    void deleteWizard() override;

    // A run is active: the run has published itself or the running bit is set.
    bool runActive() const { return job != nullptr || (state & Running) != 0; }
    int32_t windowState() const { return state; }
    void setStatusText(int code);
    void updateCaption(int flags);
    // Run control and progress.
    void FileStartProcessingClick(QObject* sender);
    void FilePauseProcessingClick();
    void FileStopProcessingClick();
    // Stop without the question: the run is told to stop.
    void stopRun();
    void setRunningState(bool running);
    void progressTimerTimer();
    void showProgressStatus(int value, int done, int options, int total);
    void showOverallProgress(int value, int options);
    void addProgressLine(int level, const char16_t* text, int options);
    // The interval of the progress timer (tests make it short).
    void setProgressInterval(int ms) { progressInterval = ms; }

    // List commands.
    void FileNewClick();
    void FileOpenClick();
    void FileSaveClick();
    void FileSaveAsClick();
    void FileExitClick();
    void FileReopenLastReportClick();
    int buildRecentListsMenu(const StringArrayStoreW& store);
    void RecentListItemClick(int index);
    void ClearRecentListClick();

    // Target commands.
    void TargetAddFileClick();
    void TargetAddFolderClick();
    void TargetAddURLClick();
    void TargetAddBtnClick();
    void TargetDeleteClick();
    void TargetSelectAllClick(bool fromProgressPopup);
    void setProcessForAll(int how);
    int applyToSelection(int how);
    void WizardPopupPropertiesClick();
    // -1 no target, 1 cancelled or declined, 0 otherwise.
    int editTargetProperties(BatchWizTargetClass* target, int options);
    BatchWizTargetClass* getSelectedTarget() const;
    void adjustColumnWidths(int how);
    void syncListOptions(int how);
    void applyViewSettings(int flags);
    void OptionsWizardClick(QObject* sender);
    // Opens or adds the local files dropped on the window.
    void dropFiles(const std::vector<std::u16string>& files);
    // The window's state as the placement text reads it.
    void updateWindowState();

    // The parts the tests and the commands reach.
    QTabWidget* pages = nullptr;
    QWidget* targetSheet = nullptr;
    QWidget* optionsSheet = nullptr;
    QWidget* progressSheet = nullptr;
    QTreeView* listView = nullptr;
    TargetListModel* model = nullptr;
    BatchProgressView* progress = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* toolLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QToolBar* toolbar = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* wizardPopup = nullptr;
    QMenu* progressPopup = nullptr;
    QToolButton* startButton = nullptr;
    // The nine edits of the options page, in the order of syncListOptions.
    QLineEdit* optionEdits[9] = {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The docks' popup, BatchWizardDockPopupMenu.
    QMenu* createPopupMenu() override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* action(const char* name) const;
    void buildCommands();
    void buildPages();
    void buildOptionsPage(QWidget* page);
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void fitToolbarWhileUnsized();
    // The checks of the View items by the wizard options.
    void checkViewItems();
    void copyMainWindowHints();
    void showHelp(const char16_t* topic);
    void addRecent(const StrStoreW& path);
    void browseListFile(int edit);
    void commitProgressLines(const BatchProgressUpdate& update);
    // The caption, kept in captionText, with " (Paused)" while the run is
    // paused (not while it waits for the link checker, which cannot pause).
    void showProgressCaption(QString caption);
    bool confirmJob(QObject* sender);
    void reSortAfter(int how);
    QString hintOf(const char* name) const;

    int32_t state = AutoScroll;
    std::atomic<uint32_t> control{0};
    BatchRun* job = nullptr;
    StrStoreW captionText;     // the progress caption without its pause mark
    bool captionPausable = false;   // the caption shown is captionText, marked while paused
    StrStoreW messageText;
    StringArrayStoreW held;
    std::vector<int> columnWidths;
    bool lastRunActive = false;
    bool commandRun = false;   // the run was started for a "-b" command
    bool firstPromptDone = false;
    QTimer* progressTimer = nullptr;
    int progressInterval = ProgressTimerMs;
    uint32_t linksChecked = 0;
    int32_t linksTotal = 0;
    int64_t lastLinkPoll = 0;
    QPointer<QThread> runThread;
    TWizardPropertiesForm* propertiesForm = nullptr;   // made on first use, a child of the window
    TWizOptForm* optionsForm = nullptr;                // made on first use, a child of the window
    bool ownsList = false;
};
