/*
 * Keeps the texts stored with a target list and moves them between memory and the list's "options"
 * node. One attribute table drives both loading and saving, so the two directions agree on names.
 * Loading also keeps a copy of the whole node, and saving starts from that copy before writing the
 * current texts over it. Changes made through setString mark the window's target list changed.
 */
#include "batchwizard/batchwizclass2.h"

#include "batchwizard/keptnode.h"
#include "batchwizard/targetlist.h"
#include "foundation/exception.h"
#include "foundation/jknodeclassw.h"

#include <new>

batchwizclass2::batchwizclass2() = default;
batchwizclass2::~batchwizclass2() = default;

const StrStoreW& batchwizclass2::getString(int number) const
{
    if (number < ReportFile || number > ProcessOnlyStrings)
        throw Exception(u"batchwizclass2::getString(): bad stringtoget");
    return texts[number - 1];
}

void batchwizclass2::setString(int number, const char16_t* text)
{
    if (!text || number < ReportFile || number > ProcessOnlyStrings) return;
    StrStoreW& slot = texts[number - 1];
    // Setting the same text again must not mark the list changed, or the user would be asked to
    // save a list nobody edited.
    if (slot == text) return;
    slot.setString(text);
    if (windowTargetList) setListUnchanged(*windowTargetList, false);
}

// Copies the texts directly, not through setString, so the window's target list is not marked
// changed; a caller that needs the mark must set it.
void batchwizclass2::assign(const batchwizclass2& other)
{
    if (&other == this) return;
    for (int i = 0; i < 8; ++i) texts[i] = other.texts[i];
    functionsFile = other.functionsFile;
    if (other.loadedNode) {
        // The copy is complete before it replaces the old node, so a failed allocation leaves the
        // old node in place.
        auto copy = std::make_unique<JkNodeClassW>();
        *copy = *other.loadedNode;
        loadedNode = std::move(copy);
    } else {
        loadedNode.reset();
    }
}

namespace {

// The attributes of the "options" node in the order they are written.
struct OptionAttribute {
    const char16_t* name;
    // Otherwise a text number from 1 to 8, stored at texts[number - 1].
    int number;   // 0: the functions file
};
constexpr OptionAttribute optionAttributes[] = {
    {u"htmlreportfilename", batchwizclass2::ReportFile},
    {u"htmlreportcssfilename", batchwizclass2::CssFile},
    {u"functionsfilename", 0},
    {u"htmlreportfooterfilename", batchwizclass2::FooterFile},
    {u"excludestrings", batchwizclass2::ExcludeStrings},
    {u"excludelinkstrings", batchwizclass2::ExcludeLinkStrings},
    {u"checkonlylinkstrings", batchwizclass2::CheckOnlyLinkStrings},
    {u"cistrings", batchwizclass2::CiStrings},
    {u"processonlystrings", batchwizclass2::ProcessOnlyStrings},
};

} // namespace

void batchwizclass2::loadFromNode(const JkNodeClassW& node)
{
    try {
        loadedNode = KeptNode::copyOf(node);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemoryError(u"batchwizclass2::loadFromNode(): nodeoptions is NULL");
    }
    for (const OptionAttribute& attribute : optionAttributes) {
        const char16_t* value = node.getAttributeValue(attribute.name, JkNodeClassW::SkipTagName);
        // A missing attribute leaves the present text as it is; nothing is reset before loading.
        if (!value) continue;
        if (attribute.number == 0) functionsFile.setString(value);
        else setString(attribute.number, value);
    }
}

int batchwizclass2::saveToNode(JkNodeClassW* parent) const
{
    JkNodeClassW* node = parent ? parent->addChildTag(u"options", 0) : nullptr;
    if (!node) return -1;
    // Must precede the loop: the kept node brings back the old attribute values, which the current
    // texts then replace.
    if (loadedNode) KeptNode::restoreInto(*node, *loadedNode);
    for (const OptionAttribute& attribute : optionAttributes) {
        const StrStoreW& text = attribute.number == 0 ? functionsFile : texts[attribute.number - 1];
        // An emptied text has to remove its attribute, or the value from the kept node would
        // return at the next load.
        KeptNode::setOrRemove(*node, attribute.name, text.view(), !text.isEmpty());
    }
    return 0;
}
