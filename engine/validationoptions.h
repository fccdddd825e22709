#pragma once
// What a validation takes from the configuration, copied out of it when the
// job starts so that the checkers run without holding the configuration.

#include <cstdint>
#include <map>
#include <set>
#include <string>

// Validation modes, by their index in configuration list 11000.
enum class ValidationMode { Full = 0, ErrorsAndWarnings = 1, ErrorsOnly = 2 };

struct ValidationOptions {
    ValidationMode mode = ValidationMode::Full;
    bool accessibility = false;               // 1021 bit 0x100000
    bool tidyMessages = true;                 // 1029 bit 0x1: the HTML conformance messages
    bool phpMessages = true;                  // 1031 bit 0x1
    bool sgmlMessages = false;                // 1030 bit 0x1: validation against the page's DTD
    bool cssChecking = true;                  // 1022 bit 0x1: the CSS inside pages
    bool scriptChecking = true;               // 1032 bit 0x10000: the scripts inside pages
    bool scriptLint = false;                  // 1037 bit 0x1: lint warnings on scripts
    bool strictComparison = false;            // 1037 bit 0x2: with lint, warn about "==" and "!="
    bool repeatedWords = true;                // 1035 bit 0x20
    std::map<int32_t, int32_t> typeById;      // 13000: message ID -> type 1..4
    std::set<int32_t> disabledIds;            // 13001 = 0
    std::set<std::u16string> disabledTexts;   // 21004 = 0, lower-case
};
