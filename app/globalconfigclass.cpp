/*
 * Works out the program's folders from the running executable and the user's data location, then
 * creates the shared registry accessor. The switch-off value is read through a separate,
 * short-lived accessor, because the shared one is made last. Without a per-user folder, its
 * members keep the values they had.
 */
#include "app/globalconfigclass.h"

#include "app/registrykeys.h"
#include "foundation/char16.h"
#include "foundation/pathjoin.h"
#include "foundation_qt/qtext.h"

#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace {

// The folder of the running executable.
StrStoreW executableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty folder is the sign of failure; nothing is thrown by the link lookup.
    if (error) return StrStoreW();
    return StrStoreW(std::u16string_view(fromUtf8(exe.parent_path().string())));
}

// "AppDataFolder" of the program's root key is "none" in any letter case.
bool perUserFolderSwitchedOff()
{
    JkRegistryExW reg(0);
    // A missing key does not switch the folder off.
    if (!reg.openKey(ProgramRegistryKey, true)) return false;
    StrStoreW value;
    reg.readString(u"AppDataFolder", value);
    return value.equalsNoCase(u"none");
}

// The last remaining character is kept, so the root folder stays "/", while "/data//" becomes
// "/data".
void removeTrailingSeparators(StrStoreW& folder)
{
    while (folder.view().size() > 1 && folder.view().back() == kPathSep) folder.removeFromEnd(1);
}

}  // namespace

void InitProgramPaths(GlobalConfigClass& config)
{
    config.programFolder = executableFolder();
    if (!perUserFolderSwitchedOff()) {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!data.isEmpty()) {
            config.perUserFolderAvailable = 1;
            config.appDataFolder = StrStoreW(viewOf(data));
            removeTrailingSeparators(config.appDataFolder);
            config.perUserDataFolder = joinPath(config.appDataFolder.view(), u"Morvane", u"Zorp", u"14.0");
        }
    }
    config.registry = std::make_unique<JkRegistryExW>(1);
}
