/*
 * Finds the Tidy profiles in one folder and maps between their names and their files. The folder
 * is read anew on each call of list, so nothing here has to be refreshed when files come or go.
 * list strips the extension from file names and fileOf puts it back. editedFile picks the first
 * listed profile that has a file, and makeExample relies on that to write the example only when
 * there is none.
 */
#include "engine/tools/tidyprofiles.h"

#include "engine/enginepaths.h"
#include "foundation/char16.h"
#include "foundation/safefilewrite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

const std::u16string defaultName = u"Default";
const std::u16string extension = u".cfg";
const std::u16string exampleName = u"Example";

// The first comment line is the profile's hint in the profile menus.
constexpr const char* exampleProfile =
    "// Example profile: indented, no wrapping, lower-case tags; a copy to start your own profiles from\n"
    "//\n"
    "// Each file \"<name>.cfg\" in this folder is one profile of Pretty Print/Fix, named\n"
    "// by its file name (Tools > Pretty Print/Fix > Select Current Profile). The first\n"
    "// comment line is the profile's hint in that menu. Comment lines begin with\n"
    "// \"//\" or \"#\". Every other line sets one of HTML Tidy's options as\n"
    "// \"option: value\"; options not set keep what Pretty Print/Fix uses by default\n"
    "// (content indented where it helps, no wrapping, no generator mark). \"tidy\n"
    "// -help-config\" lists every option with its values.\n"
    "// After a change here choose \"Reload Profiles\" in the same menu.\n"
    "\n"
    "// Indent block content by two spaces.\n"
    "indent: auto\n"
    "indent-spaces: 2\n"
    "// Never wrap long lines (a number is the column to wrap at).\n"
    "wrap: 0\n"
    "// Write tags and attribute names in lower case.\n"
    "uppercase-tags: no\n"
    "uppercase-attributes: no\n"
    "// Write XHTML instead of HTML.\n"
    "// output-xhtml: yes\n";

// Reads at most 20 lines, skipping blank ones, and stops at the first line that is neither blank
// nor a comment. "// Wide lines" gives "Wide lines"; a first comment line with nothing after its
// sign gives an empty hint. A file that cannot be opened gives an empty hint too.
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
    // The default entry is there even without a folder or a file, so the result is never empty and
    // front() below is valid.
    std::vector<Profile> profiles{{defaultName, u"HTML Tidy's settings for pretty printing"}};
    std::error_code ec;
    std::vector<Profile> files;
    // With the error code passed, a missing folder gives an empty loop and not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(toUtf8(folder()), ec)) {
        std::u16string name = fromUtf8(entry.path().filename().string());
        // The size test drops a file called just ".cfg", which would leave an empty name.
        if (!entry.is_regular_file(ec) || name.size() <= extension.size() || !name.ends_with(extension)) continue;
        name.resize(name.size() - extension.size());
        Profile p{name, hintOf(entry.path())};
        // A file for the default profile adds no second entry; it only replaces the built-in hint,
        // and only when it has one of its own.
        if (name == defaultName) profiles.front().hint = p.hint.empty() ? profiles.front().hint : p.hint;
        else files.push_back(std::move(p));
    }
    // Names compare by code unit, so ASCII capitals come before small letters. The default entry
    // is not part of this sort and stays in front.
    std::sort(files.begin(), files.end(), [](const Profile& a, const Profile& b) { return a.name < b.name; });
    profiles.insert(profiles.end(), files.begin(), files.end());
    return profiles;
}

std::u16string fileOf(const std::u16string& name)
{
    // The name becomes part of a path, so one with a slash, which could lead to another folder,
    // gets no file; nor does one that begins with a dot.
    if (name.empty() || name.find(u'/') != std::u16string::npos || name.front() == u'.') return {};
    std::u16string file = folder() + u"/" + name + extension;
    std::error_code ec;
    return std::filesystem::is_regular_file(toUtf8(file), ec) ? file : std::u16string();
}

std::u16string editedFile()
{
    // The default profile is asked first, so its file wins when it exists; after it the files
    // follow in name order.
    for (const Profile& profile : list())
        if (std::u16string file = fileOf(profile.name); !file.empty()) return file;
    return folder() + u"/" + exampleName + extension;
}

bool makeExample()
{
    // This is an existing profile's file whenever there is one, so the test below returns early
    // and the example is written only into a folder without usable profiles.
    const std::u16string file = editedFile();
    std::error_code ec;
    if (std::filesystem::exists(toUtf8(file), ec)) return true;
    std::filesystem::create_directories(toUtf8(folder()), ec);
    const std::string path = toUtf8(file);
    // A negative descriptor means the file was not created, and the write below is then skipped.
    const int fd = createNewPrivateFile(path);
    std::string error;
    return fd >= 0 && writeAndClose(fd, exampleProfile, path, error);
}

} // namespace TidyProfiles
