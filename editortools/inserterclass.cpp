/*
 * Turns inserter configuration files into lists of items and creates the built-in set of
 * inserters. loadConfiguration reads a file into a node tree, finds the root element and passes
 * its children named "tag" to addItemFromNode, which maps attributes to item fields and then
 * applies defaults. makeInserterSet builds its objects from a constant table without reading a
 * configuration file, so loading items is a separate step.
 */
#include "editortools/inserterclass.h"

#include "foundation/errorstorew.h"
#include "foundation/jknodeclassw.h"

#include <QToolBar>

namespace {

constexpr char16_t RootName[] = u"zorptaginserterconfiguration";

struct InserterDefinition {
    int32_t id;
    const char16_t* registryName;
    const char16_t* caption;
    const char16_t* toolbarName;
    const char16_t* defaultFile;
    int32_t top;
    int32_t left;
};

// makeInserterSet keeps this order, which isn't the order of the ids. The ids must stay distinct,
// as findInserterById returns the first match.
constexpr InserterDefinition definitions[] = {
    {0x1, u"TagInserter", u"HTML Inserter", u"TagInserterMenuSPX", u"taginsertercfg.txt", 100, 10},
    {0x2, u"CSSInserter", u"CSS Inserter", u"CSSInserterMenuSPX", u"cssinsertercfg.txt", 150, 20},
    {0x2000, u"UserInserter", u"User Inserter", u"UserInserterMenuSPX", u"userinsertercfg.txt", 200, 30},
    {0x4000, u"JavaScriptInserter", u"JavaScript Inserter", u"JavaScriptInserterMenuSPX",
     u"javascriptinsertercfg.txt", 250, 40},
    {0x1000, u"PHPInserter", u"PHP Inserter", u"PHPInserterMenuSPX", u"phpinsertercfg.txt", 300, 50},
};

// Creates the extra record on first use, so parsing adds none to an item without prependeachline
// or appendeachline.
ticlass::tiextraclass& extraOf(ticlass& item)
{
    if (!item.extra) item.extra = std::make_unique<ticlass::tiextraclass>();
    return *item.extra;
}

} // namespace

inserterclass::inserterclass(int32_t id, const char16_t* registryName, const char16_t* caption,
                             const char16_t* toolbarName, const char16_t* defaultFile, int32_t top, int32_t left)
    : top(top), left(left), registryName(registryName), caption(caption), toolbarName(toolbarName),
      defaultFile(defaultFile), id(id)
{
}

// The inserter owns its toolbar and deletes it here; with none, deleting null does nothing.
inserterclass::~inserterclass()
{
    delete toolbar.data();
}

// Skips leading white space, takes one optional sign and reads decimal digits up to the first
// other character: " -12ab" gives -12, and text without digits gives 0.
int32_t readInserterNumber(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    // The cap of 2^32 keeps value from overflowing however many digits follow. Its low 32 bits are
    // zero, so 4294967296 and above give 0, while 4294967295 wraps to -1.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), int64_t{1} << 32);
    return static_cast<int32_t>(static_cast<uint32_t>(negative ? -value : value));
}

void inserterclass::addItemFromNode(InserterItemList& items, const JkNodeClassW& element)
{
    auto item = std::make_unique<ticlass>();
    bool captionGiven = false, menuGiven = false, imageGiven = false;
    int32_t image = 0;
    const JkNodeClassW::JkNodeStuff_Tag* tag = element.getTagStuff();
    for (unsigned i = 1; tag && i < tag->attributes.getCount(); ++i) {
        JkNodeAttributeStoreW* attribute = tag->attributes.getPointer(i);
        const StrStoreW* stored = attribute ? attribute->getValue() : nullptr;
        // An attribute without a value counts as not given, whereas an empty value counts as
        // given.
        if (!stored || attribute->noValue) continue;
        const std::u16string_view name = attribute->view();
        const std::u16string value(stored->view());
        if (name == u"menu") {
            item->menu = value;
            menuGiven = true;
        } else if (name == u"submenu") {
            item->submenu = value;
        } else if (name == u"caption") {
            item->caption = value;
            captionGiven = true;
        } else if (name == u"hint") {
            item->hint = value;
        } else if (name == u"inserttext") {
            item->insertText = value;
        } else if (name == u"prependeachline") {
            extraOf(*item).prependEachLine = value;
        } else if (name == u"appendeachline") {
            extraOf(*item).appendEachLine = value;
        } else if (name == u"shiftprependtext") {
            // An empty text clears shiftText instead of storing an empty string, which also drops
            // the text of an earlier duplicate.
            if (value.empty())
                item->shiftText.reset();
            else
                item->shiftText = value;
        } else if (name == u"flags") {
            item->flags = readInserterNumber(value);
            if (item->flags & ticlass::KeepCaseToo) item->flags |= ticlass::KeepCase;
        } else if (name == u"command") {
            item->command = readInserterNumber(value);
        } else if (name == u"image") {
            image = readInserterNumber(value);
            imageGiven = true;
        }
    }
    // Chosen after the loop because image and command can come in either order. A reload command
    // without an image gets 3; with an image of "0" it keeps 0.
    item->image = imageGiven ? image : (item->command == ticlass::ReloadCommand ? 3 : 0);
    item->applyDefaults(captionGiven, menuGiven);
    items.push_back(std::move(item));
}

int inserterclass::loadConfiguration(std::unique_ptr<InserterItemList>& items, const char16_t* fileName,
                                     ErrorStoreW& error)
{
    if (!items) items = std::make_unique<InserterItemList>();
    if (!items) return NoList;
    // Cleared before reading, so a failed load leaves an empty list, not the former items.
    items->clear();
    JkNodeClassW tree;
    const int read = tree.loadNodeTreeFromFile(
        fileName, JkNodeClassW::FromStart | JkNodeClassW::AsChildren | JkNodeClassW::DropText);
    // Only reading to the end of the input counts as success; the tree's error, if it has one, is
    // passed on to the caller.
    if (read != JkNodeClassW::InputExhausted) {
        if (tree.errorSlot) error.addErrorFrom(*tree.errorSlot);
        return Unreadable;
    }
    const JkNodeClassW* root = tree.findChildTag(RootName, JkNodeClassW::CaseSensitive);
    if (!root) {
        error.setError(NoRootError, u"can't find \"zorptaginserterconfiguration\" tag");
        return NoRoot;
    }
    for (unsigned i = 0; i < root->getChildCount(); ++i) {
        const JkNodeClassW* child = root->getChild(i);
        const StrStoreW* name = child ? child->getTagName() : nullptr;
        // The name must match exactly; other children are skipped, and a root without tags still
        // returns Loaded with an empty list.
        if (name && name->view() == u"tag") addItemFromNode(*items, *child);
    }
    return Loaded;
}

std::unique_ptr<InserterList> makeInserterSet()
{
    auto inserters = std::make_unique<InserterList>();
    for (const InserterDefinition& d : definitions)
        inserters->push_back(std::make_unique<inserterclass>(d.id, d.registryName, d.caption, d.toolbarName,
                                                             d.defaultFile, d.top, d.left));
    return inserters;
}

// Returns null for a null list or an unknown id. The list keeps ownership, so the pointer is valid
// only while the entry stays in it.
inserterclass* findInserterById(const InserterList* inserters, int32_t id)
{
    if (!inserters) return nullptr;
    for (const auto& inserter : *inserters)
        if (inserter->id == id) return inserter.get();
    return nullptr;
}
