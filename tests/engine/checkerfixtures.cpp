/*
 * Runs jobs of the engine and turns what comes back into plain values that tests can compare.
 * pageMessages and runChecked start a job through runLines, read what they need while the result
 * handle is open and free it before they return, so a caller has nothing to release.
 * commandOutputFields does the like for a shell command, whose output it reads to the end before
 * it splits it into lines and fields.
 */
#include "tests/engine/checkerfixtures.h"

#include <cstdio>

std::vector<CheckerMessage> idsAndPlaces(const std::vector<ReadMessage>& messages)
{
    std::vector<CheckerMessage> out;
    for (const auto& m : messages) out.push_back({m.id, m.line, m.character, m.type});
    return out;
}

std::string describe(const std::vector<ReadMessage>& messages)
{
    std::string out;
    for (const auto& m : messages)
        out += std::to_string(m.id) + " " + std::to_string(m.line) + ":" + std::to_string(m.character) + " " +
               m.text + "\n";
    return out;
}

std::vector<CheckerMessage> pageMessages(int32_t cfg, const std::vector<std::string>& page, const std::string& prefix)
{
    int32_t result = runLines(cfg, 6, page);
    auto messages = messagesOf(result);
    engine().ZorpFreeHandle(result, 0);
    std::vector<CheckerMessage> out;
    for (const auto& m : messages)
        if (m.category.rfind(prefix, 0) == 0) out.push_back({m.id, m.line, m.character, m.type});
    return out;
}

CheckedRun runChecked(int32_t cfg, int32_t kind, const std::vector<std::string>& lines, const std::string& name)
{
    const auto& e = engine();
    int32_t result = runLines(cfg, kind, lines, name);
    EXPECT_GE(result, 0);
    // The note must be read here, before the handle is freed below.
    CheckedRun run{messagesOf(result), text(e.ZorpGetStringW(result, 9005))};
    EXPECT_EQ(e.ZorpGetIntegerEZ(result, 6003), static_cast<int32_t>(run.messages.size()));
    e.ZorpFreeHandle(result, 0);
    return run;
}

std::vector<std::vector<std::string>> commandOutputFields(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string all;
    char buffer[65536];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) all.append(buffer, n);
    // A failing exit status throws away what was read, so a caller gets no half table.
    if (pclose(pipe) != 0) return {};
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::vector<std::string> fields;
        for (std::size_t from = start;;) {
            std::size_t tab = all.find('\t', from);
            // The tab found may belong to a later line; the field then ends with this line.
            // "a\tb\nc" gives {a, b} and {c}.
            if (tab == std::string::npos || tab > end) {
                fields.push_back(all.substr(from, end - from));
                break;
            }
            fields.push_back(all.substr(from, tab - from));
            from = tab + 1;
        }
        lines.push_back(std::move(fields));
        // A final line break starts no further line, while an empty line between others gives one
        // empty field.
        start = end + 1;
    }
    return lines;
}
