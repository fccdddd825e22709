/*
 * Hands out shared text entries, one pool per kind, searched and extended under a single lock.
 */
#include "batchwizard/followlinkpools.h"

#include "foundation/stringarraystorew.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace FollowLinkPool {
namespace {

std::mutex poolLock;

StringArrayStoreW& pool(Kind kind)
{
    // Never destroyed: the targets of a run may outlive the program's end.
    static std::array<StringArrayStoreW, 4>* const pools = new std::array<StringArrayStoreW, 4>;
    return (*pools)[kind];
}

} // namespace

const StrStoreW* find(Kind kind, std::u16string_view text)
{
    const std::u16string value(text);
    // Held over both the search and the insertion: otherwise two threads could both miss a text
    // and add it twice, and equal texts would have different entries.
    std::lock_guard lock(poolLock);
    StringArrayStoreW& entries = pool(kind);
    if (const StringArrayStoreObject* found = entries.findString(value.c_str())) return found;
    auto entry = std::make_unique<StringArrayStoreObject>(value.c_str());
    entries.addPointer(entry.get());
    return entry.release();
}

} // namespace FollowLinkPool
