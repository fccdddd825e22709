#pragma once
// Pretty print/fix on HTML Tidy with a profile (7092). A document Tidy cannot
// repair comes back unchanged with Tidy's errors as messages.

#include "engine/tools/toolwork.h"

// `xml`: the document is XML (Tidy reads it as XML).
void tidyDocument(ToolWork& work, const std::u16string& profile, bool xml);
