#pragma once
// The program's embedded browser: a web engine view behind IntegratedBrowser.
// Its pages share one profile kept in memory; a local page loads what it
// links within its own folder and its scripts read no local file
// (LocalFileGuard, localfileguard.h).

#include "mainwindow/integratedbrowser.h"

#include <memory>

class QWidget;

std::unique_ptr<IntegratedBrowser> makeWebEngineBrowser(QWidget* parent);
