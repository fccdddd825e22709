/*
 * Converts message-ID settings to and from a text file. For reading, the path and size are checked
 * first, then the bytes are split into lines and each setting line either changes the settings or
 * yields a problem text. For writing, the settings are formatted and then either replace the file
 * or go into a newly created one. The settings hold only departures from the defaults, so a line
 * that states a default removes an entry instead of adding one.
 */
#include "engine/messageidfile.h"

#include "engine/limits.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"
#include "foundation/safefilewrite.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iterator>

namespace {

// Both prefixes serve parsing and formatting alike, so what is written can be read back.
constexpr std::string_view typeKey = "msgtype.";
constexpr std::string_view onKey = "msgon.";
// The highest type a line may give, and the one that means no override. It is never stored, which
// keeps the map at 1 to 4.
constexpr int32_t defaultType = 5;
// Text quoted in a problem, at most.
constexpr std::size_t quotedBytes = 60;

// Each line starts with "#", the sample settings included, so parsing skips them all. A line added
// here without it would be taken as a setting or reported as a problem.
constexpr std::string_view describedFile =
    "# The validator's message-ID settings: the type the messages of a message ID\n"
    "# are given, and the message IDs whose messages are not reported.\n"
    "#\n"
    "# Lines are \"name=value\"; lines beginning with \"#\" are comments. The engine\n"
    "# writes this file whenever these settings change (the Results window's\n"
    "# Message Options, the configuration editor). After changing it here, save it\n"
    "# and choose Options > Validator Engine Options > Edit Configuration Files >\n"
    "# Reload Message ID Config; the next validation follows it. A line that is no\n"
    "# setting is reported with its number and left out.\n"
    "#\n"
    "# msgtype.<ID>=<type> gives the messages of that ID another type: 1 error,\n"
    "#   2 warning, 3 comment, 4 message (5, or no line, keeps the checker's type).\n"
    "# msgon.<ID>=0 stops the messages of that ID from being reported (1, or no\n"
    "#   line, reports them).\n"
    "#\n"
    "# Example: report the messages of ID 10005 as warnings and those of ID 30014\n"
    "# not at all; remove the \"# \" in front of a line to use it.\n"
    "# msgtype.10005=2\n"
    "# msgon.30014=0\n";

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // A first non-blank implies a last one, so the length is at least 1: for " 10 " it is 2 - 1 +
    // 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int32_t> number(std::string_view text)
{
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12x" stops early and is refused, as are an empty text,
    // a leading "+" and a value beyond 32 bits. A minus sign is accepted.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::u16string quoted(std::string_view text)
{
    std::u16string shown = fromUtf8(text.substr(0, quotedBytes));
    // The dots show that something was cut: 60 bytes are shown whole, 61 are not.
    return u"\"" + shown + (text.size() > quotedBytes ? u"...\"" : u"\"");
}

// Applies one line to the settings; the problem's text when it is no setting.
std::optional<std::u16string> apply(std::string_view line, MessageIdSettings& settings)
{
    // Only the first "=" separates. In "msgon.5=0=1" the value is "0=1", which is then refused as
    // a number.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return quoted(line) + u" is not a setting: a setting is written \"name=value\".";
    const std::string_view name = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    const bool type = name.starts_with(typeKey);
    if (!type && !name.starts_with(onKey))
        return quoted(name) + u" is no name of this file: the names are msgtype.<ID> and msgon.<ID>.";
    const std::optional<int32_t> id = number(name.substr(type ? typeKey.size() : onKey.size()));
    if (!id) return quoted(name) + u" does not end in a message ID.";
    const std::optional<int32_t> given = number(value);
    if (type) {
        if (!given || *given < 1 || *given > defaultType)
            return quoted(value) + u" is no message type: 1 error, 2 warning, 3 comment, 4 message, 5 the checker's.";
        // Erasing lets a later line undo an earlier one: msgtype.7=2 followed by msgtype.7=5
        // leaves no entry for 7.
        if (*given == defaultType) settings.typeById.erase(*id);
        else settings.typeById[*id] = *given;
    } else {
        if (!given || (*given != 0 && *given != 1))
            return quoted(value) + u" is neither 0 (not reported) nor 1 (reported).";
        if (*given == 0) settings.disabledIds.insert(*id);
        else settings.disabledIds.erase(*id);
    }
    return std::nullopt;
}

// The file's path with its folder made; empty for no path.
std::string madeFolderOf(const std::u16string& path)
{
    const std::filesystem::path file(toUtf8(path));
    std::error_code ec;
    // The error code keeps this from throwing. It is not examined here, so a folder that could not
    // be made shows up when the caller creates the file.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return file.string();
}

} // namespace

namespace MessageIdFile {

Read parse(std::string_view bytes)
{
    Read read;
    // A byte order mark left in place would stand before the first line's "#" or name and hide it
    // from the tests below.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    int32_t number = 0;
    while (!bytes.empty()) {
        // Blank and comment lines are counted too, so a reported number matches the line seen in
        // an editor.
        ++number;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // A last line without a newline takes all that remains; a final newline adds no empty line
        // after it.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        if (std::optional<std::u16string> problem = apply(line, read.settings)) {
            if (read.problems.size() < reportedProblems) read.problems.push_back({number, std::move(*problem)});
            // Counts on after the list is full, which lets the description say how many problems
            // are not listed.
            ++read.problemCount;
        }
    }
    return read;
}

std::string format(const MessageIdSettings& settings)
{
    std::string text(describedFile);
    if (!settings.empty()) text += "\n";
    // The containers are sorted by ID, so equal settings give identical text.
    for (const auto& [id, type] : settings.typeById)
        text += std::string(typeKey) + std::to_string(id) + "=" + std::to_string(type) + "\n";
    for (int32_t id : settings.disabledIds) text += std::string(onKey) + std::to_string(id) + "=0\n";
    return text;
}

Outcome read(const std::u16string& path, Read& out)
{
    const std::string file = toUtf8(path);
    std::error_code ec;
    // An empty path counts as missing, since the error code is still clear. A lookup that fails,
    // rather than finding nothing, is unreadable.
    if (file.empty() || !std::filesystem::exists(file, ec)) return ec ? Outcome::Unreadable : Outcome::Missing;
    // When the size cannot be found, file_size returns the largest possible value, which exceeds
    // the limit and so ends here as well.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > EngineLimits::maxInputBytes)
        return Outcome::Unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in) return Outcome::Unreadable;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return Outcome::Unreadable;
    // Assigned only on success; with any other outcome the caller's object is unchanged.
    out = parse(bytes);
    return Outcome::Read;
}

bool write(const std::u16string& path, const MessageIdSettings& settings)
{
    const std::string file = madeFolderOf(path);
    std::string error;
    return !file.empty() && writeFileSafely(file, format(settings), error);
}

bool make(const std::u16string& path, const MessageIdSettings& settings)
{
    const std::string file = madeFolderOf(path);
    if (file.empty()) return false;
    const int fd = createNewPrivateFile(file);
    std::string error;
    // An existing file counts as success and is not written here. errno has to be read before
    // another call can change it.
    if (fd < 0) return errno == EEXIST;
    return writeAndClose(fd, format(settings), file, error);
}

std::u16string describe(const Read& read)
{
    std::u16string text;
    for (const Problem& problem : read.problems)
        text += u"Line " + formatInt(problem.line) + u": " + problem.text + u"\n";
    // With 25 problems, 20 are listed and this line speaks of 5 more.
    if (read.problemCount > read.problems.size())
        text += u"... and " + formatInt(static_cast<int64_t>(read.problemCount - read.problems.size())) +
                u" more lines that are no settings.\n";
    if (!text.empty()) text.pop_back();
    return text;
}

} // namespace MessageIdFile
