#pragma once
// Which checker a document goes to: by its name's extension, else its
// Content-Type, else its first markup.

#include "engine/documenttext.h"

#include <string>
#include <vector>

DocumentKind documentKind(const std::u16string& name, const std::u16string& contentType, const TextLines& lines);
