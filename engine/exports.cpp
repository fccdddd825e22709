// The exported functions: each finds its handle, locks its object and asks it,
// inside guarded() so that no exception leaves the library.

#include "engine/zorpvalidator.h"

#include "engine/configuration.h"
#include "engine/cookieobjects.h"
#include "engine/cookiestore.h"
#include "engine/dialogcalls.h"
#include "engine/globalvalues.h"
#include "engine/guard.h"
#include "engine/handles.h"
#include "engine/job.h"
#include "engine/jobrunner.h"
#include "engine/linkcheck/linkchecklist.h"

#include <ctime>
#include <memory>
#include <mutex>
#include <string>

namespace {

// `failure` is both the answer for an unknown handle and the value given to guarded(). Its type
// sets T, which is why the text functions below pass a cast null pointer: a bare nullptr would
// make T std::nullptr_t.
template <typename T, typename F>
T onObject(ZorpH handle, T failure, F&& ask)
{
    return guarded(failure, [&]() -> T {
        // The shared pointer keeps the object alive through the call even if another thread frees
        // the handle meanwhile. It is declared before the guard so that the mutex is unlocked
        // before the last reference can go; the other order could unlock a mutex already
        // destroyed.
        std::shared_ptr<EngineObject> object = Handles::find(handle);
        if (!object) return failure;
        // The mutex is recursive, so code running under it may come back to the same object on the
        // same thread.
        std::lock_guard guard(object->lock());
        return ask(*object);
    });
}

template <typename F>
int32_t onConfiguration(ZorpH handle, F&& ask)
{
    return onObject(handle, int32_t(-1), [&](EngineObject& o) -> int32_t {
        // The cast below rests on this test: only a Configuration may carry this kind. A job or
        // result handle gets -1.
        if (o.kind() != HandleKind::Configuration) return -1;
        return ask(static_cast<Configuration&>(o));
    });
}

// A null key becomes the empty key, since building a string from a null pointer is undefined.
std::u16string keyText(const char16_t* key) { return key ? std::u16string(key) : std::u16string(); }

} // namespace

extern "C" {

ZorpH ZorpGetNewHandle(int32_t kind)
{
    // Callers can make configurations and jobs; asking for a result (3) or any other kind gives
    // -1.
    return guarded(ZorpH(-1), [&]() -> ZorpH {
        if (kind == 1) return Handles::add(std::make_shared<Configuration>());
        if (kind == 2) return Handles::add(std::make_shared<Job>());
        return -1;
    });
}

int32_t ZorpFreeHandle(ZorpH handle, int32_t)
{
    // A call still running on the object holds its own reference, so removing the handle does not
    // pull the object away from under it.
    return guarded(int32_t(-1), [&] { return Handles::remove(handle) ? 0 : -1; });
}

int32_t ZorpGetNumberOfHandles(void)
{
    return guarded(int32_t(-1), [] { return Handles::count(); });
}

ZorpH ZorpRunJob([[maybe_unused]] ZorpWindow owner, ZorpH configuration, ZorpH job, int32_t)
{
#if defined(ZORP_TEST_ENGINE_REFUSES_JOBS)
    return -20;   // a test engine that refuses every job
#elif defined(ZORP_TEST_ENGINE_ECHOES_TOOLS)
    // A test engine whose tools answer their input (tests/support/toolechoengine.cpp, C linkage).
    int32_t runToolEchoJob(ZorpWindow owner, int32_t configuration, int32_t job);
    return guarded(ZorpH(-1), [&] { return runToolEchoJob(owner, configuration, job); });
#else
    // Both handles go on unresolved, so no object lock is held here when the job starts.
    return guarded(ZorpH(-1), [&] { return runJob(owner, configuration, job); });
#endif
}

int32_t ZorpGetFlag(ZorpH h, int32_t id, uint32_t mask)
{
    // A -1 may mean an unknown handle or a value family that this kind of object does not answer;
    // the caller cannot tell them apart.
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.getFlag(id, mask); });
}

int32_t ZorpSetFlag(ZorpH h, int32_t id, uint32_t mask, int32_t value)
{
    // Any non-zero value sets the flag, so 2 does the same as 1.
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.setFlag(id, mask, value != 0); });
}

int32_t ZorpGetIntegerEZ(ZorpH h, int32_t id)
{
    // The value itself is the result, so a stored -1 looks the same as a failure.
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.getInteger(id); });
}

int32_t ZorpSetInteger(ZorpH h, int32_t id, int32_t value)
{
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.setInteger(id, value); });
}

int32_t ZorpGetInteger2EZ(ZorpH h, int32_t id, int32_t index)
{
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.getIndexedInteger(id, index); });
}

int32_t ZorpSetInteger2(ZorpH h, int32_t id, int32_t index, int32_t value)
{
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.setIndexedInteger(id, index, value); });
}

