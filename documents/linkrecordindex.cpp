#include "documents/linkrecordindex.h"

#include "documents/editorlinkstore.h"

std::size_t LinkRecordIndex::Hash::operator()(const EditorLinkStore_Main* link) const
{
    return static_cast<std::size_t>(EditorLinkStore_Main::hashKey(link));
}

bool LinkRecordIndex::Equal::operator()(const EditorLinkStore_Main* a, const EditorLinkStore_Main* b) const
{
    return EditorLinkStore_Main::compare(a, b) == 0;
}

EditorLinkStore_Main* LinkRecordIndex::findOrAdd(EditorLinkStore_Main* link)
{
    const auto [place, added] = links.insert(link);
    return added ? nullptr : *place;
}
