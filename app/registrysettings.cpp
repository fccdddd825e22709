/*
 * Moves the program's settings between the registry and the program object, and deletes stored web
 * credentials on request. The public functions that touch the registry here share one accessor,
 * which settingsRegistry resets for each of them, so their work must not be interleaved. Loading
 * goes key by key; a failed step makes the result false without stopping the later ones. The order
 * matters where defaults have to be in place before a read or have to fill what it left empty.
 */
#include "app/registrysettings.h"

#include "app/interfaceclass.h"
#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/registrykeys.h"
#include "app/settingstable.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "foundation/jkregistryexw.h"
#include "foundation/pathjoin.h"

namespace {

constexpr const char16_t* InstallDirValue = u"InstallDirV140";
constexpr const char16_t* FirstTimeValue = u"FirstTimeAfterInstallEditorV140";

// The shared accessor made ready for one use on HKEY_CURRENT_USER.
JkRegistryExW* settingsRegistry(bool fallbackOn)
{
    // Null without a program object or its accessor; the callers turn that into a false result.
    if (!prg || !prg->folders.registry) return nullptr;
    JkRegistryExW* registry = prg->folders.registry.get();
    registry->reset(fallbackOn);
    registry->setRootKey(registry::Root::CurrentUser);
    return registry;
}

void setScratchPadDefaults(prgclass& program)
{
    prgconfigclass& options = *program.editorOptions;
    const StrStoreW& folder = program.folders.perUserDataFolder;
    // Only an empty path gets the default. LoadSettings calls this before it reads the Options
    // key, so a missing value leaves the default in the field.
    if (options.scratchPad1File.isEmpty()) options.scratchPad1File = joinPath(folder.view(), u"scratchpad1.txt");
    if (options.scratchPad2File.isEmpty()) options.scratchPad2File = joinPath(folder.view(), u"scratchpad2.txt");
}

// The main window's normal bounds start as the stored window bounds.
void setNormalBounds(prgclass& program)
{
    const interfaceclass& ui = *program.interfaceSettings;
    volatileclass& state = *program.runState;
    // The order is left, top, width, height. LoadSettings copies them after the Interface key is
    // read; earlier, the copy would hold the defaults and not the stored bounds.
    state.normalBounds[0] = ui.mainFormLeft;
    state.normalBounds[1] = ui.mainFormTop;
    state.normalBounds[2] = ui.mainFormWidth;
    state.normalBounds[3] = ui.mainFormHeight;
    state.normalBoundsValid = 1;
}

}  // namespace

bool ReadInterfaceFlags()
{
    JkRegistryExW* registry = settingsRegistry(true);
    if (!registry || !prg->interfaceSettings) return false;
    interfaceclass& ui = *prg->interfaceSettings;
    registry->openKey(InterfaceRegistryKey, true);
    // LoadSettings reads both values again through the table, so what is read here only has to
    // serve until then.
    registry->readInteger(u"Flags2V45", ui.flags2V45);
    registry->readInteger(u"Flags5", ui.flags5);
    return registry->close();
}

