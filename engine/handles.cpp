#include "engine/handles.h"

#include "engine/limits.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<int32_t, std::shared_ptr<EngineObject>> objects;
    int32_t next = 1;
};

Table& table()
{
    // Never destroyed: a link checker thread ending while the process exits
    // still frees the handles of its run.
    static Table* t = new Table;
    return *t;
}

// Removes the handle when it names `only` (any object when null).
bool erase(int32_t handle, const EngineObject* only)
{
    std::shared_ptr<EngineObject> doomed;   // destroyed outside the table's lock
    Table& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(handle);
    if (it == t.objects.end() || (only && it->second.get() != only)) return false;
    doomed = std::move(it->second);
    t.objects.erase(it);
    return true;
}

} // namespace

namespace Handles {

int32_t add(std::shared_ptr<EngineObject> object)
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    if (t.objects.size() >= EngineLimits::maxHandles) return -1;
    while (t.objects.count(t.next)) t.next = t.next == INT32_MAX ? 1 : t.next + 1;
    int32_t handle = t.next;
    t.next = t.next == INT32_MAX ? 1 : t.next + 1;
    t.objects.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<EngineObject> find(int32_t handle)
{
    if (handle < 0) return nullptr;
    Table& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(handle);
    return it == t.objects.end() ? nullptr : it->second;
}

bool remove(int32_t handle) { return erase(handle, nullptr); }

bool remove(int32_t handle, const std::shared_ptr<EngineObject>& object) { return object && erase(handle, object.get()); }

int32_t count()
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    return static_cast<int32_t>(t.objects.size());
}

} // namespace Handles
