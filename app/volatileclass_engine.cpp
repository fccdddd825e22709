// The run-time state's side of the engine binding: loading, binding,
// identifying, and the editor's configuration handle.
#include "app/volatileclass.h"

#include "app/commandqueue.h"
#include "app/enginebinding.h"
#include "app/engineerror.h"
#include "app/prgclass.h"
#include "app/spellservices.h"
#include "app/statustext.h"
#include "app/taskmessagebox.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"
#include "foundation/pathjoin.h"
#include "foundation_qt/shellopen.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/mainwindowservices.h"

#include <dlfcn.h>

#include <optional>

namespace {

// The number the engine is told identifies this front end (global 16025).
constexpr int32_t FrontEndId = 1;

// Opens one engine file of the program folder; on failure appends the reason
// as a line to `reasons`.
void* openEngineFile(const StrStoreW& fileName, StrStoreW& reasons)
{
    // Without prg the folder is empty, and an empty or relative folder is refused. dlopen searches
    // the system's library directories for a name without a slash and resolves a relative path
    // against the current directory, so only an absolute path pins the file to the program folder.
    const StrStoreW folder = prg ? prg->folders.programFolder : StrStoreW();
    if (folder.isEmpty() || folder.view().front() != kPathSep) {
        reasons.append(fileName);
        reasons.append(u": the program folder is not known.\n");
        return nullptr;
    }
    const StrStoreW path = joinPath(folder.view(), fileName.view());
    // Reading dlerror clears any earlier error, so the text fetched after a failed dlopen belongs
    // to this call.
    dlerror();
    // RTLD_NOW resolves the library's undefined functions here, so a missing dependency fails as a
    // load error rather than in the middle of a later call.
    void* module = dlopen(toUtf8(path.view()).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module) {
        const char* reason = dlerror();
        reasons.append(fromUtf8(reason ? reason : "unknown error").c_str());
        reasons.appendChar(u'\n');
    }
    return module;
}

// A failure message of the loader: error box with OK, no owner control, the
// record naming the loader's owner window.
void showLoadFailure(QWidget* owner, const StrStoreW& text, const char16_t* caption, const char16_t* instruction,
                     const StrStoreW* details = nullptr)
{
    JkTDInfo info(owner);
    info.useParentWindow = owner ? 1 : 0;
    if (details && !details->isEmpty()) info.setExpandedText(details->getText());
    TaskMessageBox(nullptr, text.getText(), caption, 0x10010, instruction, &info);
}

}  // namespace

// Turns an Exception thrown by bindEngine into a message and a return code; the ordinary failures
// already come back as codes with their message shown.
int volatileclass::loadDLL(QWidget* owner, int flags)
{
    try {
        return bindEngine(owner, flags);
    } catch (const Exception& e) {
        // Marks the state first, because building or showing the message may throw again and the
        // mark must be set by then.
        setDLLBad();
        try {
            StrStoreW text(u"The validator DLL could not be loaded because of an internal error.");
            AppendExceptionText(e, text, nullptr);
            showLoadFailure(owner, text, u"Zorp: DLL Load Error", u"Can't load DLL. Can't continue.");
        } catch (const Exception&) {
            // The start has failed already; the message is lost with the memory it needed.
        }
        return EngineLoadError;
    }
}

// Works in stages that share `result`: open the library, bind its functions, identify the front
// end and check the version, then install the callbacks. A stage that fails sets a code, and the
// stages after it are skipped. With KeepLoadedEngine and a loaded engine the opening is skipped,
// but the identification and callbacks are sent again.
int volatileclass::bindEngine(QWidget* owner, int flags)
{
    int result = 0;
    // Declared outside the block so that it lives until the function returns, not just until the
    // library is open.
    std::optional<WindowControl> busy;
    if (!(flags & KeepLoadedEngine) || !engineModule) {
        if (mainWindowServices) {
            busy.emplace(WindowControl::KeepScreenCursor, mainWindowServices->widget());
            busy->setBusyCursor();
        }
        SetStatusText(u"Loading the validator engine...", 0);
        // Ends the old binding before a new module is stored; otherwise its handle would be
        // overwritten without a dlclose, and configHandle would outlive the binding it came from.
        unloadEngine();
        StrStoreW reasons;
        // Both attempts append to the same `reasons`, so the message's details explain each file
        // that failed. When the fallback opens, the first reason is dropped unseen.
        engineModule = openEngineFile(engineFileName, reasons);
        if (!engineModule) engineModule = openEngineFile(engineFallbackFileName, reasons);
        if (!engineModule) {
            reasons.trimRightWhitespace();
            showLoadFailure(owner,
                            StrStoreW(u"Cannot load validator DLL (this DLL is required). Reinstalling this software "
                                      u"using the setup program may correct the problem."),
                            engineFileName.getText(), u"Can't load DLL. Can't continue.", &reasons);
            result = EngineNotLoaded;
        } else {
            if (InitDLLPointers(engineModule) < 0) {
                StrStoreW text(u"Cannot initialize DLL pointers. This is usually caused by an older version of \"");
                text.append(engineFileName);
                text.append(u"\" or \"");
                text.append(engineFallbackFileName);
                text.append(u"\" on your system.\n\nPlease try reinstalling and/or upgrading to the latest version "
                            u"so that the DLL is updated.");
                showLoadFailure(owner, text, u"Zorp: DLL Pointer Initialization Error",
                                u"Can't initialize DLL pointers.");
                result = EngineNotBound;
            }
        }
    }
    // Reached for a freshly bound engine and for a kept one alike; the calls below go through the
    // pointers that InitDLLPointers filled.
    if (result == 0) {
        zorpDll.ZorpSetInteger3(16025, FrontEndId);
        engineVersion = zorpDll.ZorpGetInteger3EZ(16000);
        zorpDll.ZorpSetString3W(17006, FrontEndVersionText);
        zorpDll.ZorpSetString3W(17007, u"Vantor");
        if (!engineVersionAccepted(engineVersion)) {
            StrStoreW text(u"The validator DLL version (");
            // The engine reports its version as an integer in ten-thousandths: 51234 is shown as
            // 5.1234.
            text.append(formatFixed(engineVersion / 10000.0, 4).c_str());
            text.append(u") is too old for this version of the integrated editor (");
            text.append(FrontEndVersionText);
            text.append(u"). Reinstalling this software using the setup program may correct the problem.");
            showLoadFailure(owner, text, u"Zorp: DLL Version Is Too Old", u"Validator DLL is too old.");
            result = EngineTooOld;
        }
    }
    // Callbacks are handed over only once the version is accepted, so an engine that is too old
    // never receives these function addresses.
    if (result == 0) {
        zorpDll.ZorpSetFlag2(26000, 0x8, 1);
        zorpDll.ZorpSetPointer(30002, reinterpret_cast<void*>(&SpellCheckService));
        zorpDll.ZorpSetPointer(30003, reinterpret_cast<void*>(&DictionaryNameService));
        zorpDll.ZorpSetPointer(30004, reinterpret_cast<void*>(&PostMessageWindowText));
        // The program's web pages open through the engine's help.
        setHelpDisplayHook([](const char16_t* address) {
            // The pointer is looked up in zorpDll at the time of the call and tested, since the
            // hook captures nothing and an engine need not supply this function.
            if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(0, 35001, address, 0);
        });
    }
    if (result < 0) setDLLBad();
    return result;
}

