#pragma once
// The suites of the engine's own checkers: the contract fixture under their names.

#include "tests/engine/enginefixture.h"

class CssChecker : public EngineContract {};
class JsChecker : public EngineContract {};

// The messages of a job as (ID, line, character, type), in order.
struct CheckerMessage {
    int32_t id, line, character, type;
    bool operator==(const CheckerMessage&) const = default;
};
std::vector<CheckerMessage> idsAndPlaces(const std::vector<ReadMessage>& messages);
// One line per message: ID, position and text, for failure output.
std::string describe(const std::vector<ReadMessage>& messages);

// The messages of a page (job kind 6) whose category starts with `prefix`.
std::vector<CheckerMessage> pageMessages(int32_t cfg, const std::vector<std::string>& page, const std::string& prefix);

// A run's messages and note (9005); checks that the count agrees with the list.
struct CheckedRun {
    std::vector<ReadMessage> messages;
    std::string note;
};
CheckedRun runChecked(int32_t cfg, int32_t kind, const std::vector<std::string>& lines, const std::string& name);

// The lines of a shell command's standard output, each split at its tabs;
// none when the command fails.
std::vector<std::vector<std::string>> commandOutputFields(const std::string& command);
