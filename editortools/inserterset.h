#pragma once
// The run-time state's inserters: made on first use (the five of
// makeInserterSet) and deleted with the state; their registry values are
// read and written through the settings' inserter handlers, which this file
// sets when the program links it.

#include "editortools/inserterclass.h"

class volatileclass;

// The state's inserter list, made when missing.
InserterList* GetInserterList(volatileclass& state);

// An inserter whose configuration file is empty (or a lone backslash or
// slash) gets the folder's default file.
void setDefaultInserterFiles(InserterList& inserters, const std::u16string& folder);
