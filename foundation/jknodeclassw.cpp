// JkNodeClassW as a tree: kinds and payloads, clearing and deep copies,
// children, errors and the texts of a tag.

#include "foundation/jknodeclassw.h"

#include "foundation/textmatch.h"

JkNodeClassW::JkNodeClassW() = default;

JkNodeClassW::~JkNodeClassW() = default;

void JkNodeClassW::deletePayload()
{
    payload = std::monostate();
}

// Keeps kind, isTag and the payload in step. The old payload goes even when the kind is unchanged,
// so setting Tag on a tag loses its attributes. Empty and DroppedText have no payload, and a new
// text payload starts with a null text.
void JkNodeClassW::setKind(int newKind)
{
    deletePayload();
    kind = newKind;
    isTag = newKind == Tag;
    if (newKind == TextOneLine) payload = std::make_unique<JkNodeStuff_Text_One>();
    else if (newKind == TextMultiLine) payload = std::make_unique<JkNodeStuff_Text_Multi>();
    else if (newKind == Tag) payload = std::make_unique<JkNodeStuff_Tag>();
}

void JkNodeClassW::clear(unsigned clearFlags)
{
    if (clearFlags == 0) clearFlags = ClearContent;
    // Other flag bits on their own change nothing.
    if (!(clearFlags & (ClearContent | ClearAll))) return;
    setKind(Empty);
    flags = 0;
    children.reset();
    errorSlot.reset();
    // ClearContent keeps the parent link and index, since the node still sits in its parent's
    // list.
    if (clearFlags & ClearAll) {
        parent = nullptr;
        index = -1;
    }
}

// Asks the variant for the type it holds instead of trusting kind, which is a public field.
JkNodeClassW::JkNodeStuff_Text_One* JkNodeClassW::getTextOne() const
{
    const auto* held = std::get_if<std::unique_ptr<JkNodeStuff_Text_One>>(&payload);
    return held ? held->get() : nullptr;
}

JkNodeClassW::JkNodeStuff_Text_Multi* JkNodeClassW::getTextMulti() const
{
    const auto* held = std::get_if<std::unique_ptr<JkNodeStuff_Text_Multi>>(&payload);
    return held ? held->get() : nullptr;
}

JkNodeClassW::JkNodeStuff_Tag* JkNodeClassW::getTagStuff() const
{
    const auto* held = std::get_if<std::unique_ptr<JkNodeStuff_Tag>>(&payload);
    return held ? held->get() : nullptr;
}

const StrStoreW* JkNodeClassW::getTagName() const
{
    const JkNodeStuff_Tag* tag = getTagStuff();
    // Also null for a tag without any attribute, as setKind(Tag) leaves it.
    return tag ? tag->tagName : nullptr;
}

// Clears this node, then copies children recursively, followed by errors, flags and payload. The
// source must not lie below this node, because clear deletes the children before anything is
// copied.
JkNodeClassW& JkNodeClassW::operator=(const JkNodeClassW& source)
{
    if (this == &source) return *this;
    clear(ClearAll);
    for (unsigned i = 0, n = source.children ? source.children->getUsedRange() : 0; i < n; ++i) {
        const JkNodeClassW* child = source.children->getPointer(i);
        if (!child) continue;
        auto copy = std::make_unique<JkNodeClassW>();
        *copy = *child;
        appendChild(copy.release());
    }
    if (source.errorSlot) error() = *source.errorSlot;
    flags = source.flags;
    setKind(source.kind);
    if (const JkNodeStuff_Tag* tag = source.getTagStuff()) {
        JkNodeStuff_Tag* target = getTagStuff();
        for (unsigned i = 0, n = tag->attributes.getCount(); i < n; ++i) {
            const JkNodeAttributeStoreW* attribute = tag->attributes.getPointer(i);
            if (!attribute) continue;
            auto copy = std::make_unique<JkNodeAttributeStoreW>(*attribute);
            // The copy is released only once the list holds it, so an exception from addPointer
            // does not leak it.
            target->attributes.addPointer(copy.get());
            copy.release();
        }
        // Must point to this node's own entry 0; the source's name dies with the source.
        target->tagName = target->attributes.getPointer(0);
    } else if (const JkNodeStuff_Text_One* one = source.getTextOne()) {
        if (one->text) getTextOne()->text = std::make_unique<StrStoreExW>(*one->text);
    } else if (const JkNodeStuff_Text_Multi* multi = source.getTextMulti()) {
        if (multi->text) {
            getTextMulti()->text = std::make_unique<FileStoreW>();
            *getTextMulti()->text = *multi->text;
        }
    }
    return *this;
}

// Takes ownership of the child at once and deletes it if adding it throws. Setting index and
// parent here is what lets deleteChild find the slot without a search.
JkNodeClassW* JkNodeClassW::appendChild(JkNodeClassW* child)
{
    std::unique_ptr<JkNodeClassW> owned(child);
    if (!children) children = std::make_unique<PointerArrayManagerT<JkNodeClassW>>();
    child->index = children->addPointer(child);
    owned.release();
    child->parent = this;
    return child;
}

