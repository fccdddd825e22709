#include "engine/tools/pathmapping.h"

#include "engine/configfile.h"
#include "engine/links.h"
#include "engine/markupscan.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"

#include <filesystem>

namespace {

// Characters that would end or break an attribute value, written as %XX.
std::u16string escaped(std::u16string_view text)
{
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
        if (tag.end) return;
        for (const auto& a : tag.attributes) {
            if (!a.hasValue || !isLinkAttribute(tag.name, a.name)) continue;
            std::u16string_view value = std::u16string_view(text_).substr(a.valueBegin, a.valueEnd - a.valueBegin);
            for (const auto& [from, to] : mappings_) {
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

} // namespace

bool readPathMappings(const std::u16string& file, PathMappings& out)
{
    out.clear();
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(toUtf8(file), ec)) return true;
    SettingsMap settings;
    if (!ConfigFile::read(file, settings)) return false;
    for (int n = 1;; ++n) {
        auto from = settings.find(u"pathmap.from." + formatInt(n));
        auto to = settings.find(u"pathmap.to." + formatInt(n));
        if (from == settings.end() || to == settings.end()) break;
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
