// The `_JOB` tree and the variables of the events. The run never keeps a
// pointer to a script variable between calls: user functions may remove or
// replace any of them, so each access finds them again under
// interpreterLock.
#include "batchjob/batchwizardjobclass.h"

#include "script/readings.h"

#include <string_view>

namespace {

// Keeps the run's values for scripts in a tree of variables below the interpreter symbol _JOB, and
// the event variables as plain symbols beside it. Writers go through jobTree and jobChild, which
// make missing nodes on the way; readers go through findJobChild, which makes nothing and gives
// null. The calls that set, get or append job variables take interpreterLock themselves, while
// jobTree, jobChild, findJobChild, refreshLinkCheckCopy and the event calls leave that to their
// caller.
constexpr const char16_t* JobName = u"_JOB";

// The element of a tree for a key, made (undefined) when missing.
VariableStore& childOf(VariableStore& tree, std::u16string_view key)
{
    // A node that a script overwrote with a plain value becomes an array again, so the key below
    // it can still be made.
    if (tree.type != VariableStore::TypeArray) tree.setType(VariableStore::TypeArray);
    VariableStore::ArrayData& data = *tree.payload.array;
    const unsigned slot = data.getOrAddKey(key.data(), static_cast<unsigned>(key.size()));
    VariableStore* element = data.values->getPointer(slot);
    if (!element) {
        element = new VariableStore();
        data.values->replacePointer(element, slot);
    }
    return *element;
}

VariableStore* findChildOf(const VariableStore* tree, std::u16string_view key)
{
    // A null tree is accepted, which covers a _JOB symbol that does not exist; a node with a plain
    // value has no children either.
    if (!tree || tree->type != VariableStore::TypeArray) return nullptr;
    unsigned slot = 0;
    if (!tree->payload.array->findKey(slot, key.data(), static_cast<unsigned>(key.size()))) return nullptr;
    return tree->payload.array->values->getPointer(slot);
}

// Calls visit(key) for each part of a path joined by ".".
template <typename Visit>
bool forEachPart(const char16_t* path, Visit visit)
{
    // A null or empty path has no parts, so visit is not called and the caller stays at the root
    // of the tree.
    if (!path) return true;
    std::u16string_view rest(path);
    while (!rest.empty()) {
        const std::size_t dot = rest.find(u'.');
        // Without a further dot substr takes the whole rest, so "report.filenames" visits "report"
        // and then "filenames".
        if (!visit(rest.substr(0, dot))) return false;
        if (dot == std::u16string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return true;
}

} // namespace

// The last node is made an array too, unlike the child that jobChild returns, which may have any
// type.
VariableStore& BatchWizardJobClass::jobTree(const char16_t* tree)
{
    VariableStore* node = interpreter.symbols.findOrAddSymbol(JobName);
    if (node->type != VariableStore::TypeArray) node->setType(VariableStore::TypeArray);
    forEachPart(tree, [&](std::u16string_view key) {
        node = &childOf(*node, key);
        if (node->type != VariableStore::TypeArray) node->setType(VariableStore::TypeArray);
        return true;
    });
    return *node;
}

VariableStore& BatchWizardJobClass::jobChild(const char16_t* tree, const char16_t* name)
{
    return childOf(jobTree(tree), name);
}

VariableStore* BatchWizardJobClass::findJobChild(const char16_t* tree, const char16_t* name)
{
    const VariableStore* node = interpreter.symbols.findSymbol(JobName);
    // The visitor moves node down one level per part and ends the walk at the first part not
    // found.
    if (!forEachPart(tree, [&](std::u16string_view key) { return (node = findChildOf(node, key)) != nullptr; }))
        return nullptr;
    return findChildOf(node, name);
}

void BatchWizardJobClass::setJobVariable(const char16_t* tree, const char16_t* text, const char16_t* name)
{
    std::lock_guard lock(interpreterLock);
    jobChild(tree, name).setString(text ? text : u"");
    // The name written may have been linkcheck, so its copy is renewed under the same lock.
    refreshLinkCheckCopy();
}

void BatchWizardJobClass::setJobStringVariable(const char16_t* text, const char16_t* name)
{
    setJobVariable(nullptr, text, name);
}

bool BatchWizardJobClass::getJobVariable(const char16_t* tree, const char16_t* name, StrStoreW& out)
{
    std::lock_guard lock(interpreterLock);
    VariableStore* child = findJobChild(tree, name);
    const StrStoreW* text = child ? child->getStringValue() : nullptr;
    // On false, out keeps its old content; a caller that needs a default sets it beforehand.
    if (!text) return false;
    out = *text;
    return true;
}

bool BatchWizardJobClass::getJobStringVariable(const char16_t* name, StrStoreW& out)
{
    return getJobVariable(nullptr, name, out);
}

void BatchWizardJobClass::appendJobVariable(const char16_t* name, StrStoreW& text)
{
    std::lock_guard lock(interpreterLock);
    VariableStore* child = findJobChild(nullptr, name);
    // A missing variable appends nothing, so the text is left as it was.
    if (!child) return;
    const StrStoreW* value = child->getStringValue();
    StrStoreW escaped;
    StrStoreW::htmlEncode(escaped, value ? value->getText() : u"", nullptr, 0);
    text.append(escaped);
}

void BatchWizardJobClass::appendStartDateAndTime(StrStoreW& text)
{
    // The lock is taken separately for each part, and " at " is appended even when both variables
    // are missing.
    appendJobVariable(u"startdate", text);
    text.append(u" at ");
    appendJobVariable(u"starttime", text);
}

int32_t BatchWizardJobClass::variableToInt(const VariableStore* value)
{
    return value ? integerReading(*value) : 0;
}

bool BatchWizardJobClass::isLinkCheckEnabled()
{
    std::lock_guard lock(interpreterLock);
    return variableToInt(findJobChild(nullptr, u"linkcheck")) != 0;
}

void BatchWizardJobClass::refreshLinkCheckCopy()
{
    linkCheckValue.store(variableToInt(findJobChild(nullptr, u"linkcheck")));
}

void BatchWizardJobClass::setEventText(const char16_t* name, const char16_t* text)
{
    interpreter.symbols.findOrAddSymbol(name)->setString(text ? text : u"");
}

void BatchWizardJobClass::setEventInt(const char16_t* name, int32_t value)
{
    interpreter.symbols.findOrAddSymbol(name)->setInt(value);
}

int32_t BatchWizardJobClass::readEventInt(const char16_t* name)
{
    const VariableStore* value = interpreter.symbols.findSymbol(name);
    // The -1 tells a missing variable from one that reads as 0; variableToInt alone gives 0 for
    // both.
    return value ? variableToInt(value) : -1;
}

void BatchWizardJobClass::readEventText(const char16_t* name, StrStoreW& out)
{
    VariableStore* value = interpreter.symbols.findSymbol(name);
    const StrStoreW* text = value ? value->getStringValue() : nullptr;
    // Unlike in getJobVariable, out is set in either case: without a string value it ends up
    // empty.
    if (text) out = *text;
    else out.clear();
}
