#pragma once
// The configuration's say over a validation's messages: type overrides and
// disabled message IDs (13000/13001), messages disabled by their exact text
// (21004), and the validation mode's choice of types.

#include "engine/resultdata.h"
#include "engine/validationoptions.h"

#include <vector>

void applyOptions(std::vector<Message>& messages, const ValidationOptions& options);
