/*
 * Builds, searches, compares and joins an ordered list of texts that may carry integers. appendAll
 * and the two split methods feed addStringEx2, which copies the text into a new entry, inserts it,
 * then removes equal entries and applies maxCount, in that order. findString, indexOfString and
 * findContaining share find, which gives an index or -1. Slots of a fixed-size list can be null,
 * so the loops allow for that.
 */
#include "foundation/stringarraystorew.h"

#include "foundation/textmatch.h"

namespace {

// Entries of a list that is not in fixed-size mode are never null; a null slot
// of a fixed-size list reads as this empty text.
const StrStoreW& textOrEmpty(const StringArrayStoreObject* entry)
{
    static const StrStoreW empty;
    return entry ? *entry : empty;
}

bool isSplitSpace(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' || c == u' ';
}

} // namespace

StringArrayStoreObject::StringArrayStoreObject(const char16_t* text) : StrStoreW(text, ExactCapacity) {}

StringArrayStoreObject::StringArrayStoreObject(const StrStoreW& text) : StrStoreW(text, ExactCapacity) {}

// The integers are copied into a list of their own, because each entry deletes its list in the
// destructor; a shared pointer would be deleted twice.
StringArrayStoreObject::StringArrayStoreObject(const StringArrayStoreObject& other)
    : StrStoreW(other, ExactCapacity), ints(other.ints ? new IntStoreW(*other.ints) : nullptr)
{
}

StringArrayStoreObject::~StringArrayStoreObject()
{
    delete ints;
}

StringArrayStoreObject* StringArrayStoreObject::clone(const StringArrayStoreObject* other)
{
    return other ? new StringArrayStoreObject(*other) : nullptr;
}

bool StringArrayStoreObject::operator==(const StringArrayStoreObject& other) const
{
    if (view() != other.view()) return false;
    unsigned n = ints ? ints->getCount() : 0;
    unsigned m = other.ints ? other.ints->getCount() : 0;
    // Covers a null list as well as one of length 0, so the line below dereferences only lists
    // that exist.
    if (n == 0 || m == 0) return n == m;
    return *ints == *other.ints;
}

int StringArrayStoreW::addStringEx2(const void* text, int textKind, int* index, unsigned flags)
{
    if (index) *index = -1;
    if (!text) return 0;
    if (textKind != WideText && textKind != StoreText)
        throw Exception(u"StringArrayStoreW::addStringEx2(): bad ptrtype");
    std::u16string_view newText = textKind == WideText ? std::u16string_view(static_cast<const char16_t*>(text))
                                                       : static_cast<const StrStoreW*>(text)->view();
    if (newText.empty() && !(flags & AllowEmpty)) return (flags & EmptyCountsAsAdded) ? 1 : 0;
    const bool caseSensitive = flags & CaseSensitive;
    if ((flags & RefuseEqual) && find(newText, caseSensitive ? 1 : 0) >= 0) return 0;

    auto* entry = textKind == WideText ? new StringArrayStoreObject(static_cast<const char16_t*>(text))
                                       : new StringArrayStoreObject(*static_cast<const StrStoreW*>(text));
    if (flags & Trim) entry->trimWhitespace(0);
    int position = (flags & Append) ? static_cast<int>(getCount()) : 0;
    try {
        position = insertAt(entry, position);
    } catch (const Exception&) {
        position = -1;
    }
    // Until the insertion succeeds the entry belongs to this method, so a refused insertion or an
    // Exception ends here, where it is freed.
    if (position < 0) {
        delete entry;
        return 0;
    }

    if (flags & RemoveEqual) {
        // With CompareToParen only the part before the first "(" of the new
        // text counts (when it has one after its first character).
        auto comparedLength = [&] {
            std::size_t paren = entry->view().find(u'(');
            return (flags & CompareToParen) && paren != std::u16string_view::npos && paren > 0
                       ? paren : std::u16string_view::npos;
        };
        // For a new text "Text (*.txt)" the length is 5, so an older "Text (*.log)" counts as
        // equal: both are compared as "Text ". Otherwise it is npos and substr gives the whole
        // texts.
        std::size_t length = comparedLength();
        for (unsigned i = 0; i < getCount();) {
            StringArrayStoreObject* other = getPointer(i);
            bool equal = static_cast<int>(i) != position && other &&
                         TextMatch::equal(other->view().substr(0, length), entry->view().substr(0, length),
                                          !caseSensitive);
            if (!equal) {
                ++i;
                continue;
            }
            // The older text must be taken before deleteAt removes its entry. The length is worked
            // out again because the text it came from has changed.
            if (flags & TakeReplacedText) {
                entry->setStringAndStringLength(other->getText(), static_cast<int>(other->length));
                length = comparedLength();
            }
            // The next entry moves up to i, so i stays. A deletion in front shifts the new entry
            // too: with it at 4 and an equal one at 1, position becomes 3.
            deleteAt(i);
            if (static_cast<int>(i) < position) --position;
        }
    }
    // With maxCount 5 and five entries, an appended one lands at 5 and is cut off again: the
    // method still returns 1, but index receives -1.
    if (maxCount >= 0 && !(flags & NoMaximum) && truncate(static_cast<unsigned>(maxCount)) < 0) return 0;
    // An entry appended behind the maximum is gone again.
    if (index) *index = position < static_cast<int>(getCount()) ? position : -1;
    return 1;
}

