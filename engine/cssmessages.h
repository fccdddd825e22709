#pragma once
// The engine message of a style sheet problem: type, text, category and ID.

#include "engine/cssproblems.h"
#include "engine/resultdata.h"

Message cssMessage(const CssProblem& problem);
