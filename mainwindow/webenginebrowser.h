#pragma once
// The program's embedded browser: a web engine view behind IntegratedBrowser.
// Its pages share one profile kept in memory; a local page loads the files it
// uses from any local folder, and neither its scripts nor a page from the web
// read a local file (LocalFileGuard, localfileguard.h).

#include "mainwindow/integratedbrowser.h"

#include <memory>

class QWidget;

std::unique_ptr<IntegratedBrowser> makeWebEngineBrowser(QWidget* parent);
