/*
 * Recognises digits, addresses, markup and capitals by the characters alone, without a dictionary
 * or stored state. The functions do not depend on one another, except that markupLength hands text
 * starting with "&" to referenceLength.
 */
#include "platform/spell/spellignore.h"

#include "foundation/charclass.h"
#include "foundation/textmatch.h"

namespace spell {
namespace {

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "&name;", "&#digits;" or "&#xhex;" at the start; its length, else 0.
std::size_t referenceLength(std::u16string_view text)
{
    if (text.size() < 3 || text[0] != u'&') return 0;
    std::size_t i = 1;
    if (text[i] == u'#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
        if (hex) ++i;
        const std::size_t digits = i;
        while (i < text.size() && (hex ? isHexDigit(text[i]) : (text[i] >= u'0' && text[i] <= u'9'))) ++i;
        // "&#;" and "&#x;" have no digits and are no reference.
        if (i == digits) return 0;
    } else {
        if (!isAsciiLetter(text[i])) return 0;
        while (i < text.size() && (isAsciiLetter(text[i]) || (text[i] >= u'0' && text[i] <= u'9'))) ++i;
    }
    // The semicolon is required and counted: in "&amp;" the scan stops at 4 and the length is 5.
    return i < text.size() && text[i] == u';' ? i + 1 : 0;
}

} // namespace

bool hasDigit(std::u16string_view text)
{
    for (char16_t c : text)
        if (CharClass::isDigit(c)) return true;
    return false;
}

bool isInternetAddress(std::u16string_view text)
{
    if (text.find(u"://") != std::u16string_view::npos) return true;
    if (TextMatch::startsWith(text, u"www.", true)) return true;
    const std::size_t at = text.find(u'@');
    return at != std::u16string_view::npos && at > 0 && text.find(u'.', at) != std::u16string_view::npos;
}

std::size_t markupLength(std::u16string_view text)
{
    if (text.empty()) return 0;
    if (text[0] == u'&') return referenceLength(text);
    if (text[0] != u'<' || text.size() < 3) return 0;
    // A tag starts with a name, "/", "!" or "?"; "a < b" is no tag.
    const char16_t first = text[1];
    if (!isAsciiLetter(first) && first != u'/' && first != u'!' && first != u'?') return 0;
    // The first ">" ends the tag, even one inside a quoted attribute value.
    const std::size_t close = text.find(u'>', 1);
    return close == std::u16string_view::npos ? 0 : close + 1;
}

bool isAllUpperCase(std::u16string_view text)
{
    int capitals = 0;
    for (char16_t c : text) {
        // Digits and signs are passed over, so "A-B2" counts two capitals and passes, while "A1"
        // has only one.
        if (!CharClass::isLetter(c)) continue;
        if (!CharClass::isUpper(c)) return false;
        ++capitals;
    }
    return capitals >= 2;
}

} // namespace spell
