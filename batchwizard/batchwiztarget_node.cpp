// A target in the stored form of a target list: the "target" node with its
// "fiec" child holding the request data of a web address.
#include "batchwizard/batchwiztargetclass.h"

#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/followlinkpools.h"
#include "batchwizard/keptnode.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/charclass.h"
#include "foundation/decimalreading.h"
#include "foundation/numberformat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr char16_t DefaultText[] = u"(default)";

const char16_t* attribute(const JkNodeClassW& node, const char16_t* name)
{
    return node.getAttributeValue(name, JkNodeClassW::SkipTagName);
}

// A pooled follow-link text; "(default)" stands for the wizard's default (none).
const StrStoreW* pooledOrDefault(FollowLinkPool::Kind kind, const char16_t* text)
{
    return std::u16string_view(text) == DefaultText ? nullptr : FollowLinkPool::find(kind, text);
}

// Written when set, also when empty: only a missing attribute reads back as none.
void setPooled(JkNodeClassW& node, const char16_t* name, const StrStoreW* text)
{
    KeptNode::setOrRemove(node, name, text ? text->view() : std::u16string_view(), text != nullptr);
}

// The flags word: the signed reading, except that the unsigned decimals
// written for a word with bit 31 set (2147483648 to 4294967295) read back as
// they were; larger numbers saturate.
uint32_t flagsOf(const char16_t* value)
{
    const char16_t* p = value;
    while (CharClass::isWhitespace(*p)) ++p;
    if (*p == u'-') return static_cast<uint32_t>(StrStoreW::parseInteger(value, nullptr));
    if (*p == u'+') ++p;
    std::uint64_t number = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) number = std::min<std::uint64_t>(number * 10 + (*p - u'0'), 0xffffffffu);
    return static_cast<uint32_t>(number);
}

// A days limit as kept: a number too large to be held ("1e999") becomes the
// largest that is written and read back alike; no number at all is none.
double finiteDaysLimit(double days)
{
    constexpr double Largest = 1e308;
    return std::isnan(days) ? 0 : std::clamp(days, -Largest, Largest);
}

} // namespace

int BatchWizTargetClass::loadFromNode(const JkNodeClassW& node)
{
    ensureExtra().loadedNode = KeptNode::copyOf(node);
    if (const char16_t* value = attribute(node, u"errors")) errors = StrStoreW::parseInteger(value, nullptr);
    if (const char16_t* value = attribute(node, u"warnings")) warnings = StrStoreW::parseInteger(value, nullptr);
    if (const char16_t* value = attribute(node, u"flags")) flags = flagsOf(value);
    if (const char16_t* value = attribute(node, u"target")) setStringAux(value, SetText);
    if (const char16_t* value = attribute(node, u"dayslimit")) daysLimit = finiteDaysLimit(readDecimalDouble(value));
    if (const char16_t* value = attribute(node, u"fllimitto")) setStringAux(value, SetLimitTo);
    if (const char16_t* value = attribute(node, u"flextensions"))
        extensions = pooledOrDefault(FollowLinkPool::Extensions, value);
    if (const char16_t* value = attribute(node, u"flextnofollow"))
        noFollowExtensions = pooledOrDefault(FollowLinkPool::NoFollowExtensions, value);
    if (const char16_t* value = attribute(node, u"flmimetypes"))
        mimeTypes = pooledOrDefault(FollowLinkPool::MimeTypes, value);
    if (const char16_t* value = attribute(node, u"fldepthlimit"))
        setIntAux(nullptr, StrStoreW::parseInteger(value, nullptr), SetDepthLimit);
    if (JkNodeClassW* fiec = node.findChildTag(u"fiec", JkNodeClassW::CaseSensitive)) {
        fileinfoextraclass* loaded = fileinfoextraclass::LoadFromNode(fiec);
        if (!loaded) return -6;
        request.reset(loaded);
    }
    return 0;
}

void BatchWizTargetClass::saveToNode(JkNodeClassW* parent) const
{
    JkNodeClassW* node = parent ? parent->addChildTag(u"target", 0) : nullptr;
    if (!node) throw Exception(u"BatchWizTargetClass::saveToNode(): node is NULL");
    if (extra && extra->loadedNode) KeptNode::restoreInto(*node, *extra->loadedNode);
    if (request) request->saveToNode(node->addChildTag(u"fiec", JkNodeClassW::ReuseExisting));
    else node->deleteChildTags(u"fiec");
    KeptNode::setOrRemove(*node, u"flags", formatUnsigned(flags), true);
    KeptNode::setOrRemove(*node, u"target", text.view(), true);
    KeptNode::setOrRemove(*node, u"dayslimit", formatGeneral(daysLimit, 15), daysLimit != 0);
    setPooled(*node, u"fllimitto", limitTo);
    setPooled(*node, u"flextensions", extensions);
    setPooled(*node, u"flextnofollow", noFollowExtensions);
    setPooled(*node, u"flmimetypes", mimeTypes);
    KeptNode::setOrRemove(*node, u"fldepthlimit", formatInt(depthLimit), depthLimit != -1);
}
