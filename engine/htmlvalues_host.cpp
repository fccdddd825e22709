/*
 * Checks the host and port of a URL whose scheme and path have already been cut off. urlAuthority
 * splits off the port, then sends a bracketed host to ipv6; any other host is percent-decoded,
 * searched for forbidden characters and passed to ipv4, which lets ordinary names through. That
 * order matters, since an escape can hide a delimiter or a digit. The first problem found is the
 * one reported, with the port looked at last.
 */
#include "engine/htmlvalues.h"

#include "engine/htmltokens.h"

#include <vector>

namespace HtmlValues {

namespace {

using HtmlTokens::quoted;

using std::string_view;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Only for characters isHex accepts. Setting bit 0x20 turns a capital into a small letter: "F"
// becomes "f", which gives 15.
int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Code points a domain must not hold (the URL standard's forbidden domain code points).
bool forbiddenInDomain(unsigned char c)
{
    // Bytes from 0x80 up pass, so names in UTF-8 are not refused here.
    return c <= 0x20 || c == 0x7f || c == '#' || c == '%' || c == '/' || c == ':' || c == '<' || c == '>' ||
           c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '^' || c == '|';
}

// Takes the address without its brackets. `pieces` counts the 16-bit groups written out and
// `compressed` records a "::". "2001:db8::1" ends with three pieces and compression, which is
// good.
Verdict ipv6(string_view v)
{
    std::size_t pieces = 0;
    bool compressed = false;
    std::size_t at = 0;
    if (v.starts_with("::")) {
        compressed = true;
        at = 2;
    } else if (v.starts_with(":")) {
        // An address may start with two colons but not with one.
        return std::string("Invalid host: Invalid IPv6 address.");
    }
    while (at < v.size()) {
        if (pieces == 8) return std::string("Invalid host: Address too long.");
        if (v[at] == ':') {
            if (compressed) return std::string("Invalid host: Zero-compression can be used only once..");
            compressed = true;
            ++at;
            continue;
        }
        // Stops after four hex digits; a fifth is then met where a ":" is required, and the
        // address is refused.
        std::size_t start = at;
        while (at < v.size() && at - start < 4 && isHex(v[at])) ++at;
        if (at < v.size() && v[at] == '.') {
            // An IPv4 address in the last two pieces.
            if (pieces > 6) return std::string("Invalid host: Invalid IPv6 address.");
            string_view four = v.substr(start);
            int parts = 0;
            std::size_t p = 0;
            while (p <= four.size()) {
                std::size_t end = four.find('.', p);
                if (end == string_view::npos) end = four.size();
                string_view part = four.substr(p, end - p);
                // At most three digits keeps n below 1000. A trailing dot yields an empty part and
                // is refused as well.
                if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) 
                    return std::string("Invalid host: Invalid IPv6 address.");
                int n = 0;
                for (char c : part) {
                    if (!isDigit(c)) return std::string("Invalid host: Invalid IPv6 address.");
                    n = n * 10 + (c - '0');
                }
                if (n > 255) return std::string("Invalid host: Invalid IPv6 address.");
                ++parts;
                p = end + 1;
            }
            if (parts != 4) return std::string("Invalid host: Invalid IPv6 address.");
            // Four bytes fill two 16-bit pieces, which is why no more than six may come before.
            // The dotted part ran to the end of the address, so the loop is done.
            pieces += 2;
            break;
        }
        if (at == start) return std::string("Invalid host: Illegal character.");
        ++pieces;
        if (at < v.size()) {
            // A single colon may not end the address: "1:" fails, while in "1::" another character
            // follows the first colon.
            if (v[at] != ':' || at + 1 == v.size()) return std::string("Invalid host: Invalid IPv6 address.");
            ++at;
            if (at < v.size() && v[at] == ':') {
                if (compressed) return std::string("Invalid host: Zero-compression can be used only once..");
                compressed = true;
                ++at;
            }
        }
    }
    if (pieces > 8) return std::string("Invalid host: Address too long.");
    // Without "::" all eight pieces must be written out; "[]" arrives here with none.
    if (!compressed && pieces != 8) return std::string("Invalid host: Address too short.");
    return std::nullopt;
}

// A domain whose last label is a number is an IPv4 address.
Verdict ipv4(string_view host)
{
    std::vector<string_view> parts;
    std::size_t start = 0;
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        if (end == string_view::npos) end = host.size();
        parts.push_back(host.substr(start, end - start));
        start = end + 1;
    }
    // One trailing dot is allowed, so "1.2.3.4." still has four parts. The size test keeps at
    // least one part for back().
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    string_view last = parts.back();
    bool numeric = !last.empty() && (last.find_first_not_of("0123456789") == string_view::npos ||
                                     ((last.starts_with("0x") || last.starts_with("0X")) &&
                                      last.substr(2).find_first_not_of("0123456789abcdefABCDEF") == string_view::npos));
    // An ordinary domain is good as far as this check goes. A numeric last label commits the whole
    // host to being an address: "foo.7" is refused, not taken as a name.
    if (!numeric) return std::nullopt;
    if (parts.size() > 4) return std::string("Invalid host: IPv4 address with too many parts.");
    bool nonDecimal = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        string_view part = parts[i];
        if (part.empty()) return std::string("Invalid host: IPv4 address with an empty part.");
        unsigned long long n = 0;
        if (part.size() > 1 && part[0] == '0') {
            // Only noted for now, so that a bad digit or a range error in any part is reported
            // first.
            nonDecimal = true;
            bool hex = part[1] == 'x' || part[1] == 'X';
            for (char c : part.substr(hex ? 2 : 1)) {
                if (hex ? !isHex(c) : (c < '0' || c > '7')) return std::string("Invalid host: Invalid IPv4 address.");
                n = n * (hex ? 16 : 8) + static_cast<unsigned>(hexValue(c));
                // Stopping once the value passes 32 bits keeps n from overflowing, and the range
                // test below still refuses it.
                if (n > 0xffffffffULL) break;
            }
        } else {
            for (char c : part) {
                if (!isDigit(c)) return std::string("Invalid host: Invalid number in IPv4 address.");
                n = n * 10 + static_cast<unsigned>(c - '0');
                if (n > 0xffffffffULL) break;
            }
        }
        // The last part fills all the bytes the others leave: 255 for the fourth part, but
        // 0xffffff in "127.1", where i is 1. With at most four parts the shift never exceeds 24.
        unsigned long long most = i + 1 < parts.size() ? 255 : (0xffffffffULL >> (8 * (i)));
        if (n > most) return std::string("Invalid host: IPv4 address part out of range.");
    }
    if (nonDecimal) return std::string("Invalid host: IPv4 address contains a non-decimal or leading-zero part.");
    return std::nullopt;
}

} // namespace

