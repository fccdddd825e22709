// JkNodeClassW attributes: adding, setting, finding, removing and reading values.

#include "foundation/jknodeclassw.h"

namespace {

// The text behind a name or value argument, by its form.
std::u16string_view argumentText(const void* argument, bool isStrStoreW, bool isStrStoreExW)
{
    // A string_view cannot be built from a null pointer, so null becomes empty text. The void
    // pointer carries no type, and the flags must name the type the caller really passed.
    if (!argument) return {};
    if (isStrStoreW) return static_cast<const StrStoreW*>(argument)->view();
    if (isStrStoreExW) return static_cast<const StrStoreExW*>(argument)->view();
    return std::u16string_view(static_cast<const char16_t*>(argument));
}

} // namespace

// Turns a node of another kind into a tag, which drops its old payload. The first attribute added
// to a tag becomes its name, so the name has to be added before the others.
JkNodeAttributeStoreW* JkNodeClassW::addAttribute(const void* name, int nameForm, const void* value,
                                                  unsigned valueFlags)
{
    if (!isTag) setKind(Tag);
    auto attribute = std::make_unique<JkNodeAttributeStoreW>();
    // A StrStoreExW name is assigned whole, so its source locations come along. The other two
    // forms copy only the text.
    if (nameForm == NameIsStrStoreExW && name) {
        static_cast<StrStoreExW&>(*attribute) = *static_cast<const StrStoreExW*>(name);
    } else if (nameForm == NameIsText || nameForm == NameIsStrStoreW) {
        const std::u16string_view text = argumentText(name, nameForm == NameIsStrStoreW, false);
        attribute->setStringAndStringLength(text.data(), static_cast<int>(text.size()));
    }
    const bool isStrStoreW = (valueFlags & ValueIsStrStoreW) != 0;
    // ValueIsStrStoreW wins when both form flags are set.
    const bool isStrStoreExW = !isStrStoreW && (valueFlags & ValueIsStrStoreExW);
    // A null value counts as no value, even without the NoValue flag.
    if ((valueFlags & NoValue) || !value) {
        attribute->noValue = true;
    } else if (valueFlags & ValueIsDecoded) {
        // Stored past rawValue, so getValue returns it as it is and a '&' in it stays plain text.
        attribute->decodedValue = std::make_unique<StrStoreW>(argumentText(value, isStrStoreW, isStrStoreExW));
    } else if (isStrStoreExW) {
        attribute->rawValue = std::make_unique<StrStoreExW>(*static_cast<const StrStoreExW*>(value));
    } else {
        const std::u16string_view text = argumentText(value, isStrStoreW, false);
        attribute->rawValue = std::make_unique<StrStoreExW>();
        attribute->rawValue->setStringAndStringLength(text.data(), static_cast<int>(text.size()));
    }
    JkNodeStuff_Tag* tag = getTagStuff();
    JkNodeAttributeStoreW* added = attribute.get();
    // The list takes the attribute before the unique_ptr lets go, so it is freed if adding throws.
    tag->attributes.addPointer(added);
    attribute.release();
    // Set again after each addition; it changes only when entry 0 does.
    tag->tagName = tag->attributes.getPointer(0);
    return added;
}

JkNodeAttributeStoreW* JkNodeClassW::findAttribute(std::u16string_view name, unsigned lookupFlags) const
{
    const JkNodeStuff_Tag* tag = getTagStuff();
    if (!tag) return nullptr;
    // Returns the first exact match, with case. Without SkipTagName the search starts at entry 0
    // and can return the tag name itself.
    for (unsigned i = (lookupFlags & SkipTagName) ? 1 : 0, n = tag->attributes.getCount(); i < n; ++i) {
        JkNodeAttributeStoreW* attribute = tag->attributes.getPointer(i);
        if (attribute && attribute->view() == name) return attribute;
    }
    return nullptr;
}

// Takes the value as plain text, not as markup. A null value becomes an empty value rather than a
// missing one.
int JkNodeClassW::setAttribute(const char16_t* name, const char16_t* value, unsigned lookupFlags)
{
    const std::u16string_view text(value ? value : u"");
    // An attribute that was given without a value is found too, and setDecodedValue clears its
    // noValue mark.
    if (JkNodeAttributeStoreW* found = findAttribute(name ? name : u"", SkipTagName)) {
        found->setDecodedValue(text);
        return 1;
    }
    if (!(lookupFlags & AddMissing)) return 0;
    // The copy only has to outlive the call, because addAttribute stores its own text.
    StrStoreW copy(text);
    addAttribute(name, NameIsText, &copy, ValueIsStrStoreW | ValueIsDecoded);
    return 2;
}

bool JkNodeClassW::removeAttribute(std::u16string_view name)
{
    JkNodeAttributeStoreW* found = findAttribute(name, SkipTagName);
    // A match proves that the node is a tag, so getTagStuff cannot be null here. Entry 0 is
    // skipped in the search, which keeps tagName valid.
    return found && getTagStuff()->attributes.deletePointer(found);
}

const StrStoreW* JkNodeClassW::getAttributeStore(const char16_t* name, int nameLength) const
{
    if (!name) return nullptr;
    // With an explicit length the name may be part of a longer text and needs no terminator.
    const std::u16string_view wanted = nameLength < 0 ? std::u16string_view(name)
                                                      : std::u16string_view(name, static_cast<std::size_t>(nameLength));
    JkNodeAttributeStoreW* found = findAttribute(wanted, SkipTagName);
    return found ? found->getValue() : nullptr;
}

// The returned text belongs to the attribute, so setting or removing that attribute makes the
// pointer invalid.
const char16_t* JkNodeClassW::getAttributeValue(std::u16string_view name, unsigned lookupFlags) const
{
    JkNodeAttributeStoreW* found = findAttribute(name, lookupFlags);
    const StrStoreW* value = found ? found->getValue() : nullptr;
    return value ? value->getText() : nullptr;
}

int JkNodeClassW::getAttributeInt(std::u16string_view name, unsigned lookupFlags) const
{
    const char16_t* value = getAttributeValue(name, lookupFlags);
    // A stored "-1" gives the same result as a missing value; callers that must tell them apart
    // need getAttributeValue.
    return value ? StrStoreW::parseInteger(value, nullptr) : -1;
}
