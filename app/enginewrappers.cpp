/*
 * Forwards calls to the bound engine table, testing each entry for null before it is used. Most
 * job calls go through one template that reports a negative result, while calls with permitted
 * refusals or silent failures test the result themselves. The functions for settings and dialogs
 * take their configuration handle from the run state, which may not exist yet. Owner windows are
 * looked up at the moment of the call, so a window that has gone is passed as none.
 */
#include "app/enginewrappers.h"

#include "app/enginebinding.h"
#include "app/engineerror.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwizardservices.h"
#include "foundation/char16.h"
#include "foundation/networkconfigclassw.h"
#include "mainwindow/mainwindowservices.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Calls the entry (a failure when the engine is not bound) and reports a
// negative result with the bit.
template <typename Entry, typename... Args>
int32_t reported(unsigned bit, Entry entry, Args... args)
{
    const int32_t result = entry ? entry(args...) : -1;
    if (result < 0) ReportEngineError(bit);
    return result;
}

// The engine's logging switch (flag word 1006, bit 0x8) and its log file.
constexpr int32_t LoggingWord = 1006;
constexpr uint32_t LoggingEnabled = 0x8;
constexpr int32_t LogFileName = 7008;

int32_t editorConfiguration()
{
    // Gives -1 while there is no run state; the callers hand that on to the engine as it is.
    return prg && prg->runState ? prg->runState->getConfigHandle() : -1;
}

void copyText(StrStoreW& into, int32_t handle, int32_t id)
{
    // A null answer or an unbound entry overwrites the store with an empty text, so no earlier
    // value survives.
    const char16_t* text = zorpDll.ZorpGetStringW ? zorpDll.ZorpGetStringW(handle, id) : nullptr;
    into.setString(text ? text : u"");
}

// The main window's count of open engine dialogs, one higher while it lives.
class EngineDialogScope {
public:
    // The pointer is taken once, so the destructor lowers the count of the same window that was
    // raised here, even if mainWindowServices changes in between. That window must outlive the
    // scope.
    EngineDialogScope() : window(mainWindowServices)
    {
        if (window) ++window->engineDialogCount();
    }
    ~EngineDialogScope()
    {
        if (window) --window->engineDialogCount();
    }
    // A copy would lower the count a second time for a single rise.
    EngineDialogScope(const EngineDialogScope&) = delete;
    EngineDialogScope& operator=(const EngineDialogScope&) = delete;

private:
    MainWindowServices* window;
};

}  // namespace

int32_t FreeHandle(int32_t handle, int32_t value)
{
    // Negative means no handle, so freeing a variable that was already cleared is harmless and
    // silent; 0 is passed to the engine like any other handle.
    if (handle < 0) return 0;
    return reported(EngineErrorFreeHandle, zorpDll.ZorpFreeHandle, handle, value);
}

int32_t FreeHandleAndClear(int32_t& handle, int32_t value)
{
    const int32_t result = FreeHandle(handle, value);
    // Cleared even when the engine refused, so that a repeated call returns 0 instead of freeing
    // the same handle twice.
    handle = -1;
    return result;
}

int32_t GetFlag(int32_t handle, int32_t id, uint32_t mask)
{
    return reported(EngineErrorGetFlag, zorpDll.ZorpGetFlag, handle, id, mask);
}

int32_t GetNewHandle(int flags)
{
    const int32_t kind = (flags & NewJobHandle) ? 2 : 0;
    const int32_t handle = reported(EngineErrorGetNewHandle, zorpDll.ZorpGetNewHandle, kind);
    return handle < 0 ? -1 : handle;
}

int32_t RunJob(QWidget* owner, int32_t configuration, int32_t job, int32_t mode)
{
    const int32_t result = zorpDll.ZorpRunJob ? zorpDll.ZorpRunJob(engineOwner(owner), configuration, job, mode) : -1;
    // This call does not use reported(), which would show the refusals -10 and -20 as errors.
    if (result < 0 && result != -10 && result != -20) ReportEngineError(EngineErrorRunJob);
    return result;
}

int32_t SetInteger(int32_t handle, int32_t id, int32_t value)
{
    return reported(EngineErrorSetInteger, zorpDll.ZorpSetInteger, handle, id, value);
}

int32_t SetStringW(int32_t handle, int32_t id, const char16_t* text)
{
    return reported(EngineErrorSetStringW, zorpDll.ZorpSetStringW, handle, id, text);
}

int32_t SetString3W(int32_t id, const char16_t* text)
{
    return reported(EngineErrorSetString3W, zorpDll.ZorpSetString3W, id, text);
}

int32_t SetFlag(int32_t handle, int32_t id, uint32_t mask, int32_t value)
{
    return reported(EngineErrorSetFlag, zorpDll.ZorpSetFlag, handle, id, mask, value);
}

