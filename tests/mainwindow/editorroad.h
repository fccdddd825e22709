#pragma once
// Fixture of the editor road: the started main window with documents opened
// from files as a user opens them, driven through the window's own menus,
// keys and panes.

#include "documentcommandsfixture.h"

class EditorRoad : public DocumentCommandsFixture {};
