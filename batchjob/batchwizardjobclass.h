#pragma once
// BatchWizardJobClass: one run of the batch wizard. It lives in the run's
// control thread (TBatchJobThread), which makes it, runs its phases in order
// and deletes it. The run never touches the window: it writes progress lines
// and requests into its progress channel, hands them to the window thread,
// reads the window's control word for stop and pause, and reaches the window
// only through batchwizard/batchwizardservices.h (none: a headless run).
//
// It works on its own temporary list of targets (copies of the window's
// active targets, or one target per open document, grown by folder
// expansion), calls the user functions file at fixed events through its own
// interpreter, of which it is the host, and owns the targets it made.
//
// Locks, outermost first: interpreterLock (one user function at a time, held
// from setting an event's variables to reading them back; re-entrant), then
// progressLock (the progress cache and requests; the hand-over to the window
// runs under it), then the important-messages lock (innermost: taken while
// lines leave the cache). The window thread never waits for a lock of the
// run: it only tries progressLock without waiting (the timer's take-out),
// never takes interpreterLock (it reads linkCheckCopy) and never waits for a
// thread of the run.

#include "batchwizard/batchprogress.h"
#include "batchwizard/batchrun.h"
#include "batchwizard/batchtargetowner.h"
#include "batchwizard/targetlist.h"
#include "batchjob/reportpageclass.h"
#include "documents/editorlinkstore.h"
#include "documents/linkrecordindex.h"
#include "foundation/filestorew.h"
#include "foundation/errorstorew.h"
#include "foundation/stringarraystorew.h"
#include "foundation/strstorew.h"
#include "foundation/variablestore.h"
#include "foundation_qt/criticalsection.h"
#include "script/interpreterw.h"
#include "script/scripthost.h"

#include <atomic>
#include <deque>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <memory>
#include <mutex>
#include <vector>

class BatchWizardServices;
class CurlHttpClient;
class JkHttpArrayClass;
class fileinfoextraclass;
class TBatchJobThread;
class TBatchJobThreadForDLLWork;
class fileinfoclass;

// Bits of the window's control word as the run uses them.
namespace ControlBits {
constexpr uint32_t Stop = 0x1;
constexpr uint32_t SkipReport = 0x2;
constexpr uint32_t ResultsMerged = 0x4;
constexpr uint32_t Pause = 0x8;
constexpr uint32_t LinkCheckWait = 0x10;
constexpr uint32_t Failed = 0x20;   // a report file was not written, or a phase ended in an exception
} // namespace ControlBits

class BatchWizardJobClass final : public BatchRun, public BatchTargetOwner, public ScriptHost {
public:
    // Bits of runMode.
    static constexpr uint32_t RunOverDocuments = 0x1;

    // Bits of runFlags.
    static constexpr uint32_t LinksHandedOver = 0x1;
    static constexpr uint32_t DownloadsRemain = 0x2;
    static constexpr uint32_t MainPhase = 0x4;
    static constexpr uint32_t Stopping = 0x8;
    static constexpr uint32_t QueueFoundEmpty = 0x10;
    static constexpr uint32_t WorkPaused = 0x20;

    // Bits of reportFlags.
    static constexpr uint32_t ExternalStyleSheet = 0x1;
    static constexpr uint32_t AllCaseInsensitive = 0x2;
    static constexpr uint32_t NoneCaseInsensitive = 0x4;
    static constexpr uint32_t AbortLineWritten = 0x10;
    static constexpr uint32_t LinkCheckerStarted = 0x40;
    static constexpr uint32_t PageVariablesReduced = 0x100;

    // Flags of callUserFunction.
    static constexpr unsigned KeepCurrentTarget = 0x1;
    static constexpr unsigned LogCall = 0x10;   // the level-3 line "Executing user function ...()..."

