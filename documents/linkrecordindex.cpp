#include "documents/linkrecordindex.h"

#include "documents/editorlinkstore.h"

EditorLinkStore_Main* LinkRecordIndex::findOrAdd(EditorLinkStore_Main* link)
{
    if ((count + 1) * std::size_t{4} > links.size() * 3) grow();
    const auto hash = static_cast<std::uint32_t>(EditorLinkStore_Main::hashKey(link));
    const std::size_t mask = links.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (!links[i]) {
            links[i] = link;
            hashes[i] = hash;
            ++count;
            return nullptr;
        }
        if (hashes[i] == hash && EditorLinkStore_Main::compare(link, links[i]) == 0) return links[i];
    }
}

void LinkRecordIndex::grow()
{
    const std::size_t size = links.empty() ? 1024 : links.size() * 2;
    std::vector<EditorLinkStore_Main*> oldLinks(size, nullptr);
    std::vector<std::uint32_t> oldHashes(size, 0);
    oldLinks.swap(links);
    oldHashes.swap(hashes);
    const std::size_t mask = size - 1;
    for (std::size_t k = 0; k < oldLinks.size(); ++k) {
        if (!oldLinks[k]) continue;
        std::size_t i = oldHashes[k] & mask;
        while (links[i]) i = (i + 1) & mask;
        links[i] = oldLinks[k];
        hashes[i] = oldHashes[k];
    }
}
