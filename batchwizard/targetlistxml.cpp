// The XML form of target lists: read from a loaded file, written through the
// node-tree writer.
#include "batchwizard/targetlistfile.h"

#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/batchwizclass2.h"
#include "foundation/errorstorew.h"
#include "foundation/jknodeclassw.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr char16_t RootTag[] = u"zorpbatchwizardtargetlist";
constexpr char16_t FormatVersion[] = u"8";

// The name must match exactly, including case. Null nodes, nodes of another kind and tags without
// a name give false.
bool isTagNamed(const JkNodeClassW* node, std::u16string_view name)
{
    return node && node->kind == JkNodeClassW::Tag && node->getTagName() && node->getTagName()->view() == name;
}

bool isAscii(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

// The first part of the tree that a list written from it could not give back
// as it was read, as an error text; empty when there is none. Lists are
// written in ASCII with character references, which names and the texts of
// comments and CDATA sections cannot hold; the writer sets the first of a
// repeated attribute only; and no value may hold U+0000.
std::u16string unwritablePart(const JkNodeClassW& node)
{
    // The search goes depth first and stops at the first part found, so the text names one problem
    // even when there are several.
    if (const JkNodeClassW::JkNodeStuff_Tag* tag = node.getTagStuff()) {
        for (unsigned i = 0, n = tag->attributes.getCount(); i < n; ++i) {
            JkNodeAttributeStoreW* attribute = tag->attributes.getPointer(i);
            if (!attribute) continue;
            const std::u16string name(attribute->view());
            if (!isAscii(name)) return u"the name \"" + name + u"\" is not ASCII";
            // Attribute 0 holds the tag's own name, as writeTargetListNodes sets it up. It is
            // checked for ASCII only, and the search for repeats starts at 1, so a tag may carry
            // an attribute with the same name as itself.
            if (i == 0) continue;
            for (unsigned j = 1; j < i; ++j)
                if (const JkNodeAttributeStoreW* earlier = tag->attributes.getPointer(j); earlier && earlier->view() == name)
                    return u"the attribute \"" + name + u"\" is given twice";
            const StrStoreW* value = attribute->getValue();
            if (value && value->view().find(u'\0') != std::u16string_view::npos)
                return u"the value of the attribute \"" + name + u"\" holds the character U+0000";
        }
    } else if (node.flags & (JkNodeClassW::Comment | JkNodeClassW::CData)) {
        // Such a node can hold its text as one string or as a list of lines, so both are looked
        // at.
        bool ascii = true;
        if (const JkNodeClassW::JkNodeStuff_Text_One* one = node.getTextOne(); one && one->text)
            ascii = isAscii(one->text->view());
        if (const JkNodeClassW::JkNodeStuff_Text_Multi* multi = node.getTextMulti(); multi && multi->text)
            for (unsigned i = 0, n = multi->text->getLineCount(); i < n && ascii; ++i)
                if (const StrStoreW* line = multi->text->lines.getPointer(i)) ascii = isAscii(line->view());
        if (!ascii) return u"a comment or CDATA section holds characters outside ASCII";
    }
    for (unsigned i = 0, n = node.getChildCount(); i < n; ++i)
        if (const JkNodeClassW* child = node.getChild(i)) {
            std::u16string found = unwritablePart(*child);
            if (!found.empty()) return found;
        }
    return {};
}

} // namespace

int readTargetListNodes(BatchTargetList& list, FileStoreW& file, TargetListModel* view, int& version,
                        batchwizclass2& options, ErrorStoreW* errors)
{
    // The version is reset first, so the failures up to the root's check leave it at -1.
    version = -1;
    JkNodeClassW tree;
    const int read = tree.loadNodeTree(file, JkNodeClassW::FromStart | JkNodeClassW::AsChildren);
    // Stopping at an end tag is a failure here as well, just like a negative result.
    if (read < 0 || read == JkNodeClassW::AtEndTag) {
        if (errors && tree.errorSlot) errors->addErrorFrom(*tree.errorSlot);
        return -1;
    }
    const JkNodeClassW* root = tree.findChildTag(RootTag, JkNodeClassW::CaseSensitive);
    if (!root) {
        if (errors) errors->setError(2004120706, u"can't find \"zorpbatchwizardtargetlist\" tag");
        return -3;
    }
    // The root is checked as a whole before any option or target is taken from it, so a refused
    // tree adds nothing to the list.
    if (const std::u16string part = unwritablePart(*root); !part.empty()) {
        if (errors) errors->setError(2026121702, (u"the target list cannot be kept as it is: " + part).c_str());
        return -1;
    }
    version = root->getAttributeInt(u"version", JkNodeClassW::SkipTagName);
    if (const JkNodeClassW* node = root->findChildTag(u"options", JkNodeClassW::CaseSensitive))
        options.loadFromNode(*node);
    for (unsigned i = 0, n = root->getChildCount(); i < n; ++i) {
        const JkNodeClassW* node = root->getChild(i);
        // Other children, the options node among them, are passed over without an error.
        if (!isTagNamed(node, u"target")) continue;
        auto target = std::make_unique<BatchWizTargetClass>(nullptr);
        // The model is set before loading and inserting, as in the text form, so the target can
        // get its row.
        target->ensureExtra().model = view;
        target->loadFromNode(*node);
        insertTarget(list, target.release());
    }
    return 0;
}

int writeTargetListNodes(BatchTargetList& list, const char16_t* path, ErrorStoreW* errors)
{
    JkNodeClassW root;
    // The root's name has to be added first, because attribute 0 is the tag name. The version
    // follows as a normal attribute.
    root.addAttribute(RootTag, JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    root.setAttribute(u"version", FormatVersion, JkNodeClassW::AddMissing);
    // Without current options no options are written, and reading such a list leaves the options
    // as they were constructed.
    if (currentListOptions) currentListOptions->saveToNode(&root);
    for (unsigned i = 0, n = list.getCount(); i < n; ++i)
        if (const BatchWizTargetClass* target = list.getPointer(i)) target->saveToNode(&root);
    // Characters outside ASCII are written as character references, which is why unwritablePart
    // refuses them where references cannot stand.
    if (root.saveNodeTreeToFile(path, 0, JkNodeClassW::WriteDeclaration | JkNodeClassW::ReferencesForNonAscii) != 0) {
        if (errors && root.errorSlot) errors->addErrorFrom(*root.errorSlot);
        // If the tree brought no error of its own, a general one is set, so a caller that passes
        // an error store finds a text after each failed save.
        if (errors && !errors->hasError) errors->setError(2026122006, u"the file cannot be created or written");
        return -2;
    }
    // The list is marked as unchanged only after the file was written. A failed save leaves the
    // mark as it was.
    setListUnchanged(list, true);
    return 0;
}
