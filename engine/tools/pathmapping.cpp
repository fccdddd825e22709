/*
 * Reads numbered prefix pairs from a configuration file and rewrites the links of a document with
 * them. readPathMappings builds the ordered list, and mapPaths scans the markup, collects one edit
 * for each link that fits and applies them together at the end. The order of the list decides
 * which pair wins. makePathMappingFile only supplies a commented starting file and leaves an
 * existing one alone.
 */
#include "engine/tools/pathmapping.h"

#include "engine/configfile.h"
#include "engine/links.h"
#include "engine/markupscan.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"
#include "foundation/safefilewrite.h"

#include <filesystem>

namespace {

// Characters that would end or break an attribute value, written as %XX.
std::u16string escaped(std::u16string_view text)
{
    // A "%" is copied unchanged, so a target already written with %20 is not escaped twice, while
    // "/my site/" becomes "/my%20site/".
    std::u16string out;
    for (char16_t c : text) {
        switch (c) {
        case u'"': out += u"%22"; break;
        case u'\'': out += u"%27"; break;
        case u' ': out += u"%20"; break;
        case u'<': out += u"%3C"; break;
        case u'>': out += u"%3E"; break;
        default: out += c; break;
        }
    }
    return out;
}

class MappingVisitor : public MarkupVisitor {
public:
    MappingVisitor(const std::u16string& text, const PathMappings& mappings) : text_(text), mappings_(mappings) {}

    void tag(const MarkupTag& tag) override
    {
        // End tags carry no links to map.
        if (tag.end) return;
        for (const auto& a : tag.attributes) {
            if (!a.hasValue || !isLinkAttribute(tag.name, a.name)) continue;
            std::u16string_view value = std::u16string_view(text_).substr(a.valueBegin, a.valueEnd - a.valueBegin);
            for (const auto& [from, to] : mappings_) {
                // The comparison is exact, case included, and the pairs are tried in list order; a
                // short prefix listed first hides a longer one after it.
                if (!value.starts_with(from)) continue;
                // "//host/..." is another server, not a path under "/".
                if (from == u"/" && value.starts_with(u"//")) break;
                edits.push_back({a.valueBegin, a.valueBegin + from.size(), escaped(to)});
                break;
            }
        }
    }

    std::vector<TextEdit> edits;

private:
    const std::u16string& text_;
    const PathMappings& mappings_;
};

constexpr const char* describedFile =
    "# The link checker's configuration: the path mappings of the browser's preview.\n"
    "#\n"
    "# Lines are \"name=value\"; lines beginning with \"#\" are comments. With path\n"
    "# mapping on (the web browser's Options > Path Mapping), the\n"
    "# preview copy of a document has every link that begins with a mapped prefix\n"
    "# begin with what the prefix maps to instead, so that links written for the web\n"
    "# server find their files on this computer. Mappings are numbered pairs from 1\n"
    "# on, \"pathmap.from.N\" and \"pathmap.to.N\"; the first pair that fits a link is\n"
    "# used, and the numbering ends at the first missing pair. A mapping of \"/\"\n"
    "# leaves links to other servers (\"//host/...\") alone.\n"
    "#\n"
    "# Example: links from the site's root (\"/images/logo.png\") open the local copy\n"
    "# of the site; remove the \"# \" in front of both lines and name your folder.\n"
    "# pathmap.from.1=/\n"
    "# pathmap.to.1=file:///home/me/site/\n";

} // namespace

bool makePathMappingFile(const std::u16string& file)
{
    const std::string path = toUtf8(file);
    std::error_code ec;
    if (path.empty()) return false;
    // An existing file counts as success and is not written again, which keeps the user's
    // mappings.
    if (std::filesystem::exists(path, ec)) return true;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The result in `ec` is not looked at here; if the folder could not be made, creating the file
    // fails next and the function returns false.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const int fd = createNewPrivateFile(path);
    std::string error;
    return fd >= 0 && writeAndClose(fd, describedFile, path, error);
}

bool readPathMappings(const std::u16string& file, PathMappings& out)
{
    // Cleared before anything can fail, so the caller doesn't go on with mappings from an earlier
    // read.
    out.clear();
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(toUtf8(file), ec)) return true;
    SettingsMap settings;
    if (!ConfigFile::read(file, settings)) return false;
    // Pairs 1, 2 and 4 give two mappings, since the loop stops at the missing 3.
    for (int n = 1;; ++n) {
        auto from = settings.find(u"pathmap.from." + formatInt(n));
        auto to = settings.find(u"pathmap.to." + formatInt(n));
        if (from == settings.end() || to == settings.end()) break;
        // Every link begins with an empty prefix, so such a pair would catch them all. It is left
        // out, but its number still counts and the loop goes on to the next.
        if (!from->second.empty()) out.emplace_back(from->second, to->second);
    }
    return true;
}

void mapPaths(ToolWork& work, const PathMappings& mappings)
{
    if (mappings.empty()) return;
    MappingVisitor visitor(work.text, mappings);
    scanMarkup(splitLines(work.text), visitor);
    work.changedCount = static_cast<int32_t>(visitor.edits.size());
    applyEdits(work.text, visitor.edits);
}
