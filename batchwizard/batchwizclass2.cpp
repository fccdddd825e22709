#include "batchwizard/batchwizclass2.h"

#include "batchwizard/targetlist.h"
#include "foundation/jknodeclassw.h"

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
    if (slot == text) return;
    slot.setString(text);
    if (windowTargetList) setListUnchanged(*windowTargetList, false);
}

void batchwizclass2::assign(const batchwizclass2& other)
{
    if (&other == this) return;
    for (int i = 0; i < 8; ++i) texts[i] = other.texts[i];
    functionsFile = other.functionsFile;
    if (other.loadedNode) {
        auto copy = std::make_unique<JkNodeClassW>();
        *copy = *other.loadedNode;
        loadedNode = std::move(copy);
    } else {
        loadedNode.reset();
    }
}
