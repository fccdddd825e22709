#pragma once
// The run-time state's records of the document views: the tab records of the
// editor panes and the list of flashing lines. Made on first use (the flash
// list then serves the edit views' jumps); deleted with the state, before its
// documents.

#include "documents/flashlineclass.h"
#include "documents/tabinfoclass.h"

class volatileclass;

TabRecords* GetTabRecords(volatileclass& state);
FlashLineList* GetFlashLines(volatileclass& state);
