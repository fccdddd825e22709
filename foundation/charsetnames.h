#pragma once
// Charset names of the web (as in HTTP headers, XML declarations and meta
// elements) mapped to code-page numbers.

#include <string_view>

// The code page of a charset name, compared without case; -1 when unknown.
int charsetNameToCodePage(std::string_view name);
