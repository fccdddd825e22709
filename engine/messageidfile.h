#pragma once
// The message-ID configuration file (text 7090): the type that the messages
// of single message IDs are given (13000) and the IDs whose messages are not
// reported (13001). UTF-8 lines "msgtype.<ID>=<type>" (1 error, 2 warning,
// 3 comment, 4 message, 5 as the checker gives it) and "msgon.<ID>=<0 or 1>";
// a line beginning with "#" is a comment, blanks around names and values are
// left out. The engine writes the file whenever the settings change and reads
// it when the configuration is loaded and when asked to reload it.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct MessageIdSettings {
    std::map<int32_t, int32_t> typeById;   // 1 to 4
    std::set<int32_t> disabledIds;
    bool operator==(const MessageIdSettings&) const = default;
    bool empty() const { return typeById.empty() && disabledIds.empty(); }
};

namespace MessageIdFile {

// A line that is no setting: its number (1-based) and what is wrong with it.
struct Problem {
    int32_t line = 0;
    std::u16string text;
};

// The problems reported of one file at most; the count of all is kept.
constexpr std::size_t reportedProblems = 20;

struct Read {
    MessageIdSettings settings;
    std::vector<Problem> problems;   // the first reportedProblems
    std::size_t problemCount = 0;
};

// The settings that the file's text gives. A line that is no setting is left
// out and reported; a later line for the same ID wins over an earlier one.
Read parse(std::string_view bytes);
// The file's text: the format explained in comments, then the settings.
std::string format(const MessageIdSettings& settings);

enum class Outcome { Read, Missing, Unreadable };
// Reads the file; Missing without one, Unreadable when it cannot be read or
// is larger than the engine reads.
Outcome read(const std::u16string& path, Read& out);
// Writes the file whole (temporary file and rename), creating its folder.
bool write(const std::u16string& path, const MessageIdSettings& settings);
// Writes a new file (its owner's alone) when there is none; true when one is there.
bool make(const std::u16string& path, const MessageIdSettings& settings);
// The problems as lines "Line N: ...", with a last line for those not listed.
std::u16string describe(const Read& read);

} // namespace MessageIdFile
