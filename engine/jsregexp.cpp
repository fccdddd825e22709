/*
 * Checks a regular expression's syntax in one left-to-right pass, without building a tree or
 * matching anything. The result is the text of the first problem met, or an empty string when the
 * scan ends without one. Two flags carry the state between steps: whether something repeatable
 * stands before the position, and whether a quantifier has just been read. A stack holds the
 * groups still open. Braces go to a helper that tells a quantifier from literal text.
 */
#include "engine/jsregexp.h"

#include <vector>

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A "{n}", "{n,}" or "{n,m}" quantifier at i; its end (past "}") or 0.
std::size_t braceQuantifier(std::u16string_view s, std::size_t i, bool& ordered)
{
    ordered = true;
    std::size_t j = i + 1;
    std::size_t start = j;
    // Both bounds stop growing at 100000000, so one more digit gives at most 1000000009, which
    // fits even a 32-bit unsigned long.
    unsigned long low = 0, high = 0;
    while (j < s.size() && isDigit(s[j])) low = std::min(low * 10 + (s[j++] - u'0'), 100000000ul);
    // "{}" and "{,5}" are not quantifiers. 0 can mean that because a real end lies at least three
    // past i.
    if (j == start) return 0;
    if (j < s.size() && s[j] == u',') {
        ++j;
        std::size_t upper = j;
        while (j < s.size() && isDigit(s[j])) high = std::min(high * 10 + (s[j++] - u'0'), 100000000ul);
        // "{3,}" has no upper digits, so its high of 0 must not be compared. "{3,1}" clears
        // ordered but still returns its end, so the caller can report the order.
        if (j > upper && high < low) ordered = false;
    }
    if (j >= s.size() || s[j] != u'}') return 0;
    return j + 1;
}

} // namespace

std::u16string regExpSyntaxProblem(std::u16string_view s, bool unicode)
{
    std::vector<bool> groups;   // open groups: whether each is a lookbehind
    bool atom = false;          // something to repeat stands before
    bool quantified = false;    // a quantifier was just read
    // The loop header does not advance i, so every branch that continues must do it.
    for (std::size_t i = 0; i < s.size();) {
        char16_t c = s[i];
        if (c == u'\\') {
            if (i + 1 >= s.size()) return u"\\ at end of pattern";
            char16_t e = s[i + 1];
            i += 2;
            // "\u{...}", "\p{...}" and "\P{...}" with the u or v flag.
            if (unicode && (e == u'u' || e == u'p' || e == u'P') && i < s.size() && s[i] == u'{') {
                std::size_t close = s.find(u'}', i);
                if (close == std::u16string_view::npos) return u"invalid escape";
                i = close + 1;
            }
            bool assertion = e == u'b' || e == u'B';
            atom = !assertion;
            quantified = false;
            if (assertion) continue;
            continue;
        }
        if (c == u'[') {
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != u']') j += s[j] == u'\\' ? 2 : 1;
            // A backslash as the last character moves j one past the size, hence >= and not ==.
            if (j >= s.size()) return u"missing ]";
            i = j + 1;
            atom = true;
            quantified = false;
            continue;
        }
        if (c == u'(') {
            std::u16string_view rest = s.substr(i);
            // Tested before named groups, which also start with "(?<".
            bool lookbehind = rest.starts_with(u"(?<=") || rest.starts_with(u"(?<!");
            std::size_t prefix = 1;
            if (lookbehind) {
                prefix = 4;
            } else if (rest.starts_with(u"(?:") || rest.starts_with(u"(?=") || rest.starts_with(u"(?!")) {
                prefix = 3;
            } else if (rest.starts_with(u"(?")) {
                if (!rest.starts_with(u"(?<")) return u"invalid group";
                std::size_t close = rest.find(u'>');
                // A close of 3 is "(?<>", an empty name.
                if (close == std::u16string_view::npos || close == 3) return u"invalid capture group name";
                prefix = close + 1;
            }
            groups.push_back(lookbehind);
            i += prefix;
            atom = false;
            quantified = false;
            continue;
        }
        if (c == u')') {
            if (groups.empty()) return u"unmatched )";
            groups.pop_back();
            ++i;
            // The whole group can be repeated, even when its last alternative is empty, as in
            // "(a|)*".
            atom = true;
            quantified = false;
            continue;
        }
        if (c == u'|') {
            ++i;
            atom = false;
            quantified = false;
            continue;
        }
        if (c == u'*' || c == u'+' || c == u'?') {
            if (c == u'?' && quantified) {
                quantified = false;
                atom = false;
                ++i;
                continue;
            }
            if (!atom) return u"nothing to repeat";
            ++i;
            atom = false;
            quantified = true;
            continue;
        }
        if (c == u'{') {
            bool ordered = true;
            std::size_t end = braceQuantifier(s, i, ordered);
            if (end) {
                if (!ordered) return u"numbers out of order in {} quantifier";
                if (!atom) return u"nothing to repeat";
                i = end;
                atom = false;
                quantified = true;
                continue;
            }
            // Without the flag, the brace falls through as a literal that can itself be repeated.
            if (unicode) return u"lone {";
        }
        if (unicode && (c == u'}' || c == u']')) return std::u16string(u"lone ") + c;
        bool assertion = c == u'^' || c == u'$';
        atom = !assertion;
        quantified = false;
        ++i;
    }
    if (!groups.empty()) return u"unterminated group";
    return {};
}
