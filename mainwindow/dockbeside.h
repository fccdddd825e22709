#pragma once
// Docking a panel beside the editor pages of a dock host. The panel goes into
// its area across the panels already shown there (beside the panels of a
// left or right area, above or below those of a bottom or top area), next to
// the editor, so that it keeps the area's whole height (or width). It gets
// its size from the panels shown on that axis first, down to their least
// size, and only then from the editor.

#include <Qt>

class QDockWidget;
class QMainWindow;

// The least width or height a docked panel keeps when it gives room, and
// gets when it shows again.
inline constexpr int LeastPanelSize = 100;

void DockBesideEditor(QMainWindow* host, QDockWidget* panel, Qt::DockWidgetArea area, int size);