JkNodeClassW* JkNodeClassW::addChildTag(const char16_t* name, unsigned lookupFlags)
{
    if ((lookupFlags & ReuseExisting) && name)
        if (JkNodeClassW* existing = findChildTag(name, CaseSensitive)) return existing;
    auto child = std::make_unique<JkNodeClassW>();
    // The name becomes entry 0, and addAttribute turns the new node into a tag. With a null name
    // the child stays Empty until its first attribute is added.
    if (name) child->addAttribute(name, NameIsText, nullptr, NoValue);
    return appendChild(child.release());
}

JkNodeClassW* JkNodeClassW::findChildTag(const char16_t* name, unsigned lookupFlags) const
{
    const bool withCase = (lookupFlags & CaseSensitive) != 0;
    // A null name matches any tag only together with CaseSensitive; without that flag it finds
    // nothing.
    if (!name && !withCase) return nullptr;
    for (unsigned i = 0, n = children ? children->getUsedRange() : 0; i < n; ++i) {
        JkNodeClassW* child = children->getPointer(i);
        if (!child || child->kind != Tag) continue;
        if (!name) return child;
        // A tag without a name is compared as empty text.
        const std::u16string_view tagName = child->getTagName() ? child->getTagName()->view() : std::u16string_view();
        if (withCase ? tagName == name : TextMatch::equal(tagName, name, true)) return child;
    }
    return nullptr;
}

// Searches the list for the child and stores the result, so the index of a node that is not a
// child here becomes -1.
int JkNodeClassW::updateChildIndex(JkNodeClassW* child)
{
    const int at = children && child ? children->findIndex(child) : -1;
    if (child) child->index = at;
    return at;
}

void JkNodeClassW::deleteChild(JkNodeClassW* child)
{
    if (!children || !child) return;
    int at = child->index;
    // The stored index is only a hint. It is checked against the slot, and the list is searched
    // when they disagree.
    if (at < 0 || children->getPointer(static_cast<unsigned>(at)) != child) at = updateChildIndex(child);
    if (at < 0) return;
    children->deleteAt(static_cast<unsigned>(at));
    // The children behind the gap have moved down one slot. Deleting child 1 of four turns indexes
    // 2 and 3 into 1 and 2, while -1 stays as the mark for an unknown position.
    for (unsigned i = static_cast<unsigned>(at), n = children->getUsedRange(); i < n; ++i) {
        JkNodeClassW* later = children->getPointer(i);
        if (later && later->index != -1) --later->index;
    }
}

void JkNodeClassW::deleteChildTags(const char16_t* name)
{
    const std::u16string_view wanted(name ? name : u"");
    // Runs backwards, so a deletion only moves children that were already visited.
    for (unsigned i = children ? children->getUsedRange() : 0; i-- > 0;) {
        JkNodeClassW* child = children->getPointer(i);
        if (child && child->kind == Tag && child->getTagName() && child->getTagName()->view() == wanted)
            deleteChild(child);
    }
}

ErrorStoreW& JkNodeClassW::error()
{
    // The store is made on first use, so a null errorSlot means that no error was ever recorded
    // here.
    if (!errorSlot) errorSlot = std::make_unique<ErrorStoreW>(0);
    return *errorSlot;
}

void JkNodeClassW::addError(int code, const char16_t* text)
{
    error().addError(code, text);
}

void JkNodeClassW::addErrorFrom(const ErrorStoreW& other)
{
    error().addErrorFrom(other);
}

// Empties the target before anything else. A node that is not a tag gives 0 and an empty target,
// without quotes even when InQuotes is set.
int JkNodeClassW::getNodeText(StrStoreW& target, int part, int attributeIndex, unsigned textFlags)
{
    target.clear();
    const JkNodeStuff_Tag* tag = getTagStuff();
    if (!tag) return 0;
    JkNodeAttributeStoreW* attribute = nullptr;
    if (part == PartAttributeName || part == PartAttributeValue) {
        // The index counts the tag name as entry 0, so the first real attribute is 1. The sign is
        // tested before the cast, which would turn -1 into a huge index.
        attribute = attributeIndex >= 0 ? tag->attributes.getPointer(static_cast<unsigned>(attributeIndex)) : nullptr;
        if (!attribute || static_cast<unsigned>(attributeIndex) >= tag->attributes.getCount()) return -2;
    }
    if (part == PartTagName) {
        if (tag->tagName) target.append(*tag->tagName);
    } else if (part == PartAttributeName) {
        target.append(*attribute);
    } else if (part == PartAttributeValue) {
        const StrStoreW* value = attribute->getValue();
        // The flags 10 leave '>' as it is but encode '&', '<' and '"', so the value can stand
        // between double quotes. An attribute without a value gives empty text.
        StrStoreW::htmlEncode(target, value ? value->getText() : u"", nullptr, 10);
    }
    if (textFlags & InQuotes) {
        // Two quotes and the terminator: abc needs 3 + 3 = 6 characters.
        StrStoreW quoted(0, target.length + 3);
        quoted.appendChar(u'"');
        quoted.append(target);
        quoted.appendChar(u'"');
        target.takeOver(quoted);
    }
    return 0;
}
