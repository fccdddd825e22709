// The XML form of target lists: read from a loaded file, written through the
// node-tree writer.
#include "batchwizard/targetlistfile.h"

#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/batchwizclass2.h"
#include "foundation/errorstorew.h"
#include "foundation/jknodeclassw.h"

#include <memory>

namespace {

constexpr char16_t RootTag[] = u"zorpbatchwizardtargetlist";
constexpr char16_t FormatVersion[] = u"8";

bool isTagNamed(const JkNodeClassW* node, std::u16string_view name)
{
    return node && node->kind == JkNodeClassW::Tag && node->getTagName() && node->getTagName()->view() == name;
}

} // namespace

int readTargetListNodes(BatchTargetList& list, FileStoreW& file, TargetListModel* view, int& version,
                        batchwizclass2& options, ErrorStoreW* errors)
{
    version = -1;
    JkNodeClassW tree;
    const int read = tree.loadNodeTree(file, JkNodeClassW::FromStart | JkNodeClassW::AsChildren);
    if (read < 0 || read == JkNodeClassW::AtEndTag) {
        if (errors && tree.errorSlot) errors->addErrorFrom(*tree.errorSlot);
        return -1;
    }
    const JkNodeClassW* root = tree.findChildTag(RootTag, JkNodeClassW::CaseSensitive);
    if (!root) {
        if (errors) errors->setError(2004120706, u"can't find \"zorpbatchwizardtargetlist\" tag");
        return -3;
    }
    version = root->getAttributeInt(u"version", JkNodeClassW::SkipTagName);
    if (const JkNodeClassW* node = root->findChildTag(u"options", JkNodeClassW::CaseSensitive))
        options.loadFromNode(*node);
    for (unsigned i = 0, n = root->getChildCount(); i < n; ++i) {
        const JkNodeClassW* node = root->getChild(i);
        if (!isTagNamed(node, u"target")) continue;
        auto target = std::make_unique<BatchWizTargetClass>(nullptr);
        target->ensureExtra().model = view;
        target->loadFromNode(*node);
        insertTarget(list, target.release());
    }
    return 0;
}

int writeTargetListNodes(BatchTargetList& list, const char16_t* path, ErrorStoreW* errors)
{
    JkNodeClassW root;
    root.addAttribute(RootTag, JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    root.setAttribute(u"version", FormatVersion, JkNodeClassW::AddMissing);
    if (currentListOptions) currentListOptions->saveToNode(&root);
    for (unsigned i = 0, n = list.getCount(); i < n; ++i)
        if (const BatchWizTargetClass* target = list.getPointer(i)) target->saveToNode(&root);
    if (root.saveNodeTreeToFile(path, 0, JkNodeClassW::WriteDeclaration) != 0) {
        if (errors && root.errorSlot) errors->addErrorFrom(*root.errorSlot);
        if (errors && !errors->hasError) errors->setError(2026122006, u"the file cannot be created or written");
        return -2;
    }
    setListUnchanged(list, true);
    return 0;
}
