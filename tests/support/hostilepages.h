#pragma once
// Pieces of the pages made to keep the engine or its libraries busy, shared by
// the tests that check them within bounds and the benchmark that times them.

#include <cstddef>
#include <string>

namespace HostilePages {

inline const std::string html5Head = "<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body>";
inline const std::string pageTail = "</body></html>";

inline std::string repeated(const std::string& text, int times)
{
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// " a0 a1 ... a<count - 1>", with `value` after each name when given.
inline std::string attributes(int count, const std::string& value = "")
{
    std::string out;
    for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + value;
    return out;
}

} // namespace HostilePages
