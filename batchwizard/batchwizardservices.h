#pragma once
// What the lower folders reach of the batch wizard window, and the pointer to
// its one instance: null while the window does not exist. The lower folders
// include only this header, never the window itself.

#include "batchwizard/targetlist.h"

#include <atomic>
#include <cstdint>
#include <vector>

class BatchRun;
class QObject;
class QWidget;
class StringArrayStoreW;
class fileinfoclass;
struct BatchProgressUpdate;

class BatchWizardServices {
public:
    // Flags of updateStatusBar.
    static constexpr int StatusTool = 0x1;   // show the selected tool
    static constexpr int StatusText = 0x2;   // show the text given

    virtual ~BatchWizardServices() = default;
    virtual QWidget* widget() = 0;
    // The window's About menu item.
    virtual QObject* aboutMenuItem() = 0;

    // The running bit: set by the window when it starts a run, cleared by the
    // run when it ends.
    virtual bool isRunning() = 0;
    // Commands queued while a run is active; handed back to the command queue
    // when the run ends.
    virtual StringArrayStoreW& heldCommands() = 0;
    virtual void updateStatusBar(const char16_t* text, int flags) = 0;
    // Sets the UI bit 0x20 when asked, then shows the window.
    virtual void showWizard(int flags, bool markAsked, bool minimized) = 0;
    // 0 when the list was opened.
    virtual int openTargetList(QObject* sender, const char16_t* fileName, int flags) = 0;
    // The tool of the wizard's options (1 to 9).
    virtual void setTool(int tool) = 0;
    // Starts a run of the open list for a "-b" command: true when it runs;
    // when it ends failed (stopped, aborted, a report file not written) the
    // program's failed command runs count it.
    virtual bool startProcessing() = 0;
    // Stops a run without asking (a quit signal); nothing without one.
    virtual void stopProcessingUnasked() {}
    // A run over the open documents listed (not owned); mode 1 asks no
    // confirmation first. Nothing while a run is active.
    virtual void startProcessing(QObject* sender, const std::vector<fileinfoclass*>& documents, int mode) = 0;
    virtual void openOptions() = 0;

    // What a batch run reaches of the window. The run calls setRunning,
    // setJob, startLinkChecker, updateProgress and attachOpenDocumentResults
    // through the hand-over to the window thread (platform/uithread), never
    // from its own thread directly.
    //
    // The window's control word (0x1 stop, 0x2 skip the report, 0x4 results
    // merged, 0x8 pause, 0x10 waiting for the link checker, 0x20 the run
    // failed: a report file was not written or a phase ended in an
    // exception); null: a run keeps a word of its own.
    virtual std::atomic<uint32_t>* controlBits() { return nullptr; }
    virtual void setRunning(bool running) {}
    // The run publishes itself once it exists, and clears it (with the
    // running bit) before it is deleted.
    virtual void setJob(BatchRun* job) {}
    // Starts the engine's link checker for a run, which must happen on the
    // window thread (startLinkChecker of documents/linkhandover.h, with its
    // results); -1 where the window cannot.
    virtual int startLinkChecker(int options) { return -1; }
    // The run's progress lines and requests (batchprogress.h), handed over
    // while the run's progress lock is held.
    virtual void updateProgress(const BatchProgressUpdate& update) {}
    // A run over open documents has ended: the window gives the run's results
    // to their documents (attachDocumentResults, documentresults.h).
    virtual void attachOpenDocumentResults(BatchTargetList& runList) {}
    // Adding a URL target with the properties offer: false when the user
    // chose not to add the target.
    virtual bool offerTargetProperties(BatchWizTargetClass& target) { return true; }

    // What the main window and the exit sequence reach.
    //
    // The enabled states of the window's commands; every idle pass.
    virtual void updateMenuState() {}
    // Asks to save a changed target list: 1 when the caller must not go on.
    virtual int querySaveTargetList() { return 0; }
    // "E&xit Batch Wizard": the window hides; the list stays.
    virtual void hideWizard() {}
    // The recent lists to "Editor\BatchWizard\Reopen" (15 entries).
    virtual void saveRecentLists() {}
    // The placements of the window and of its properties dialog to the
    // interface settings.
    virtual void storePlacements() {}
    // The progress view (a QsciScintilla); null without one.
    virtual QWidget* progressView() { return nullptr; }
    // The end of the exit sequence: the window goes and batchWizardServices
    // becomes null.
    virtual void deleteWizard() {}
};

inline BatchWizardServices* batchWizardServices = nullptr;

// Makes the batch wizard window with the main window as owner; it sets
// batchWizardServices. Set at start by the program; null: no wizard.
inline BatchWizardServices* (*batchWizardMaker)(QWidget* owner) = nullptr;
