#pragma once
// The program's embedded browser: a web engine view behind IntegratedBrowser.
// Its pages share one profile kept in memory, in which local pages cannot
// read other local files.

#include "mainwindow/integratedbrowser.h"

#include <memory>

class QWidget;

std::unique_ptr<IntegratedBrowser> makeWebEngineBrowser(QWidget* parent);
