#pragma once
// volatileclass: the program's run-time state. Nothing of it is stored in the
// registry except the number of starts; it lives from the program object's
// construction to its end.
//
// The temporary folder is private to this run: a folder made with mkdtemp
// (mode 0700) below the system temporary folder, removed with its content when
// the state ends. When it cannot be made, a message says so, start-up goes on
// and the system temporary folder stands in its place.

#include "foundation/networkconfigclassw.h"
#include "foundation/stringarraystorew.h"
#include "foundation/strstorew.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FlashLineClass;
class JkHttpArrayClass;
class PrintTask;
class QPrinter;
class QWidget;
class fileinfoclass;
class inserterclass;
class tabinfoclass;
class parserclass;
template <typename T>
class PointerArrayManagerT;

class volatileclass {
public:
    // State flags.
    static constexpr unsigned FirstStart = 0x1;          // first start after installation
    static constexpr unsigned UpdateCheckDue = 0x2;
    static constexpr unsigned TemplatesMenuBuilt = 0x4;
    static constexpr unsigned QuitReceived = 0x8;        // "-Quit" was queued
    static constexpr unsigned MainWindowBuilding = 0x10; // the main window is being constructed
    static constexpr unsigned ScratchPadsLoaded = 0x20;
    static constexpr unsigned QuietStart = 0x40;
    static constexpr unsigned BrowserRefresh = 0x80;
    static constexpr unsigned StartFailed = 0x100;       // fatal start-up failure: the program ends
    static constexpr unsigned StartMinimized = 0x200;
    static constexpr unsigned QuitBySignal = 0x400;      // a quit signal: no questions, a batch run stops

    // Flags of loadDLL.
    static constexpr int KeepLoadedEngine = 0x2;   // an engine already loaded is only told again who calls

    // Results of loadDLL.
    static constexpr int EngineNotLoaded = -1;
    static constexpr int EngineNotBound = -2;
    static constexpr int EngineTooOld = -3;
    static constexpr int EngineLoadError = -6;     // an exception was caught

    // Flag of deleteDocuments.
    static constexpr int DeleteOpenDocuments = 0x1;

    // Flags of postCommand.
    static constexpr int QueueAtFront = 0x1;
    static constexpr int QueueWithoutDuplicate = 0x2;    // at the end; equal entries (no case) dropped

    volatileclass();
    ~volatileclass();
    volatileclass(const volatileclass&) = delete;
    volatileclass& operator=(const volatileclass&) = delete;

    // Queues a command text for the idle handler; an empty text is not queued.
    void postCommand(const char16_t* text, int flags);
    // Marks the start as failed: the queue holds only "-Quit" and StartFailed is
    // set; the main window's idle handler then ends the program.
    void setDLLBad();

    // Loads the engine from the program folder ("libzorpvalidatorV140.so", else
    // "libzorpvalidator.so"; by absolute path only, never unloaded from the
    // process), binds its exports, tells it who calls and registers the
    // services it calls back. 0, or a negative result after its message (the
    // owner window owns the messages); every failure also marks the start as
    // failed (setDLLBad).
    int loadDLL(QWidget* owner, int flags);
    // Creates the editor's configuration handle afresh (the old one is freed)
    // and answers it, -1 when the engine gives none. A configuration file that
    // cannot be loaded is reported, and the handle is still answered. Raises an
    // Exception when no engine can be loaded.
    int32_t loadDLLConfig();
    // The editor's configuration handle, created on first use.
    int32_t getConfigHandle();
    // Sets errorsAndWarningsOnlyIndex from the configuration's validation modes.
    void findErrorsAndWarningsOnlyIndex();
    // With DeleteOpenDocuments: deletes every open document (each frees its
    // engine result handle) and frees the list's slots; the list stays. Called
    // while the engine is still loaded.
    void deleteDocuments(int flags);
    // Deletes every object of the owned-object list (one deleted meanwhile is
    // skipped) and empties the list; the main window calls it at idle time.
    void freeOwnedObjects();

    // The shared printer and print task of the edit views, made on first use
    // (volatileclass_printer.cpp); the main window lets them go with it
    // (releasePrinter). The printer starts in inches with margins of 0.5 and
    // the stored settings, the task with the printer's settings. Both raise
    // an Exception when they cannot be made.
    QPrinter* GetPrinter();
    PrintTask* GetPrintTask();
    // Writes the printer's settings (TransferPrinterOptions(0)).
    void SavePrinterOptions();
    // Mode 0 stores the printer's settings, any other mode an empty text;
    // nothing while there is no printer.
    void TransferPrinterOptions(int mode);
    void releasePrinter();
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<PrintTask> printTask;

