#pragma once
// Starting a batch run from the window: the run lives in the folder above
// this one, which sets the hook at start.

#include <cstdint>
#include <vector>

class QThread;
class fileinfoclass;

// Makes and starts the control thread of a run (mode bit 0: a run over the
// open documents listed, not owned). The caller owns the thread and deletes
// it once it has finished; the thread hands over what it did on its own object
// as it ends (foundation/racehandover.h). Null where runs cannot start.
using BatchRunStarter = QThread* (*)(uint32_t mode, std::vector<fileinfoclass*> documents);
inline BatchRunStarter batchRunStarter = nullptr;
