#include "engine/tools/tidyprofiles.h"

#include "engine/enginepaths.h"
#include "foundation/char16.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

const std::u16string defaultName = u"Default";
const std::u16string extension = u".cfg";

std::u16string hintOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    for (int n = 0; n < 20 && std::getline(in, line); ++n) {
        std::string_view l(line);
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.remove_suffix(1);
        if (l.starts_with("//")) l.remove_prefix(2);
        else if (l.starts_with("#")) l.remove_prefix(1);
        else if (l.empty()) continue;
        else break;
        while (!l.empty() && l.front() == ' ') l.remove_prefix(1);
        return fromUtf8(std::string(l));
    }
    return {};
}

} // namespace

namespace TidyProfiles {

std::u16string folder() { return EnginePaths::dataFile(u"tidyprofiles"); }

std::vector<Profile> list()
{
    std::vector<Profile> profiles{{defaultName, u"HTML Tidy's settings for pretty printing"}};
    std::error_code ec;
    std::vector<Profile> files;
    for (const auto& entry : std::filesystem::directory_iterator(toUtf8(folder()), ec)) {
        std::u16string name = fromUtf8(entry.path().filename().string());
        if (!entry.is_regular_file(ec) || name.size() <= extension.size() || !name.ends_with(extension)) continue;
        name.resize(name.size() - extension.size());
        Profile p{name, hintOf(entry.path())};
        if (name == defaultName) profiles.front().hint = p.hint.empty() ? profiles.front().hint : p.hint;
        else files.push_back(std::move(p));
    }
    std::sort(files.begin(), files.end(), [](const Profile& a, const Profile& b) { return a.name < b.name; });
    profiles.insert(profiles.end(), files.begin(), files.end());
    return profiles;
}

std::u16string fileOf(const std::u16string& name)
{
    if (name.empty() || name.find(u'/') != std::u16string::npos || name.front() == u'.') return {};
    std::u16string file = folder() + u"/" + name + extension;
    std::error_code ec;
    return std::filesystem::is_regular_file(toUtf8(file), ec) ? file : std::u16string();
}

} // namespace TidyProfiles