int32_t ZorpGetInteger4EZW(ZorpH h, int32_t id, const char16_t* key)
{
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.getKeyedInteger(id, keyText(key)); });
}

int32_t ZorpSetInteger4W(ZorpH h, int32_t id, const char16_t* key, int32_t value)
{
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.setKeyedInteger(id, keyText(key), value); });
}

int32_t ZorpGetInteger7EZ(ZorpH h, int32_t id, int32_t array, int32_t element)
{
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.getArrayInteger(id, array, element); });
}

const char16_t* ZorpGetStringW(ZorpH h, int32_t id)
{
    // No copy is made and the lock is gone once this returns, so the pointer is good only as long
    // as the object keeps that text. The caller must not free it.
    return onObject(h, static_cast<const char16_t*>(nullptr), [&](EngineObject& o) { return o.getText(id); });
}

int32_t ZorpSetStringW(ZorpH h, int32_t id, const char16_t* text)
{
    // A null text is passed on as it is, unlike a null key, which keyText() turns into an empty
    // one.
    return onObject(h, int32_t(-1), [&](EngineObject& o) { return o.setText(id, text); });
}

const char16_t* ZorpGetString2W(ZorpH h, int32_t id, int32_t index)
{
    return onObject(h, static_cast<const char16_t*>(nullptr),
                    [&](EngineObject& o) { return o.getIndexedText(id, index); });
}

const char16_t* ZorpGetString4W(ZorpH h, int32_t id, int32_t array, int32_t element)
{
    return onObject(h, static_cast<const char16_t*>(nullptr),
                    [&](EngineObject& o) { return o.getArrayText(id, array, element); });
}

const char16_t* ZorpGetString8W(ZorpH h, int32_t id, const char16_t* key)
{
    return onObject(h, static_cast<const char16_t*>(nullptr),
                    [&](EngineObject& o) { return o.getKeyedText(id, keyText(key)); });
}

int32_t ZorpGetFlag2(int32_t id, uint32_t mask)
{
    // The global values belong to no handle, so the functions that use them go through guarded()
    // alone and take no object lock.
    return guarded(int32_t(-1), [&] { return GlobalValues::getFlag(id, mask); });
}

int32_t ZorpSetFlag2(int32_t id, uint32_t mask, int32_t value)
{
    return guarded(int32_t(-1), [&] { return GlobalValues::setFlag(id, mask, value != 0); });
}

int32_t ZorpGetInteger3(int32_t id, int32_t* out)
{
    return guarded(int32_t(-1), [&] {
        int32_t value = 0;
        int32_t status = GlobalValues::getInteger(id, value);
        // The caller's variable is written only on success. A null `out` gives -1 even for a known
        // id, though the value is still asked for.
        if (status >= 0 && out) *out = value;
        return out ? status : -1;
    });
}

int32_t ZorpGetInteger3EZ(int32_t id)
{
    return guarded(int32_t(-1), [&] {
        int32_t value = -1;
        // A negative status becomes -1, so a value of -1 cannot be told from a failure;
        // ZorpGetInteger3 keeps the two apart.
        return GlobalValues::getInteger(id, value) < 0 ? -1 : value;
    });
}

int32_t ZorpSetInteger3(int32_t id, int32_t value)
{
    return guarded(int32_t(-1), [&] { return GlobalValues::setInteger(id, value); });
}

int32_t ZorpGetInteger5W(int32_t id, const char16_t* key, int32_t* out)
{
    return guarded(int32_t(-1), [&] {
        // Here a null `out` fails before anything is looked up.
        if (!out) return -1;
        int32_t value = 0;
        int32_t status = LinkCheckList::instance().resultInteger(id, keyText(key), value);
        if (status >= 0) *out = value;
        return status;
    });
}

int32_t ZorpGetInteger5EZW(int32_t id, const char16_t* key)
{
    // The key is the media type to test. EmbeddedCode puts the type of script elements to the same
    // function.
    return guarded(int32_t(-1), [&] { return GlobalValues::mediaTypeTest(id, keyText(key)); });
}

const char16_t* ZorpGetString3W(int32_t id)
{
    return guarded(static_cast<const char16_t*>(nullptr), [&] { return GlobalValues::getText(id); });
}

int32_t ZorpSetString3W(int32_t id, const char16_t* text)
{
    return guarded(int32_t(-1), [&] { return GlobalValues::setText(id, text); });
}

const char16_t* ZorpGetString5W(int32_t id, const char16_t* key)
{
    // Link results are found by key in the one shared list, not through a handle, and the pointer
    // is passed on without a copy.
    return guarded(static_cast<const char16_t*>(nullptr),
                   [&] { return LinkCheckList::instance().resultText(id, keyText(key)); });
}

