#pragma once
// The path-mapping pass over a browser-preview copy: every link of the
// document that begins with a mapped prefix gets the prefix it maps to. The
// mappings are pairs "pathmap.from.N" / "pathmap.to.N" (N = 1, 2, ...) of the
// link checker's configuration file (7073); the first one that fits wins.

#include "engine/tools/toolwork.h"

#include <string>
#include <utility>
#include <vector>

using PathMappings = std::vector<std::pair<std::u16string, std::u16string>>;

// False when the file exists but cannot be read (no file: no mappings).
bool readPathMappings(const std::u16string& file, PathMappings& out);
// Writes the file with its settings explained and only examples set (in
// comments), when it does not exist; false when it cannot be written.
bool makePathMappingFile(const std::u16string& file);

void mapPaths(ToolWork& work, const PathMappings& mappings);
