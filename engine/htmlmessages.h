#pragma once
// The engine message of an HTML conformance problem: type, text, category and
// ID, placed at its UTF-16 character.

#include "engine/htmlproblems.h"
#include "engine/resultdata.h"
#include "engine/textposition.h"

Message htmlMessage(const HtmlProblem& problem, MessagePositions& positions);
