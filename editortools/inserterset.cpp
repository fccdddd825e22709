/*
 * Ties the run-time state's inserter list to the settings: four handlers placed in
 * settings::inserterValues load and save positions and widths, load the configuration file names
 * and fill in default files. They work on program.runState, and apart from saving they reach the
 * list through GetInserterList, so the first of them to run builds it. The state receives the
 * matching release function together with the list.
 */
#include "editortools/inserterset.h"

#include "app/settingstable.h"
#include "foundation/jkregistryexw.h"

namespace {

// Deleting the list destroys the inserters it owns; the null pointer makes a later GetInserterList
// build a new set.
void releaseInserters(volatileclass& state)
{
    delete state.inserters;
    state.inserters = nullptr;
}

std::u16string valueName(const inserterclass& inserter, const char16_t* suffix)
{
    return inserter.registryName + suffix;
}

bool loadPositions(JkRegistryExW& registry, prgclass& program)
{
    bool ok = true;
    for (const auto& inserter : *GetInserterList(*program.runState)) {
        const int flags = JkRegistryExW::WriteBackMissing;
        // The call stands before "&& ok", so one failed value does not keep the others from being
        // read.
        ok = registry.readInteger(valueName(*inserter, u"Top").c_str(), inserter->top, flags) && ok;
        ok = registry.readInteger(valueName(*inserter, u"Left").c_str(), inserter->left, flags) && ok;
        ok = registry.readInteger(valueName(*inserter, u"Width").c_str(), inserter->width, flags) && ok;
    }
    return ok;
}

bool savePositions(JkRegistryExW& registry, prgclass& program)
{
    // Without a list there is nothing to write; GetInserterList here would build one just to save
    // its initial values.
    if (!program.runState->inserters) return true;
    bool ok = true;
    for (const auto& inserter : *program.runState->inserters) {
        ok = registry.writeInteger(valueName(*inserter, u"Top").c_str(), inserter->top) && ok;
        ok = registry.writeInteger(valueName(*inserter, u"Left").c_str(), inserter->left) && ok;
        ok = registry.writeInteger(valueName(*inserter, u"Width").c_str(), inserter->width) && ok;
    }
    return ok;
}

bool loadFiles(JkRegistryExW& registry, prgclass& program)
{
    bool ok = true;
    for (const auto& inserter : *GetInserterList(*program.runState)) {
        // A missing value is written back empty: the default file is not stored.
        StrStoreW file;
        ok = registry.readString(valueName(*inserter, u"ConfigFileV140").c_str(), file,
                                 JkRegistryExW::WriteBackMissing) &&
             ok;
        inserter->configFile = file.view();
    }
    return ok;
}

void defaultFiles(prgclass& program)
{
    const StrStoreW& folder =
        program.folders.perUserDataFolder.isEmpty() ? program.folders.programFolder : program.folders.perUserDataFolder;
    setDefaultInserterFiles(*GetInserterList(*program.runState), std::u16string(folder.view()));
}

// Runs during static initialisation, so the handlers are set without a call from elsewhere; the
// constant itself carries no information.
const bool inserterValueHooks = [] {
    settings::inserterValues = {&loadPositions, &savePositions, &loadFiles, &defaultFiles};
    return true;
}();

} // namespace

InserterList* GetInserterList(volatileclass& state)
{
    if (!state.inserters) {
        state.inserters = makeInserterSet().release();
        state.releaseInserters = releaseInserters;
    }
    return state.inserters;
}

// The slash is added here, so the folder comes without one: "/data" and "a.xml" give
// "/data/a.xml". Any other configured name is kept.
void setDefaultInserterFiles(InserterList& inserters, const std::u16string& folder)
{
    for (const auto& inserter : inserters)
        if (inserter->configFile.empty() || inserter->configFile == u"\\" || inserter->configFile == u"/")
            inserter->configFile = folder + u"/" + inserter->defaultFile;
}