bool LoadSettings()
{
    JkRegistryExW* registry = settingsRegistry(true);
    if (!registry) return false;
    prgclass& program = *prg;

    // The program folder is the executable's; the stored value is written for
    // the parts that look the installation up, never read back.
    bool ok = registry->openKey(ProgramRegistryKey, true);
    // The call stands to the left of && so that it runs even when ok is already false; the other
    // way round, the first failure would skip it. The lines below follow the same pattern.
    ok = registry->writeString(InstallDirValue, program.folders.programFolder) && ok;
    InitDataFolders();
    setScratchPadDefaults(program);
    // Starting as true makes a missing value count as a first start. NoWriteBack keeps that read
    // from storing anything; the 0 is written at the end, once the defaults are applied.
    bool firstStart = true;
    ok = registry->readBool(FirstTimeValue, firstStart, JkRegistryExW::NoWriteBack) && ok;
    registry->closeKey();

    const std::span<const settings::Value> rows = settings::table();
    ok = settings::loadKey(*registry, program, EditorRegistryKey, rows) && ok;
    // Runs before loadFiles, so that an inserter whose value is missing already has a default file
    // to keep.
    if (settings::inserterValues.defaultFiles) settings::inserterValues.defaultFiles(program);
    ok = settings::loadKey(*registry, program, InterfaceRegistryKey, rows) && ok;
    ok = settings::withKey(*registry, program, InterfaceRegistryKey, settings::inserterValues.loadPositions) && ok;
    setNormalBounds(program);
    ok = settings::loadKey(*registry, program, OptionsRegistryKey, rows) && ok;
    ok = settings::withKey(*registry, program, OptionsRegistryKey, settings::inserterValues.loadFiles) && ok;
    // The second run fills in a file that the stored values have left empty.
    if (settings::inserterValues.defaultFiles) settings::inserterValues.defaultFiles(program);
    if (settings::batchWizardKey.load) ok = settings::batchWizardKey.load(*registry, program) && ok;
    ok = settings::loadKey(*registry, program, ToolsRegistryKey, rows) && ok;
    ok = settings::loadKey(*registry, program, FileFiltersRegistryKey, rows) && ok;

    // Comes after all the keys, because loading Flags3 could set the cleared bit again. If a step
    // above failed, neither the defaults nor the 0 are written, and the next start counts as the
    // first once more.
    if (firstStart && ok && ApplyFirstRunDefaults())
        ok = registry->openKey(ProgramRegistryKey, true) && registry->writeInteger(FirstTimeValue, 0);
    registry->close();
    return ok;
}

bool ApplyFirstRunDefaults()
{
    if (!prg || !prg->runState || !prg->interfaceSettings) return false;
    prg->runState->stateFlags |= volatileclass::FirstStart;
    // Clears one bit and keeps the others: 0x2003 becomes 0x0003. The change reaches the registry
    // with the next SaveSettings.
    prg->interfaceSettings->flags3 &= ~0x2000u;
    return true;
}

bool SaveSettings()
{
    JkRegistryExW* registry = settingsRegistry(false);
    if (!registry) return false;
    prgclass& program = *prg;
    const std::span<const settings::Value> rows = settings::table();
    bool ok = true;
    for (const char16_t* key : {EditorRegistryKey, InterfaceRegistryKey, OptionsRegistryKey})
        ok = settings::saveKey(*registry, program, key, rows) && ok;
    ok = settings::withKey(*registry, program, InterfaceRegistryKey, settings::inserterValues.savePositions) && ok;
    if (settings::batchWizardKey.save) ok = settings::batchWizardKey.save(*registry, program) && ok;
    for (const char16_t* key : {ToolsRegistryKey, FileFiltersRegistryKey})
        ok = settings::saveKey(*registry, program, key, rows) && ok;
    registry->close();
    // The file-type scheme records last, each below "FileTypesAndParsers".
    if (SaveParserSchemeRecords(program.runState->schemes.get(), FileTypesAndParsersKey) < 0) ok = false;
    return ok;
}

bool DeleteOpenFromWebCredentials(QWidget* owner, int mode, int flags)
{
    if (mode != DeleteUserNamesAndPasswords && mode != DeletePasswordsOnly) return true;
    JkRegistryExW* registry = settingsRegistry(false);
    bool ok = registry != nullptr;
    if (registry) {
        // The passwords are deleted on the next line even when deleting the names has failed.
        if (mode == DeleteUserNamesAndPasswords) ok = registry->deleteKey(OpenFromWebUsernamesRegistryKey) && ok;
        ok = registry->deleteKey(OpenFromWebPasswordsRegistryKey) && ok;
        registry->close();
    }
    // Tests the lowest bit, so flags 3 reports and flags 2 does not. A missing accessor has made
    // ok false and is reported as an error too.
    if ((flags & 1) && mode == DeleteUserNamesAndPasswords) {
        if (ok)
            TaskMessageBox(owner, u"The username and password registry keys have been deleted successfully.",
                           u"Zorp: Success", 0x10040, u"Success!");
        else
            TaskMessageBox(owner, u"An error occurred deleting the username and password registry keys.",
                           u"Zorp: Error Occurred", 0x10010, u"Delete failed.");
    }
    return ok;
}
