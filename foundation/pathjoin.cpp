/*
 * Joins path parts; leading separators of a name are dropped only when the path already has text,
 * so an absolute first part stays absolute.
 */
#include "foundation/pathjoin.h"

StrStoreW& appendPathPart(StrStoreW& path, std::u16string_view name)
{
    while (!name.empty() && name.front() == kPathSep && !path.isEmpty()) name.remove_prefix(1);
    if (!path.isEmpty() && path.view().back() != kPathSep && !name.empty()) path.appendChar(kPathSep);
    path.append(name.data(), static_cast<int>(name.size()));
    return path;
}