    // Flags of copyTargetsForRun; 0x1, 0x2, 0x4 and 0x10 are passed on as
    // the options of BatchWizTargetClass::cloneForRun.
    static constexpr unsigned CopyActive = 0x1;
    static constexpr unsigned CopyFollowSettings = 0x2;   // only with CopyActive
    static constexpr unsigned CopyFollowLinksBit = 0x4;
    static constexpr unsigned CopyUnscreened = 0x8;       // neither exclude strings nor onTargetCanAdd
    static constexpr unsigned CopyWithoutRow = 0x10;
    static constexpr unsigned CopyForRun = CopyActive | CopyFollowLinksBit | CopyUnscreened | CopyWithoutRow;

    // The events whose function indexes are kept once looked up.
    enum CachedEvent {
        EventTargetCanAdd,
        EventLinkCanLinkCheck,
        EventTargetExpandFolder,
        EventTargetProcessed,
        EventCookieReceived,
        EventCookieSending,
        CachedEventCount
    };

    static constexpr const char16_t* AbortLine = u"*** Processing aborted due to problem or by user request. ***";
    // More waiting lines than this hand the cache over at once.
    static constexpr int MaxWaitingLines = 29;

    // The important-messages list: the texts of the lines recorded as
    // important as they left the cache, and how many of them were errors.
    class ipmclass {
    public:
        ipmclass();
        void add(const StrStoreW& text, bool error);
        // A copy of the texts and the error count, for readers that write
        // progress lines (the lock is innermost).
        std::vector<StrStoreW> copy(int& errorCount);
        int count();

    private:
        CriticalSection lock;
        StringArrayStoreW texts;
        int errors = 0;
    };

    // One document's title and meta description, for the duplicate reports.
    class PageVariableClass {
    public:
        std::unique_ptr<StrStoreW> metaDescription;
        std::unique_ptr<StrStoreW> documentTitle;
        BatchWizTargetClass* target = nullptr;   // not owned
    };

    // The data of the master link report: one entry per bad or warning link
    // per document (status, link, linked from and uses, joined by CR LF) and
    // the numbers of uses.
    class MLRDataClass {
    public:
        FileStoreW badEntries;
        FileStoreW warningEntries;
        int32_t badCount = 0;
        int32_t warningCount = 0;
    };

    // Parameters of expanding one folder.
    class EDAParmsClass {
    public:
        BatchTargetList* list = nullptr;
        BatchWizTargetClass* folderTarget = nullptr;
        StrStoreW folderPath;      // with a trailing "/"
        std::filesystem::directory_entry entry;   // the entry being looked at
        int filesAdded = 0;
        int excluded = 0;
        // The folder being expanded and the folders it was found in, each as
        // its canonical path: a subfolder leading back to one is not added.
        std::vector<std::u16string> ancestors;
    };

    // `window` is the batch wizard window; null for a headless run.
    explicit BatchWizardJobClass(BatchWizardServices* window);
    ~BatchWizardJobClass();
    BatchWizardJobClass(const BatchWizardJobClass&) = delete;
    BatchWizardJobClass& operator=(const BatchWizardJobClass&) = delete;

    // Phases (control thread). Each writes a failure to the progress log and
    // raises it again.
    void process_Initialize(const std::vector<fileinfoclass*>& documents, uint32_t mode);
    void process_PrepareTargets(uint32_t mode);
    void process_Finalize(uint32_t mode);
    void setOptionFlags(uint32_t flags40Word, uint32_t flags2Word);
    // The report file name pieces: _JOB.report.filename, .filenameext, .folder,
    // reportBase and reportBaseName.
    bool setReportFilename(const StrStoreW& name);

    // The progress channel.
    void addProgressMessage(int level, const char16_t* text, int flags) override;
    bool isMessageLevelEnabled(int level) const;
    void flushProgressMessages(bool takeLock);
    void synchronizeProgress();
    void repeatImportantMessages();
    // The requests, written only when progressLock is free at that moment.
    void requestPercentage(int mode, int value);
    void requestStatus(int code);
    void requestBar(int value, int done, int mode, int total);