int32_t SetJobCodePage(int32_t job, int32_t codePage)
{
    if (job < 0) return job;
    if (!zorpDll.ZorpSetInteger) return -1;
    // The entry is called directly because SetInteger would report a failure. Code page 1252 is
    // passed unchanged, while -3 becomes -1.
    return zorpDll.ZorpSetInteger(job, 5008, codePage < 0 ? -1 : codePage);
}

bool CheckLogFileExists(QWidget*, const char16_t* path)
{
    std::error_code error;
    // The error-code overload keeps exists() from throwing; a path that cannot be examined counts
    // as missing. Only existence is tested, not the kind of file.
    if (path && *path && std::filesystem::exists(toUtf8(path), error)) return true;
    const char16_t* text = u"There is currently no log file on disk.";
    const char16_t* caption = u"Zorp: No Log File On Disk";
    const char16_t* instruction = u"No log file.";
    if (mainWindowServices)
        mainWindowServices->ShowMessageDialog(text, caption, MainWindowServices::MessageInformation, instruction,
                                              nullptr);
    else
        TaskMessageBox(nullptr, text, caption, 0x10040, instruction);
    return false;
}

void NoteValidationLogNotAFile()
{
    // Only the latest path is kept: repeated validations with one path stay quiet, but a change to
    // another such path and back is reported again.
    static std::u16string noted;   // the path last reported
    const int32_t configuration = editorConfiguration();
    // The engine is asked directly, not through GetFlag, so that a failed query does not raise an
    // error report after a validation. Zero means logging is off, and a negative answer is treated
    // alike.
    if (!zorpDll.ZorpGetFlag || zorpDll.ZorpGetFlag(configuration, LoggingWord, LoggingEnabled) <= 0) return;
    StrStoreW path;
    copyText(path, configuration, LogFileName);
    struct stat info {};
    // A log that does not exist yet fails stat() and is passed over. stat() follows symbolic
    // links, so a link to a regular file counts as a file.
    if (path.isEmpty() || ::stat(toUtf8(path.view()).c_str(), &info) != 0 || S_ISREG(info.st_mode)) return;
    if (noted == path.view() || !mainWindowServices) return;
    // Remembered only once a main window is there to show the line; a path met without one can
    // still be reported later.
    noted = path.view();
    mainWindowServices->ShowStatusText((u"The validation log \"" + noted +
                                        u"\" is not a file: validations are not logged there.").c_str(),
                                       MainWindowServices::StatusRed);
}

int GetNetworkConfig(NetworkConfigClassW* settings, int flags)
{
    if (!settings) return -1;
    const int32_t configuration = editorConfiguration();
    if (zorpDll.ZorpGetIntegerEZ) {
        const int32_t word = zorpDll.ZorpGetIntegerEZ(configuration, 4003);
        // A negative answer is an error code rather than a set of flags, so the record then keeps
        // the flags it came with.
        if (word >= 0) settings->flags = static_cast<unsigned>(word);
    }
    copyText(settings->proxyHost, configuration, 7002);
    copyText(settings->proxyPort, configuration, 7003);
    copyText(settings->proxyUser, configuration, 7006);
    copyText(settings->proxyPassword, configuration, 7007);
    // The default agent wins when both flags are set; with neither, the record's agent text is
    // left alone.
    if (flags & NetworkDefaultAgent)
        NetworkConfigClassW::setDefaultAgent(settings->agent, 1);
    else if (flags & NetworkUpdateCheckAgent)
        settings->agent.setString(u"Zorp Update Check");
    return 0;
}

QWidget* ownerWindowOf(int ownerFlags)
{
    // The batch wizard is tested first and so decides when both owner bits are set.
    if (ownerFlags & OwnerBatchWizard) return batchWizardServices ? batchWizardServices->widget() : nullptr;
    if (ownerFlags & OwnerDragDropWindow) return dragDropWindow;
    return mainWindowServices ? mainWindowServices->widget() : nullptr;
}

int32_t ShowConfigurationEditor(QWidget*, int32_t mode, int ownerFlags)
{
    const int32_t configuration = editorConfiguration();
    return reported(EngineErrorConfigurationEditor, zorpDll.ZorpOpenConfigurationEditor,
                    engineOwner(ownerWindowOf(ownerFlags)), configuration, mode);
}

bool ShowValidatorEngineOptions(QWidget* owner, int32_t page)
{
    EngineDialogScope open;
    const int32_t configuration = editorConfiguration();
    return zorpDll.ZorpOpenValidatorOptions &&
           zorpDll.ZorpOpenValidatorOptions(engineOwner(owner), configuration, page) == 1;
}
