/*
 * Makes the program's shared objects in order of dependence and takes them down by explicit
 * resets.
 */
#include "app/prgclass.h"

#include "app/interfaceclass.h"
#include "app/prgconfigclass.h"
#include "app/toolsclass.h"
#include "app/volatileclass.h"

prgclass::prgclass()
{
    InitProgramPaths(folders);
    prg = this;
    try {
        runState = std::make_unique<volatileclass>();
        toolSettings = std::make_unique<toolsclass>();
        editorOptions = std::make_unique<prgconfigclass>();
        if (makeBatchWizardOptions) batchWizardOptions = makeBatchWizardOptions();
        if (makeAccessControl) accessControl = makeAccessControl();
        // Takes raw pointers to the registry accessor and the run-time state, so both must exist
        // first and outlive it.
        interfaceSettings = std::make_unique<interfaceclass>(folders.registry.get(), runState.get());
    } catch (...) {
        // A throwing constructor never reaches the destructor, so `prg` is cleared here.
        prg = nullptr;
        throw;
    }
}

prgclass::~prgclass()
{
    // Left to themselves, members would end in reverse order of declaration, with folders first
    // and interfaceSettings last.
    interfaceSettings.reset();
    editorOptions.reset();
    toolSettings.reset();
    batchWizardOptions.reset();
    accessControl.reset();
    runState.reset();
    folders.registry.reset();
    if (prg == this) prg = nullptr;
}
