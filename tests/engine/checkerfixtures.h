#pragma once
// The suites of the engine's own checkers: the contract fixture under their names.

#include "tests/engine/enginefixture.h"

class CssChecker : public EngineContract {};
