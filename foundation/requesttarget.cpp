/*
 * Percent-encodes the bytes of a URL that may not stand as they are, leaving scheme and authority
 * untouched. The start of the path is found first; what precedes it is copied, and each later byte
 * is either kept or written as three characters.
 */
#include "foundation/requesttarget.h"

#include "foundation/hexdigitvalue.h"

namespace {

bool allowed(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // '%' and '#' are missing because their treatment depends on context, which the caller's loop
    // tracks.
    return std::string_view("-._~!$&'()*+,;=:@/?").find(static_cast<char>(c)) != std::string_view::npos;
}

// Where the path begins: after "scheme://authority", else after "scheme:".
std::size_t pathStart(std::string_view url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return 0;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!schemeChar) return 0;   // no scheme: a reference, encoded whole
    }
    if (url.substr(colon + 1, 2) != "//") return colon + 1;
    const std::size_t end = url.find_first_of("/?#", colon + 3);
    return end == std::string_view::npos ? url.size() : end;
}

} // namespace

std::string encodeRequestTarget(std::string_view url)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const std::size_t start = pathStart(url);
    std::string out(url.substr(0, start));
    out.reserve(url.size());
    bool fragment = false;
    for (std::size_t i = start; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        // Existing escapes are kept, so "%41" is not encoded twice; an incomplete "%4" becomes
        // "%254".
        const bool escape = c == '%' && i + 2 < url.size() && hexDigitValue(static_cast<unsigned char>(url[i + 1])) >= 0 &&
                            hexDigitValue(static_cast<unsigned char>(url[i + 2])) >= 0;
        // Only the first '#' opens the fragment: "a#b#c" becomes "a#b%23c".
        const bool firstHash = c == '#' && !fragment;
        if (c == '#') fragment = true;
        if (allowed(c) || escape || firstHash) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(Hex[c >> 4]);
            out.push_back(Hex[c & 15]);
        }
    }
    return out;
}