const char16_t* ZorpGetString6W(int32_t id, int32_t number)
{
    return guarded(static_cast<const char16_t*>(nullptr), [&] { return GlobalValues::numberName(id, number); });
}

int32_t ZorpSetString7W(int32_t id, int32_t entry, const char16_t* text)
{
    // This writes to the same list that ZorpGetInteger5W and ZorpGetString5W read, but names the
    // entry by number instead of by key.
    return guarded(int32_t(-1), [&] { return LinkCheckList::instance().setEntryText(id, entry, text); });
}

int32_t ZorpSetFlag6(int32_t id, int32_t entry, uint32_t mask, int32_t value)
{
    return guarded(int32_t(-1), [&] { return LinkCheckList::instance().setEntryFlag(id, entry, mask, value != 0); });
}

int32_t ZorpSetPointer(int32_t id, void* function)
{
    return guarded(int32_t(-1), [&] { return GlobalValues::setService(id, function); });
}

int32_t ZorpReadFromRegistry(ZorpH configuration, int32_t)
{
    // The configuration stays locked for the whole read, so other calls on its handle wait until
    // it is done.
    return onConfiguration(configuration, [](Configuration& c) { return c.readFromStore(); });
}

int32_t ZorpWriteToRegistry(ZorpWindow, ZorpH configuration, int32_t)
{
    return onConfiguration(configuration, [](Configuration& c) { return c.writeToStore(); });
}

int32_t ZorpHTMLConfiguration(ZorpWindow owner, ZorpH configuration, int32_t command)
{
    // Dialog commands get the bare handle and skip onConfiguration(), so this function holds no
    // lock while they run. Other commands run under the configuration's lock.
    if (isConfigurationDialogCommand(command))
        return guarded(int32_t(-1), [&] { return runConfigurationDialogCommand(owner, configuration, command); });
    return onConfiguration(configuration, [&](Configuration& c) { return c.runCommand(command); });
}

ZorpCookies* ZorpGetCookies(const char16_t* address)
{
    return guarded(static_cast<ZorpCookies*>(nullptr), [&]() -> ZorpCookies* {
        std::u16string header = CookieStore::instance().header(keyText(address), std::time(nullptr));
        // Null stands for no cookies to send as well as for a failure. Any other result belongs to
        // the caller, who gives it back through ZorpFreeObject.
        return header.empty() ? nullptr : newCookieObject(std::move(header));
    });
}

int32_t ZorpFreeObject(void* object)
{
    return guarded(int32_t(-1), [&] { return freeCookieObject(object) ? 0 : -1; });
}

// A null cookie with the address "*" forgets every cookie.
int32_t ZorpSetCookie(const char16_t* cookie, const char16_t* address)
{
    return guarded(int32_t(-1), [&] {
        if (!cookie) {
            // A null address reads as empty and so fails here too; only an exact "*" clears the
            // store.
            if (keyText(address) != u"*") return -1;
            CookieStore::instance().clear();
            return 0;
        }
        // A refused cookie gives -1. The present time goes along, as it does when ZorpGetCookies
        // asks for the header.
        return CookieStore::instance().store(cookie, keyText(address), std::time(nullptr)) ? 0 : -1;
    });
}

int32_t ZorpHandle(void) { return -1; }
// The forms with an out pointer return -1 without writing to it, so the caller's variable keeps
// what it held.
int32_t ZorpGetInteger(ZorpH, int32_t, int32_t*) { return -1; }
int32_t ZorpGetInteger2(ZorpH, int32_t, int32_t, int32_t*) { return -1; }
int32_t ZorpGetInteger4W(ZorpH, int32_t, const char16_t*, int32_t*) { return -1; }
int32_t ZorpGetInteger6(int32_t, int32_t, int32_t*) { return -1; }
int32_t ZorpGetInteger6EZ(int32_t, int32_t) { return -1; }
int32_t ZorpGetInteger7(ZorpH, int32_t, int32_t, int32_t, int32_t*) { return -1; }
int32_t ZorpSetInteger6(int32_t, int32_t, int32_t) { return -1; }
int32_t ZorpSetString2W(ZorpH, int32_t, int32_t, const char16_t*) { return -1; }
int32_t ZorpSetString8W(ZorpH, int32_t, const char16_t*, const char16_t*) { return -1; }
int32_t ZorpSpellCheck(int32_t) { return -1; }
int32_t ZorpSpellCheck2(int32_t) { return -1; }
int32_t ZorpSpellCheck2W(int32_t) { return -1; }
#ifndef ZORP_TEST_ENGINE_WITHOUT_AN_EXPORT
// Defining the macro gives a test engine that lacks just this one export.
int32_t ZorpSpellCheck3W(int32_t) { return -1; }
#endif

} // extern "C"
