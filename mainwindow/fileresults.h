#pragma once
// The main window's fileResultsHook (documents/fileresults.h): the file opens
// in a tab that takes the result handle and shows it as F6 shows a
// document's results. A file already open in a tab is not given the file's
// result: the tab's own text, which may have changes not saved, is what its
// results must describe, and is validated as F6 validates it. True when a
// tab took the handle.

#include <cstdint>

bool showFileResults(const char16_t* path, int32_t result);
