/*
 * Makes cookie objects for callers and keeps each one alive in a locked, process-wide map keyed by
 * the object's own address, so that a pointer handed back is looked up before anything is freed.
 */
#include "engine/cookieobjects.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

struct CookieObject {
    ZorpCookies object{};
    std::u16string text;
};

struct LiveObjects {
    std::mutex lock;
    std::unordered_map<const void*, std::unique_ptr<CookieObject>> objects;
};

LiveObjects& live()
{
    static LiveObjects l;
    return l;
}

} // namespace

ZorpCookies* newCookieObject(std::u16string text)
{
    auto made = std::make_unique<CookieObject>();
    made->text = std::move(text);
    made->object.text = made->text.c_str();
    // Taken before the move below; the heap object itself does not move, so the address stays a
    // valid key.
    ZorpCookies* answer = &made->object;
    LiveObjects& l = live();
    std::lock_guard guard(l.lock);
    l.objects.emplace(answer, std::move(made));
    return answer;
}

bool freeCookieObject(void* object)
{
    LiveObjects& l = live();
    std::lock_guard guard(l.lock);
    return l.objects.erase(object) != 0;
}
