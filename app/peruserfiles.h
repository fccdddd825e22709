#pragma once
// The default files of the per-user data folder, copied there from the
// program folder at their first use.

#include <string_view>

class GlobalConfigClass;

// When `path` is the per-user data folder's file `name` and is missing, the
// program folder's file of that name is copied there (the folder made as
// needed). A file there is never overwritten; any other path is left alone.
void ProvidePerUserFile(const GlobalConfigClass& config, std::u16string_view path, std::u16string_view name);
