#pragma once
// The template tool: the fields {{date}}, {{time}} and {{filename}} of a
// document replaced by the current date and time in the configuration's
// pictures (7014, 7013) and the document's file name; the tool options turn
// single fields off. A field without a value (no file name) stays as written.

#include "engine/tools/tooloptions.h"
#include "engine/tools/toolwork.h"
#include "foundation/systemtime.h"

// `name` is the document's path or name; `now` the time the fields show.
void fillTemplate(ToolWork& work, const ToolOptions& options, const std::u16string& name, const SystemTime& now);
