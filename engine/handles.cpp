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
    static Table t;
    return t;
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

bool remove(int32_t handle)
{
    std::shared_ptr<EngineObject> doomed;   // destroyed outside the table's lock
    Table& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(handle);
    if (it == t.objects.end()) return false;
    doomed = std::move(it->second);
    t.objects.erase(it);
    return true;
}

int32_t count()
{
    Table& t = table();
    std::lock_guard guard(t.lock);
    return static_cast<int32_t>(t.objects.size());
}

} // namespace Handles
