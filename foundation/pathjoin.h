#pragma once
// Building file paths: the one separator and the join helper. Code that puts
// a path together from a folder and names goes through joinPath, never
// through separator literals.

#include "foundation/strstorew.h"

#include <string_view>

inline constexpr char16_t kPathSep = u'/';

// Appends `name` to `path` with exactly one separator between them (none when
// `path` is empty). Returns `path`.
StrStoreW& appendPathPart(StrStoreW& path, std::u16string_view name);

// folder + "/" + name + "/" + ... as one path.
template <typename... Names>
StrStoreW joinPath(std::u16string_view folder, Names... names)
{
    StrStoreW path(folder);
    (appendPathPart(path, std::u16string_view(names)), ...);
    return path;
}