    // User functions and the job variables.
    bool callUserFunction(const char16_t* name, int index, BatchWizTargetClass* target, unsigned flags);
    bool callUserFunctionUnlocked(const char16_t* name, int index, BatchWizTargetClass* target, unsigned flags);
    void reportUserFunctionError(const char16_t* name, const ErrorStoreW* store);
    // The event of every run's end, also after a stop: a stop request does
    // not end it.
    void onProcessingComplete();
    bool onTargetCanAdd(const char16_t* text);
    bool checkTargetCanAdd(const BatchWizTargetClass& target);
    // The function index of a cached event: -1 when there is no functions
    // file or no such function. interpreterLock held.
    int eventIndex(CachedEvent event);
    static const char16_t* eventName(CachedEvent event);
    // `_JOB` children (a tree child named by `tree`, null for `_JOB` itself);
    // each takes interpreterLock. A child that a user function made into
    // something else than a tree is made a tree again.
    void setJobVariable(const char16_t* tree, const char16_t* text, const char16_t* name);
    void setJobStringVariable(const char16_t* text, const char16_t* name);
    // setJobVariable by its other name, which the footer's loading uses.
    void addStringVariable(const char16_t* tree, const char16_t* text, const char16_t* name)
    {
        setJobVariable(tree, text, name);
    }
    bool getJobVariable(const char16_t* tree, const char16_t* name, StrStoreW& out);
    bool getJobStringVariable(const char16_t* name, StrStoreW& out);
    // Appends the HTML-escaped text of `_JOB.<name>`; nothing when it is missing.
    void appendJobVariable(const char16_t* name, StrStoreW& text);
    // Appends the run's start date, " at " and its start time, HTML-escaped.
    void appendStartDateAndTime(StrStoreW& text);
    bool isLinkCheckEnabled();
    // The number rule of the job variables: an integer itself, a double
    // truncated, a text by its leading decimal number, anything else 0.
    static int32_t variableToInt(const VariableStore* value);

    // Targets of the run.
    int addTarget(BatchTargetList* list, const char16_t* text, unsigned flags, BatchWizTargetClass** added = nullptr);
    void insertTarget(BatchTargetList& list, BatchWizTargetClass* target);
    int copyTargetsForRun(BatchTargetList* list, unsigned flags);
    void addDocumentTargets(const std::vector<fileinfoclass*>& documents);
    int expandFolderTargets();
    void expandFolder(EDAParmsClass& parms);
    void reportTargetLimitReached();

    // The main phase (control thread): passes over tempList feeding the work
    // queue, which the engine work thread empties one target at a time.
    void process_Main();
    void beginMainProcessing();
    void startDLLWorkThread();
    // Waits until the work thread has ended (also on the way out of an exception).
    void joinWorkThread();
    bool workThreadRunning() const { return workAlive.load(); }
    bool isTargetReadyForDLL(BatchWizTargetClass* target);
    void queueTarget(BatchWizTargetClass* target, bool throttle);
    void throttleQueue();
    int getQueueLength();
    BatchWizTargetClass* getNextQueuedTarget();
    // Moves the followed targets into tempList; true when any were waiting.
    bool queueFollowedTargets();
    // Whether the work thread found links to follow that wait in newTargets.
    bool newTargetsWaiting();
    void waitForHttpDownloads();
    void stopProcessing() override;
    void pauseDLLWork();
    void pauseControlThread();
    bool checkMemory();
    void stopOnLowMemory();
    // Runs the events the control thread waits for (its HTTP events).
    void dispatchPendingMessages();
    // Bytes of the downloaded body the target's request holds.
    static uint64_t bodyBytes(const BatchWizTargetClass* target);
    bool isCaseInsensitiveTarget(const StrStoreW& text) const;
    void onFinishedMainProcessing();
    // The decision of the link-checker hand-over: the check-only and exclude
    // link strings, then the user function onLinkCanLinkCheck.
    bool onLinkCanLinkCheck(EditorLinkStore_Main& link);
    void onTargetProcessed(BatchWizTargetClass* target);

    // The run's end: the link-checker wait, the merge and the services of
    // the tool runs and the report writer.
    void runLinkChecker();
    void startLinkChecker(bool force);
    void shareTargetLinks(BatchWizTargetClass* target);
    void updateArrayFromArray(BatchTargetList* source, BatchTargetList* destination);
    void setProcessFlag();
    void openResultsInEditor();
    // Opens the report that openReport chose, once the run has ended: a
    // failed open is an error line, never a box that holds the run.
    void openReportAfterRun();
    void assignReportPage(BatchWizTargetClass* target);
    void countReportPages();
    PageVariableClass* addPageVariable(BatchWizTargetClass* target);

