#pragma once
// Where the result of a file validated as a file goes (a file dropped on the
// drag-and-drop window, or validated again with Revalidate Last Document):
// the main window sets the hook, which shows the file with its results and
// answers whether it took the result handle. Without it the handle is freed.

#include <cstdint>

inline bool (*fileResultsHook)(const char16_t* path, int32_t result) = nullptr;
