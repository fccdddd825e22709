#pragma once
// The scripts of Debian's node-typescript, node-acorn and node-esprima
// packages (scripts/install-deps installs them), for the script checker's
// differential test and benchmark. Header-only: used by both.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Every .js, .mjs and .cjs file of the packages no larger than `maxBytes`, sorted.
inline std::vector<std::string> scriptCorpus(std::uintmax_t maxBytes)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& package : std::filesystem::directory_iterator("/usr/share/nodejs", ec)) {
        std::string name = package.path().filename().string();
        if (name != "typescript" && name != "esprima" && name.rfind("acorn", 0) != 0) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(package.path(), ec)) {
            std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".js" && ext != ".mjs" && ext != ".cjs")) continue;
            if (entry.file_size() <= maxBytes) files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}