    // URL target downloads (control thread; httpdownloads*.cpp).
    static constexpr uint64_t DownloadLimitPerPass = 1000000;
    // Flags of checkHttpTimeouts.
    static constexpr unsigned TimeoutsOverdue = 0x1;   // requests older than URLDownloadTimeout
    static constexpr unsigned TimeoutsAll = 0x2;       // every busy request: the run stops
    // The arguments of one download sweep.
    class initiateHTTPDownloads_ArgsClass {
    public:
        BatchTargetList* list = nullptr;
        JkHttpArrayClass* slot = nullptr;
        BatchWizTargetClass* target = nullptr;
        bool skip = false;   // the target is not requested
        fileinfoextraclass* request = nullptr;
        int progressFlags = ProgressFlags::Ordinary;   // of the "Requested" line
        std::u16string extraText;                      // ends the "Requested" line
        CurlHttpClient* client = nullptr;
    };
    // One sweep over tempList: a GET for each URL target not yet requested.
    void initiateHTTPDownloads();
    void checkHttpsAvailable(initiateHTTPDownloads_ArgsClass& args);
    void setupHttpRequest(initiateHTTPDownloads_ArgsClass& args);
    // A started slot in a free place below the limit, after the wait before
    // each request; null without a slot array.
    JkHttpArrayClass* acquireHttpClient(unsigned maxConcurrent);
    void checkHttpTimeouts(unsigned flags);
    // The Cookie of the client's next hop.
    void setRequestCookies(CurlHttpClient& client, JkHttpArrayClass& slot, BatchWizTargetClass* target);
    // A cookie the slot's request received, into the engine's store.
    void storeReceivedCookie(JkHttpArrayClass& slot, BatchWizTargetClass* target, std::u16string_view cookie);
    // Deletes the clients of this run's slots; on the control thread before it ends.
    void releaseHttpClients();
    // Writes "<place>: <class>: <message>" (when asked) and raises it.
    [[noreturn]] void raiseDownloadException(const char16_t* place, const Exception& e, bool report);

    // The report (control thread, after the work thread has ended): its
    // files and pages (reportpages.cpp, reportframe.cpp, reportfiles.cpp),
    // the summary (reportsummary.cpp) and the reports across all targets
    // (reportextras.cpp, reportduplicates.cpp).
    // Pages: 0 summary, N numbered, -1 the one page, -2 master link report,
    // -3 important messages, -4 duplicate titles, -5 duplicate descriptions.
    static constexpr unsigned LinkRelative = 0x1;
    static constexpr unsigned LinkDeletionPattern = 0x2;
    static constexpr unsigned LinkOnePageAnchor = 0x4;
    static constexpr unsigned FooterLinkMasterLinks = 0x1;
    static constexpr unsigned FooterLinkImportant = 0x2;
    StrStoreW& getReportLink(StrStoreW& out, int page, unsigned how);
    void deleteOldReportFiles(const StrStoreW& name);
    void loadReportFooter();
    void createReport();
    void beginReport();
    void compileDuplicateReports();
    void compileReportPages();
    void compileExtraReports();
    // False when the page failed (its failure line is the caller's).
    bool reports_Compile2();
    void openReportPage();
    void writeReportHead(StrStoreW& out);
    void writeNavigationBar(StrStoreW& out, int page);
    void writePageFooterLinks(FileStoreW* lines, unsigned which);
    void writeReportFooter();
    bool writeReportFile(FileStoreW* lines, unsigned append);
    void openReport();
    void writeGrandTotalsReport(StrStoreW& out, int page);
    void writeSummaryPage();
    void reports_CompileMasterLinkReport();
    void writeMasterLinkEntry(int which);
    void reports_CompileImportantMessages();
    void reducePageVariables();
    void reports_CompileDup_Work(int mode);
    void reports_CompileDup_Aux(int mode, FileStoreW* lines, unsigned first, int count);

