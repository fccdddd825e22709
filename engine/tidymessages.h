#pragma once
// How the engine reports an HTML Tidy message: its type, its category path and
// its flags, or that it is left out (Tidy's notes about its own repairs and its
// summaries).

#include <cstdint>
#include <string>

struct TidyMessageRule {
    bool report = true;
    int32_t type = 2;
    uint32_t flags = 0;
    std::u16string category;
};

// `level` is Tidy's report level of the message; `key` its message key.
TidyMessageRule tidyMessageRule(int level, const char* key);
