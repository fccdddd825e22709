/*
 * Reads and writes settings as text lines, passing values through escape and unescape so that each
 * stays on one line.
 */
#include "engine/configfile.h"

#include "engine/limits.h"
#include "foundation/char16.h"
#include "foundation/safefilewrite.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Doubling backslashes keeps C:\new intact: it is stored as C:\\new, where a single one would be
// read back as a line break. Carriage returns are dropped.
std::string escape(const std::string& value)
{
    std::string out;
    for (char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c != '\r') out += c;
    }
    return out;
}

std::string unescape(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
            // An escaped character other than n stands for itself. A backslash that ends the value
            // has nothing to escape and is kept.
            out += value[i] == 'n' ? '\n' : value[i];
        } else {
            out += value[i];
        }
    }
    return out;
}

} // namespace

namespace ConfigFile {

bool read(const std::u16string& path, SettingsMap& out)
{
    std::ifstream in(toUtf8(path), std::ios::binary);
    if (!in) return false;
    std::string line;
    std::size_t total = 0;
    while (std::getline(in, line)) {
        total += line.size();
        if (total > EngineLimits::maxInputBytes) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The first "=" splits the line, so "a=b=c" gives a the value "b=c". On a bad line,
        // settings already read stay in out.
        std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) return false;
        out[fromUtf8(line.substr(0, eq))] = fromUtf8(unescape(line.substr(eq + 1)));
    }
    return !in.bad();
}

bool write(const std::u16string& path, const SettingsMap& settings)
{
    std::filesystem::path file(toUtf8(path));
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string bytes;
    for (const auto& [name, value] : settings) bytes += toUtf8(name) + '=' + escape(toUtf8(value)) + '\n';
    std::string error;
    return writeFileSafely(file.string(), bytes, error);
}

} // namespace ConfigFile