    bool stopped() const { return (uiControlBits->load() & ControlBits::Stop) != 0; }
    std::atomic<uint32_t>& controlBits() { return *uiControlBits; }
    // The run's own threads (the control thread now, the engine work thread
    // later), whose nice value setPriority changes.
    void registerRunThread(int slot);

    // BatchRun: the window thread.
    bool takeProgress() override;
    int linkCheckCopy() const override { return linkCheckValue.load(); }
    bool mainPhaseProgress(MainPhaseProgress& progress) const override;
    bool linksHandedOver() const override { return (runFlags.load() & LinksHandedOver) != 0; }
    // The counts the window reads: the sizes of tempList and newTargets.
    void refreshTargetCounts();

    // ScriptHost: the interpreter, on the run's threads under interpreterLock.
    bool isProgressLevelShown(int level) override { return isMessageLevelEnabled(level); }
    void addProgressMessage(int level, const char16_t* text, unsigned flags) override;
    // The last event runs on after a Stop; a Stop pressed while it runs, or a
    // second Stop, ends it too.
    bool stopRequested() override;
    bool getCurrentTarget(StrStoreW& dest, bool withRedirect) override;
    int getTargetInteger(int query) override;
    bool getTargetJobString(int query, StrStoreW& dest) override;
    void clearCookies() override;
    int checkText(int query, const char16_t* text) override;
    void getInstallationFolder(StrStoreW& dest) override;
    SystemTime localTime() override;
    void setPriority(int level) override;

    BatchWizardServices* const window;
    int32_t tool = 1;
    uint32_t flags40 = 0;
    uint32_t flags2 = 0;
    uint32_t runMode = 0;
    std::atomic<uint32_t> runFlags{0};
    std::unique_ptr<BatchTargetList> tempList;
    BatchTargetList* windowList = nullptr;   // not owned; null in a run over open documents
    int32_t jobSubtypeIndex = -1;
    StrStoreW cssFileName;
    std::atomic<uint32_t> reportFlags{0};
    StringArrayStoreW excludeStrings;
    StringArrayStoreW caseInsensitiveStrings;
    StringArrayStoreW excludeLinkStrings;
    StringArrayStoreW checkOnlyLinkStrings;
    StringArrayStoreW processOnlyStrings;
    int64_t startTick = 0;   // milliseconds of the steady clock
    int64_t endTick = 0;
    ipmclass importantMessages;
    TBatchJobThread* controlThread = nullptr;
    int32_t reportSourceSpread = 150;
    bool htmlReport = true;
    StrStoreW reportBase;
    StrStoreW reportBaseName;
    int32_t targetLimit = 0;
    std::atomic<bool> noMoreTargets{false};
    StrStoreW listFileName;
    StrStoreW listFileNameHtml;
    InterpreterW interpreter;
    std::atomic<bool> functionsLoaded{false};
    ErrorStoreW userFunctionError;
    BatchWizTargetClass* currentTarget = nullptr;
    std::unique_ptr<std::deque<PageVariableClass>> pageVariables;
    VariableStore userFunctionResult;
    CriticalSection progressLock;
    CriticalSection interpreterLock;