// Does nothing without a module, so it can be called before the first load and repeatedly. The
// help hook goes first, while the pointers it uses are still set. Setting configHandle to -1 makes
// the next getConfigHandle ask the new binding for a handle instead of using a number from the old
// one.
void volatileclass::unloadEngine()
{
    if (!engineModule) return;
    // The library stays in the process (it was opened with RTLD_NODELETE);
    // only this binding ends.
    setHelpDisplayHook({});
    dlclose(engineModule);
    engineModule = nullptr;
    ClearDLLPointers();
    configHandle = -1;
}

// Replaces the current configuration handle with a newly read one and returns it, loading the
// engine first if needed. Throws when there is no engine and returns -1 when the engine gives no
// handle. Callers must not keep an earlier handle across this call, because it is freed here.
int32_t volatileclass::loadDLLConfig()
{
    if (!engineModule && (loadDLL(nullptr, 0) < 0 || !engineModule))
        throw Exception(u"volatileclass::loadDLLConfig(): DLL missing or bad");
    if (configHandle >= 0) zorpDll.ZorpFreeHandle(configHandle, 0);
    // Cleared before the new request, so that a failure below leaves -1 and not the number of a
    // freed handle.
    configHandle = -1;
    const int32_t handle = zorpDll.ZorpGetNewHandle(1);
    if (handle < 0) return -1;
    configHandle = handle;
    zorpDll.ZorpSetStringW(handle, 7091, u"ZorpEditor");
    zorpDll.ZorpReadFromRegistry(handle, 0);
    // A configuration that fails to load is reported, but the handle stays in configHandle; later
    // getConfigHandle calls return it without trying again or repeating the message.
    if (zorpDll.ZorpHTMLConfiguration(0, handle, 1) < 0) {
        ReportEngineError(EngineErrorConfigurationFile);
        return handle;
    }
    findErrorsAndWarningsOnlyIndex();
    return handle;
}

// Loads on first use. Zero is a valid handle, only negative values mean none, and the exception of
// loadDLLConfig passes through to the caller.
int32_t volatileclass::getConfigHandle()
{
    return configHandle >= 0 ? configHandle : loadDLLConfig();
}

void volatileclass::findErrorsAndWarningsOnlyIndex()
{
    errorsAndWarningsOnlyIndex = -1;
    if (configHandle < 0 || !engineModule) return;
    const int32_t handle = configHandle;
    errorsAndWarningsOnlyIndex = errorsAndWarningsOnlyIndexOf(
        zorpDll.ZorpGetIntegerEZ(handle, 4005),
        [handle](int32_t index) { return zorpDll.ZorpGetString2W(handle, 11000, index); });
}

// Walks the mode names from index 1, so index 0 is never reported, and a count of 0 or 1 gives -1.
// Case is ignored, null and empty names are skipped, and the last match wins: with count 4 and the
// name at 1 and 3, the result is 3.
int32_t errorsAndWarningsOnlyIndexOf(int32_t count, const std::function<const char16_t*(int32_t index)>& modeName)
{
    int32_t found = -1;
    for (int32_t i = 1; i < count; ++i) {
        const char16_t* name = modeName(i);
        if (name && *name && StrStoreW(name).equalsNoCase(u"errors and warnings only")) found = i;
    }
    return found;
}
