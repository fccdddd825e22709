#pragma once
// prgclass: the one program object. Created first and destroyed last, reached
// everywhere through `prg`, which is set as soon as the folders exist and
// before any member is made: a member made later may reach the program object
// and the members made before it.
//
// Construction: folders and registry accessor, `prg`, run-time state, tool
// settings, editor options, batch wizard options, update-check state,
// interface settings.
// Destruction: interface settings, editor options, tool settings, batch wizard
// options, update-check state, run-time state, registry accessor, folders.

#include "app/globalconfigclass.h"
#include "foundation_qt/criticalsection.h"

#include <memory>

class AccessControlW;
class batchwizclass;
class interfaceclass;
class prgconfigclass;
class toolsclass;
class volatileclass;

class prgclass {
public:
    prgclass();
    ~prgclass();
    prgclass(const prgclass&) = delete;
    prgclass& operator=(const prgclass&) = delete;

    std::unique_ptr<interfaceclass> interfaceSettings;
    std::unique_ptr<volatileclass> runState;
    std::unique_ptr<prgconfigclass> editorOptions;
    std::unique_ptr<toolsclass> toolSettings;
    std::shared_ptr<batchwizclass> batchWizardOptions;   // made through makeBatchWizardOptions; may be null
    std::shared_ptr<AccessControlW> accessControl;   // made through makeAccessControl; may be null
    CriticalSection downloadLock;   // the batch run's download slots
    CriticalSection queueLock;      // the command queue; taken with try-enter only
    GlobalConfigClass folders;
};

// How the program object makes its update-check state. The update check lives
// in a higher folder, which sets this when the program links it; without it
// the program object has none.
inline std::shared_ptr<AccessControlW> (*makeAccessControl)() = nullptr;
// How it makes the batch wizard options, likewise: the batch wizard sets it.
inline std::shared_ptr<batchwizclass> (*makeBatchWizardOptions)() = nullptr;

// The program object; null before it is made and after it ends.
inline prgclass* prg = nullptr;
