// A target in the stored form of a target list: the "target" node with its
// "fiec" child holding the request data of a web address.
#include "batchwizard/batchwiztargetclass.h"

#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/followlinkpools.h"
#include "batchwizard/keptnode.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/decimalreading.h"
#include "foundation/numberformat.h"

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

void setPooled(JkNodeClassW& node, const char16_t* name, const StrStoreW* text)
{
    KeptNode::setOrRemove(node, name, text ? text->view() : std::u16string_view(), text && !text->isEmpty());
}

} // namespace

int BatchWizTargetClass::loadFromNode(const JkNodeClassW& node)
{
    ensureExtra().loadedNode = KeptNode::copyOf(node);
    if (const char16_t* value = attribute(node, u"errors")) errors = StrStoreW::parseInteger(value, nullptr);
    if (const char16_t* value = attribute(node, u"warnings")) warnings = StrStoreW::parseInteger(value, nullptr);
    if (const char16_t* value = attribute(node, u"flags"))
        flags = static_cast<uint32_t>(StrStoreW::parseInteger(value, nullptr));
    if (const char16_t* value = attribute(node, u"target")) setStringAux(value, SetText);
    if (const char16_t* value = attribute(node, u"dayslimit")) daysLimit = readDecimalDouble(value);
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
