// StrStoreW: comparison, list membership, endings and wildcard patterns.
#include "foundation/strstorew.h"

#include "foundation/exceptionchain.h"
#include "foundation/textmatch.h"

int StrStoreW::equalsNoCase(const StrStoreW& other) const
{
    return withPlace(u"2011041295", [&] { return TextMatch::equal(view(), other.view(), true) ? 1 : 0; });
}

// A null text equals nothing, not even an empty string.
int StrStoreW::equalsNoCase(const char16_t* text) const
{
    return withPlace(u"2011041294", [&] { return text && TextMatch::equal(view(), text, true) ? 1 : 0; });
}

// Makes the same whole-entry lookup as isInListNoCase, so both treat case alike. The list index is
// reduced to 1 or 0.
int StrStoreW::isOneOf(TextList list) const
{
    return withPlace(u"2011041293", [&] { return TextMatch::findInList(view(), list, false) >= 0 ? 1 : 0; });
}

int StrStoreW::isInListNoCase(const char16_t* text, TextList list)
{
    return text && TextMatch::findInList(text, list, false) >= 0 ? 1 : 0;
}

// The true argument is the only difference from the lookup in isInListNoCase: an entry then needs
// to match just the start of the text.
bool StrStoreW::startsWithAnyNoCase(const char16_t* text, TextList list)
{
    return text && TextMatch::findInList(text, list, true) >= 0;
}

bool StrStoreW::endsWith(const char16_t* text, flags_t flags) const
{
    return endsWithText(getText(), text, flags);
}

// The other ending tests all come through here, so a null text or ending gives false for each of
// them. Flag 1 means no case, the reverse of its meaning in matchesWildcard.
bool StrStoreW::endsWithText(const char16_t* text, const char16_t* ending, flags_t flags)
{
    return text && ending && TextMatch::endsWith(text, ending, (flags & 1) != 0);
}

bool StrStoreW::endsWithNoCase(const char16_t* ending) const
{
    return endsWithText(getText(), ending, 1);
}

bool StrStoreW::textEndsWithNoCase(const char16_t* text, const char16_t* ending)
{
    return endsWithText(text, ending, 1);
}

// A '*' is special only as the first or last character of the pattern; elsewhere it is compared
// literally. "*.htm" tests the ending, "index*" the start, and "*.htm*" looks for ".htm" anywhere.
bool StrStoreW::matchesWildcard(const char16_t* pattern, flags_t flags) const
{
    std::u16string_view p = TextMatch::view(pattern);
    const bool noCase = (flags & 1) == 0;
    // An empty pattern matches only an empty string. Leaving here also keeps front() and back()
    // off an empty view.
    if (p.empty()) return length == 0;
    const bool leading = p.front() == u'*';
    const bool trailing = p.back() == u'*';
    if (!leading && !trailing) return TextMatch::equal(view(), p, noCase);
    std::u16string_view inner = p.substr(leading ? 1 : 0);
    // For the pattern "*" the same character is both leading and trailing. The first cut already
    // empties inner, so a second one must not be made; the empty inner then matches any text.
    if (trailing && !inner.empty()) inner.remove_suffix(1);
    if (inner.empty()) return true;
    if (leading && trailing) return TextMatch::find(view(), inner, 0, noCase) >= 0;
    return leading ? TextMatch::endsWith(view(), inner, noCase) : TextMatch::startsWith(view(), inner, noCase);
}

// The apostrophe is not among the characters looked for.
bool StrStoreW::containsHtmlSpecialChars() const
{
    return view().find_first_of(u"\"&<>") != std::u16string_view::npos;
}

// A null pointer is ordered as an empty text, so sorted sets may hold one.
int StrStoreW::compareNoCase(const StrStoreW* a, const StrStoreW* b)
{
    return TextMatch::compareNoCase(a ? a->view() : std::u16string_view(), b ? b->view() : std::u16string_view());
}