Verdict urlAuthority(string_view authority)
{
    if (authority.rfind('@') != string_view::npos) return std::string("URL includes credentials.");
    string_view host = authority;
    string_view port;
    std::size_t bracket = host.rfind(']');
    std::size_t colon = host.rfind(':');
    // A colon before the "]" belongs to the IPv6 address. "[::1]:80" has the bracket at 4 and the
    // colon at 5, so the port is "80"; "[::1]" has no port.
    if (colon != string_view::npos && (bracket == string_view::npos || colon > bracket)) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty()) return std::string("Invalid host: empty host.");
    if (host.front() == '[') {
        // Also catches a lone "[", so the size is at least 2 when 2 is subtracted from it below.
        if (host.back() != ']') return std::string("Invalid host: Invalid IPv6 address.");
        if (Verdict bad = ipv6(host.substr(1, host.size() - 2))) return bad;
    } else {
        // The host is read percent-decoded.
        std::string decoded;
        for (std::size_t i = 0; i < host.size(); ++i) {
            // A "%" without two hex digits is copied as it is and then refused as a forbidden
            // character. Decoding happens once: "%2541" becomes "%41", which is refused for the
            // same reason.
            if (host[i] == '%' && i + 2 < host.size() && isHex(host[i + 1]) && isHex(host[i + 2])) {
                decoded += static_cast<char>(hexValue(host[i + 1]) * 16 + hexValue(host[i + 2]));
                i += 2;
            } else {
                decoded += host[i];
            }
        }
        for (char c : decoded)
            if (forbiddenInDomain(static_cast<unsigned char>(c)))
                return "Invalid host: Illegal character in domain: " +
                       (c == ' ' ? std::string("space") : quoted(std::string(1, c))) + " is not allowed.";
        if (Verdict bad = ipv4(decoded)) return bad;
    }
    // An empty port, as in "example:", passes, since there is no character to refuse.
    for (char c : port)
        if (!isDigit(c)) return "Illegal character in port: " + quoted(std::string(1, c)) + " is not allowed.";
    return std::nullopt;
}

} // namespace HtmlValues