    // The open documents. Their records belong to the documents folder: it
    // makes the list and gives the function that empties it (and, with
    // deleteList, deletes it too). Null before that.
    using DocumentList = PointerArrayManagerT<fileinfoclass>;
    DocumentList* documents = nullptr;
    void (*releaseDocuments)(DocumentList* list, bool deleteList) = nullptr;
    // The editor panes' tab records and the edit views' flashing lines; the
    // documents folder makes them and gives the function that deletes both
    // (before the documents go). Null before that.
    PointerArrayManagerT<tabinfoclass>* tabRecords = nullptr;
    PointerArrayManagerT<FlashLineClass>* flashLines = nullptr;
    // The open documents of the last hand-over to the batch wizard (not owned).
    std::vector<fileinfoclass*> batchWizardDocuments;
    void (*releaseViewRecords)(volatileclass& state) = nullptr;
    // The five inserters in their fixed order. The editor tools make them
    // and give the function that deletes them (with their toolbars). Null
    // before that.
    std::vector<std::unique_ptr<inserterclass>>* inserters = nullptr;
    void (*releaseInserters)(volatileclass& state) = nullptr;
    // The batch runs' download slots, kept from run to run and guarded by the
    // program object's downloadLock. The batch folder makes them and gives the
    // function that deletes them. Null before that.
    std::vector<std::unique_ptr<JkHttpArrayClass>>* httpSlots = nullptr;
    void (*releaseHttpSlots)(volatileclass& state) = nullptr;
    // The F4 tip showed in this run.
    uint8_t repeatTipShown = 0;

    StrStoreW documentationFolder;       // program folder + "/Documentation"
    StrStoreW tempFolder;
    StrStoreW programTemplatesFolder;    // program folder + "/NewTemplates"
    StrStoreW userTemplatesFolder;       // per-user data folder + "/NewTemplates"; empty without one
    StrStoreW dragDropFile;              // the file the drag-and-drop tool is processing
    uint8_t commandLineWork = 0;         // the command line holds work after the start-up options
    uint8_t normalBoundsValid = 0;
    int32_t normalBounds[4] = {0, 0, 0, 0};   // left, top, width, height of the main window, not maximised
    // The main window's view state: 0 until its construction ends and while
    // it applies the view options (nothing applies them again meanwhile).
    uint8_t viewStateReady = 0;
    int32_t fullScreenActive = 0;             // 1 while the main window has its full-screen form
    uint8_t windowStateBeforeFullScreen = 0;  // 0 normal, 1 minimized, 2 maximized
    int32_t configHandle = -1;           // the editor's engine configuration handle
    StringArrayStoreW commandQueue;
    NetworkConfigClassW networkConfig;   // settings of the program's own requests
    uint8_t startupFinished = 0;         // set by the main window's first idle pass
    void* engineModule = nullptr;        // the loaded validator engine
    int32_t engineVersion = 0;           // the engine's version x 10,000
    uint8_t closing = 0;                 // the exit sequence can no longer be cancelled
    QWidget* dialogOwner = nullptr;      // owner of the next modal dialog window
    unsigned stateFlags = MainWindowBuilding;
    StrStoreW engineFileName = StrStoreW(u"libzorpvalidatorV140.so");        // tried first
    StrStoreW engineFallbackFileName = StrStoreW(u"libzorpvalidator.so");    // tried second
    int32_t programRuns = 0;             // "ProgramRuns"
    int32_t errorsAndWarningsOnlyIndex = -1;   // the validation mode "errors and warnings only"
    StrStoreW browserPreviewBaseName;    // temporary folder + "/~zorp_WBSource"
    std::unique_ptr<StrStoreW> messageWindowCaption;   // option "msgwindow"; null when not given
    StrStoreW commandLine;
    // Runs asked for by "-b" commands that failed: the list could not be
    // opened, the run did not start, was stopped or aborted, or a report file
    // could not be written. Any makes the exit status ExitCode::BatchRunFailed.
    int32_t batchCommandFailures = 0;
    // Nobody watches this run: it was started with a "-b" word and "-Quit",
    // or has no display. The batch runs' error lines also go to the standard
    // error.
    bool unattended = false;
    StrStoreW optionsFileName = StrStoreW(u"zorpoptions.ini");   // option "inifile"
    std::unique_ptr<PointerArrayManagerT<parserclass>> schemes;   // editor file-type schemes, owned
    std::vector<QPointer<QObject>> ownedObjects;   // finished progress windows waiting for deletion

private:
    void makeTempFolder();
    // Forgets the engine: the table is emptied and the configuration handle,
    // which belonged to it, dropped.
    void unloadEngine();
    int bindEngine(QWidget* owner, int flags);

    bool ownsTempFolder = false;
};

// The data folders, set when the settings have been read: documentation and
// program templates below the program folder, user templates below the
// per-user data folder (empty without one); without a per-user data folder the
// program folder then serves as that folder.
void InitDataFolders();

// The "errors and warnings only" rule: of the validation modes 1 to count - 1
// (mode 0 is never looked at), the last whose name equals that text without
// case; -1 when none does.
int32_t errorsAndWarningsOnlyIndexOf(int32_t count, const std::function<const char16_t*(int32_t index)>& modeName);