void StringArrayStoreW::appendAll(const StringArrayStoreW& other)
{
    // Only the text of an entry is passed on, not its integers. Empty texts are left out for want
    // of AllowEmpty, and the maximum applies.
    for (unsigned i = 0; i < other.getCount(); ++i)
        if (const StringArrayStoreObject* entry = other.getPointer(i)) addStringEx2(entry, StoreText, nullptr, Append);
}

void StringArrayStoreW::addSplit(const char16_t* text, char16_t separator, unsigned flags)
{
    if (!text) return;
    std::u16string_view rest(text);
    // Ends only after a piece with no separator behind it, so "a," gives "a" and an empty piece,
    // which flag 1 leaves out.
    for (;;) {
        if (flags & 2)
            while (!rest.empty() && rest.front() == separator) rest.remove_prefix(1);
        std::size_t cut = rest.find(separator);
        StrStoreW piece(rest.substr(0, cut));
        if (!(piece.isEmpty() && (flags & 1)))
            addStringEx2(&piece, StoreText, nullptr, Append | NoMaximum | AllowEmpty);
        if (cut == std::u16string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
}

void StringArrayStoreW::addSplitAtSpaces(const char16_t* text)
{
    if (!text) return;
    std::u16string_view rest(text);
    // Each pass removes at least one character, so the loop ends; trailing spaces leave start
    // equal to end and add nothing.
    while (!rest.empty()) {
        std::size_t start = 0;
        while (start < rest.size() && isSplitSpace(rest[start])) ++start;
        std::size_t end = start;
        while (end < rest.size() && !isSplitSpace(rest[end])) ++end;
        if (end > start) {
            StrStoreW word(rest.substr(start, end - start));
            addStringEx2(&word, StoreText, nullptr, Append | NoMaximum);
        }
        rest.remove_prefix(end);
    }
}

int StringArrayStoreW::find(std::u16string_view text, unsigned flags) const
{
    const bool caseSensitive = flags & 1;
    const std::u16string textCopy(text);   // NUL-terminated for the search
    for (unsigned i = 0; i < getUsedRange(); ++i) {
        const StringArrayStoreObject* entry = getPointer(i);
        if (!entry) continue;
        // Flag 2 turns the search round: the entry is looked for inside the given text, so an
        // entry "b" is found in "abc".
        bool found = (flags & 2)
                         ? StrStoreW::findLastString(textCopy.c_str(), entry->getText(), caseSensitive ? 2 : 0) >= 0
                         : TextMatch::equal(entry->view(), text, !caseSensitive);
        if (found) return static_cast<int>(i);
    }
    return -1;
}

StringArrayStoreObject* StringArrayStoreW::findString(const char16_t* text) const
{
    if (!text) return nullptr;
    int at = find(text, 1);
    return at >= 0 ? getPointer(static_cast<unsigned>(at)) : nullptr;
}

int StringArrayStoreW::indexOfString(const char16_t* text, unsigned flags) const
{
    int at = text ? find(text, flags) : -1;
    return (flags & 4) ? at : at >= 0;
}

int StringArrayStoreW::findContaining(const StrStoreW& text, unsigned flags) const
{
    int at = find(text.view(), flags);
    return (flags & 4) ? at : at >= 0;
}

int StringArrayStoreW::findWildcardMatch(const StrStoreW& text, int* index) const
{
    for (unsigned i = 0; i < getUsedRange(); ++i) {
        const StringArrayStoreObject* entry = getPointer(i);
        // The entry is the pattern and the given text the subject. Without a match, index keeps
        // its old value.
        if (entry && text.matchesWildcard(entry->getText(), 0)) {
            if (index) *index = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

int StringArrayStoreW::countNoCase(const char16_t* text) const
{
    int n = 0;
    for (unsigned i = 0; i < getUsedRange(); ++i)
        if (const StringArrayStoreObject* entry = getPointer(i); entry && entry->equalsNoCase(text)) ++n;
    return n;
}

int StringArrayStoreW::getIntAt(unsigned index, unsigned position) const
{
    const StringArrayStoreObject* entry = getPointer(index);
    // The -1 is also what setIntAt fills gaps with, so a missing integer and a stored -1 look
    // alike to the caller.
    if (!entry || !entry->ints || position >= entry->ints->getCount()) return -1;
    return (*entry->ints)[position];
}

bool StringArrayStoreW::operator==(const StringArrayStoreW& other) const
{
    if (getCount() != other.getCount()) return false;
    for (unsigned i = 0; i < getCount(); ++i) {
        const StringArrayStoreObject* a = getPointer(i);
        const StringArrayStoreObject* b = other.getPointer(i);
        // Two null slots are equal; a null slot and an entry are not.
        if (a && b ? !(*a == *b) : a != b) return false;
    }
    return true;
}

void StringArrayStoreW::setIntAt(unsigned index, unsigned position, int value)
{
    StringArrayStoreObject* entry = getPointer(index);
    if (!entry) return;
    if (!entry->ints) entry->ints = new IntStoreW();
    // The list must reach the position before it is written: position 2 in a new list gives -1, -1
    // and the value.
    entry->ints->setLength(position + 1, -1);
    (*entry->ints)[position] = value;
}

int StringArrayStoreW::removeDuplicates(bool caseSensitive)
{
    int removed = 0;
    for (unsigned i = 0; i < getUsedRange(); ++i) {
        const StringArrayStoreObject* entry = getPointer(i);
        if (!entry) continue;
        for (unsigned j = 0; j < i; ++j) {
            const StringArrayStoreObject* earlier = getPointer(j);
            if (earlier && TextMatch::equal(earlier->view(), entry->view(), !caseSensitive)) {
                // Only the slot is emptied here, so that i and j stay valid; compact closes the
                // gaps at the end. The earliest entry survives: of "a", "b", "A" compared without
                // case, the third goes.
                replacePointer(nullptr, i, false, 1);
                ++removed;
                break;
            }
        }
    }
    compact(1);
    return removed;
}

void StringArrayStoreW::compact(unsigned flags)
{
    if (flags & 1) {
        compactArray(1);
        return;
    }
    unsigned filled = 0;
    for (unsigned i = 0; i < getSlotCount(); ++i) {
        StringArrayStoreObject* entry = getPointer(i);
        if (!entry) continue;
        // The slot is emptied first because filled may be the same index; the other order would
        // lose the entry. Slots null, A, null, B become A, B, null, null.
        setPointer(nullptr, i, false, 1);
        setPointer(entry, filled++, false, 1);
    }
}

void StringArrayStoreW::trimAll()
{
    for (unsigned i = 0; i < getUsedRange(); ++i)
        if (StringArrayStoreObject* entry = getPointer(i)) entry->trimWhitespace(0);
}

int StringArrayStoreW::compareNoCase(StringArrayStoreObject* const* a, StringArrayStoreObject* const* b)
{
    return StrStoreW::compareNoCase(&textOrEmpty(*a), &textOrEmpty(*b));
}

void StringArrayStoreW::joinAsList(StrStoreW& dest, unsigned flags) const
{
    if (!(flags & 8)) dest.clear();
    const unsigned first = (flags & 2) ? 1 : 0;
    // Keeps the unsigned difference from wrapping round when flag 2 meets an empty list.
    const unsigned n = getCount() > first ? getCount() - first : 0;
    const bool conjunction = (flags & 4) || (flags & 0x10);
    for (unsigned k = 0; k < n; ++k) {
        const StrStoreW& text = textOrEmpty(getPointer(first + k));
        // Flag 4 gives "a" and "b" for two texts, without a comma, and "a", "b", and "c" for
        // three; it wins over 0x10.
        if (k > 0) dest.append(n == 2 && conjunction ? u" " : u", ");
        if (k == n - 1 && conjunction && n > 1) dest.append((flags & 4) ? u"and " : u"or ");
        bool quoted = !(flags & 1) && !((flags & 0x20) && text.view().find(u' ') != std::u16string_view::npos);
        if (quoted) dest.appendChar(u'"');
        dest.append(text);
        if (quoted) dest.appendChar(u'"');
    }
}