    // The main phase and the work queue.
    std::atomic<bool> anotherPass{true};
    std::unique_ptr<BatchTargetList> newTargets;   // guarded by newTargetsLock
    std::mutex newTargetsLock;
    // The texts of the targets (addresses without their fragments) that
    // followed links were found to have among the run's targets, which only
    // grow: a later link to one needs no target made to look for it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
    };
    std::unordered_set<std::u16string, TextHash, std::equal_to<>> knownTargetAddresses;   // work thread
    std::atomic<int32_t> mediaTypeDropCount{0};
    std::atomic<int32_t> doneCount{0};
    std::atomic<int32_t> activeRequests{0};   // falls only in the request-done event
    std::atomic<uint64_t> passBytes{0};       // bytes downloaded in this sweep
    int32_t retryLimit = 3;
    float progressShare = 80.0f;
    std::mutex queueLock;
    std::vector<BatchWizTargetClass*> workQueue;   // slots, not owning; guarded by queueLock
    bool queueReusesSlots = false;
    std::atomic<int32_t> queuedCount{0};
    std::atomic<uint64_t> queuedBytes{0};
    std::unique_ptr<TBatchJobThreadForDLLWork> workThread;
    std::unique_ptr<MLRDataClass> masterLinkData;
    // The counters of the tool runs (work thread; read after it ended).
    int64_t targetStartTick = 0;
    int32_t processedCount = 0;
    int32_t cleanCount = 0;
    int32_t totalErrors = 0;
    int32_t targetsWithErrors = 0;
    int32_t totalWarnings = 0;
    int32_t targetsWithWarnings = 0;
    int32_t totalBadLinks = 0;
    int32_t targetsWithBadLinks = 0;
    // The run's one record per distinct link, shared by its targets' stores.
    std::unique_ptr<BatchLinkStore> sharedLinks;
    LinkRecordIndex sharedLinkIndex;   // the records of sharedLinks, found by their texts
    std::unique_ptr<EditorLinkStoreSupport> sharedLinkSupport;
    int64_t linkCheckerStartTick = 0;
    int32_t reportCount = 0;
    int32_t reportPageCount = 0;
    int32_t currentPage = 0;
    ReportPageClass report;
    StrStoreW reportToOpen;   // chosen by openReport, opened by openReportAfterRun
    int32_t duplicateTitleCount = 0;
    int32_t duplicateDescriptionCount = 0;

private:
    // The job's own control word, for a window without one or a headless run.
    std::atomic<uint32_t> ownControlBits{0};
    std::atomic<uint32_t>* uiControlBits;
    PointerArrayManagerT<ProgressCacheClass> progressCache;
    int queuedLines = 0;
    ProgressRequests requests;
    int eventIndexCache[CachedEventCount];
    std::atomic<int> linkCheckValue{0};
    std::atomic<long> runThreadIds[2] = {0, 0};
    std::atomic<bool> workAlive{false};
    std::atomic<int> tempListCount{0};
    std::atomic<int> newTargetsCount{0};
    friend class TBatchJobThreadForDLLWork;
    // The run's end has begun: its last user function runs on after a Stop.
    std::atomic<bool> ending{false};
    // The window's Stop commands so far, and how many had come when the end began.
    std::atomic<int> stopCommands{0};
    std::atomic<int> stopCommandsAtEnd{0};

    // Takes the waiting lines out of the cache (progressLock held): records
    // the important ones, hands the lines and pending requests to `show`,
    // then empties the cache and clears the requests.
    template <typename Show>
    void takeOutLines(Show&& show);
    void recordImportantLines();

    // `_JOB` and its children; interpreterLock held. `tree` is a path of
    // children below `_JOB` joined by "." (null: `_JOB` itself); jobTree and
    // jobChild make what is missing, and make a tree of a value on the path
    // that a user function made something else.
    VariableStore& jobTree(const char16_t* tree);
    VariableStore& jobChild(const char16_t* tree, const char16_t* name);
    VariableStore* findJobChild(const char16_t* tree, const char16_t* name);
    void refreshLinkCheckCopy();

    // Event variables; interpreterLock held.
    void setEventText(const char16_t* name, const char16_t* text);
    void setEventInt(const char16_t* name, int32_t value);
    // The value read back by the number rule; a removed variable reads as yes (-1).
    int32_t readEventInt(const char16_t* name);
    // The value read back as text; a removed variable reads as empty.
    void readEventText(const char16_t* name, StrStoreW& out);

    // Initialisation steps.
    void testReportFile();
    void loadUserFunctions();
    void chooseStyleSheet();
    void readPatternLists();
    bool matchesPatternLists(const StrStoreW& text, const StringArrayStoreW& only,
                             const StringArrayStoreW& exclude) const;
    // Folder expansion.
    bool expandOneFolder(EDAParmsClass& parms, BatchWizTargetClass& folder);
    bool targetLimitReached();
    // The exception line of a phase: "*** An exception occurred" + place + message.
    void writeExceptionLine(const char16_t* where, const Exception& e);
};
