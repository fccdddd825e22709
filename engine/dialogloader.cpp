// Loads the dialogs library from the engine's own folder at the first dialog.

#include "engine/dialogcalls.h"

#include "engine/globalvalues.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

// The folder of this library, with its final "/".
std::string engineFolder()
{
    Dl_info info{};
    // Looking up an address inside this library gives the library's own path, not that of the
    // program that loaded it.
    if (!dladdr(reinterpret_cast<void*>(&showEngineDialog), &info) || !info.dli_fname) return {};
    std::string path = info.dli_fname;
    if (path.empty() || path[0] != '/') return {};
    std::size_t slash = path.rfind('/');
    // "/opt/app/libengine.so" gives "/opt/app/", ready for a file name to be appended.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

ShowEngineDialogFunction dialogsEntry()
{
    // One attempt per process: after a failure the entry stays null and later calls answer -10 at
    // once. The module is never closed, since the entry points into it.
    static std::once_flag loaded;
    static ShowEngineDialogFunction entry = nullptr;
    std::call_once(loaded, [] {
        std::string folder = engineFolder();
        if (folder.empty()) return;   // only an absolute path is loaded
        void* module = dlopen((folder + EngineDialogsLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module) entry = reinterpret_cast<ShowEngineDialogFunction>(dlsym(module, ShowEngineDialogName));
    });
    return entry;
}

} // namespace

int32_t showEngineDialog(EngineDialogRequest& request)
{
    ShowEngineDialogFunction entry = dialogsEntry();
    if (!entry) return DialogsUnavailable;
    // The order must follow the fields of EngineCalls. The services are read at each call, so one
    // registered after the first dialog is still seen. The table lives only until the dialog
    // returns.
    const EngineCalls calls{&ZorpGetFlag,       &ZorpSetFlag,    &ZorpGetIntegerEZ,  &ZorpSetInteger,
                            &ZorpGetStringW,    &ZorpSetStringW, &ZorpGetString2W,   &ZorpGetInteger2EZ,
                            &ZorpSetInteger2,   &ZorpSetInteger4W,
                            GlobalValues::spellCheckService(),
                            GlobalValues::dictionaryNameService()};
    request.engine = &calls;
    return entry(&request);
}
