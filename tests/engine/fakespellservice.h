#pragma once
// A spell-check service (30002) as the program registers it, for the engine's
// tests and benchmarks: words are runs of letters (and inner apostrophes), a
// word is acceptable when its lower case is in the dictionary, and it notes
// when two callers' word splitting overlapped (the engine must keep them apart).

#include "engine/zorpvalidator.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

namespace FakeSpelling {

struct State {
    std::set<std::u16string> dictionary;   // lower case
    int32_t dictionaries = 1;              // answer of request 1024
    std::atomic<int> splitting{0};         // open starts (72/8 without 16)
    std::atomic<bool> overlapped{false};
    std::atomic<long> requests{0};
    std::u16string text, word;
    std::size_t at = 0;
    int32_t others = 0;
};

inline State& state()
{
    static State s;
    return s;
}

inline bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0; }

inline std::u16string lower(std::u16string w)
{
    for (auto& c : w)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return w;
}

inline intptr_t service(const char16_t* text, int32_t request)
{
    State& s = state();
    ++s.requests;
    switch (request) {
    case 1: return s.dictionary.count(lower(text ? text : u"")) ? 1 : 0;
    case 8:
    case 72:
        if (s.splitting++ != 0) s.overlapped = true;
        s.text = text ? text : u"";
        s.at = 0;
        return 1;
    case 16:
        if (s.splitting > 0) --s.splitting;
        return 0;
    case 32: {
        s.others = 0;
        while (s.at < s.text.size() && !isLetter(s.text[s.at])) {
            char16_t c = s.text[s.at++];
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') ++s.others;
        }
        std::size_t start = s.at;
        while (s.at < s.text.size() &&
               (isLetter(s.text[s.at]) || (s.text[s.at] == u'\'' && s.at + 1 < s.text.size() && isLetter(s.text[s.at + 1]))))
            ++s.at;
        s.word = s.text.substr(start, s.at - start);
        return reinterpret_cast<intptr_t>(s.word.c_str());
    }
    case 128: return s.others;
    case 1024: return s.dictionaries;
    case 4096: return -1;
    default: return 0;
    }
}

} // namespace FakeSpelling
