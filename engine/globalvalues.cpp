/*
 * Answers reads and writes of numbered values by switching on the id: some ids give constants or
 * go to the link checker and network code, the rest live in one process-wide store. One lock
 * guards the stored integers, texts and flags; the two service pointers are atomics and are used
 * without it. Calls into LinkCheckList are made before that lock is taken, and a change should
 * keep it so, or the store would stay locked while the list works. Flag word 26000 is split: its
 * stop bits live in the list, its other bits here.
 */
#include "engine/globalvalues.h"

#include "engine/linkcheck/linkchecker.h"
#include "engine/linkcheck/linkchecklist.h"
#include "engine/networkvalues.h"
#include "engine/text.h"
#include "engine/valuestore.h"
#include "foundation/textmatch.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

struct Globals {
    std::mutex lock;
    std::map<int32_t, int32_t> integers;
    TextValues texts;
    FlagWords flags;
    std::atomic<ZorpSpellCheckService> spell{nullptr};
    std::atomic<ZorpDictionaryNameService> dictionary{nullptr};
};

Globals& globals()
{
    // Built on the first call; C++ runs this initialisation once even when several threads arrive
    // together.
    static Globals g;
    return g;
}

// The day number of this engine's release, in the program's update-check
// reckoning: trunc(day + 30.44 x month + 365.24 x year + 0.5) for 2026-12-16.
constexpr int32_t releaseDay = static_cast<int32_t>(16 + 30.44 * 12 + 365.24 * 2026 + 0.5);

// Stop requests of the link checker (26000 bits 0x1 and 0x40) belong to the
// checker, which clears them when its threads end; 0x200 asks the program to
// hand every link over again (set when a list holding links was emptied).
constexpr uint32_t stopBits = LinkCheckList::stopBit | LinkCheckList::forceStopBit;
constexpr uint32_t handOverAgain = 0x200;

bool startsWith(std::u16string_view text, std::u16string_view prefix)
{
    return TextMatch::startsWith(text, prefix, true);
}

bool isJavaScriptType(std::u16string_view t)
{
    for (std::u16string_view js : {u"text/javascript", u"application/javascript", u"application/x-javascript",
                                   u"application/ecmascript", u"text/ecmascript", u"text/jscript"})
        if (TextMatch::equal(t, js, true)) return true;
    return false;
}

bool isTextLike(std::u16string_view t)
{
    // ends_with compares exactly, so the suffix tests need a lowered copy: "image/SVG+XML" counts
    // as text through "+xml".
    std::u16string lower = EngineText::lowerAscii(t);
    return startsWith(t, u"text/") || isJavaScriptType(t) || lower.ends_with(u"+xml") ||
           lower.ends_with(u"/xml") || lower.ends_with(u"json") || lower == u"application/x-php";
}

} // namespace

namespace GlobalValues {

// Ids with a case are answered without touching the store. On -1, `out` is left as it was.
int32_t getInteger(int32_t id, int32_t& out)
{
    switch (id) {
#ifdef ZORP_TEST_ENGINE_VERSION
    case 16000: out = ZORP_TEST_ENGINE_VERSION; return 0;   // a test engine of another version
#else
    case 16000: out = version; return 0;
#endif
    case 16001: out = LinkCheckList::instance().size(); return 0;
    case 16002: out = LinkCheckList::instance().activeThreads(); return 0;
    case 16003: out = 0; return 0;
    case 16010: out = 0; return 0;      // no help system to uninitialise
    case 16011: out = NetworkValues::tlsAvailable() ? 1 : 0; return 0;
    case 16012: out = LinkCheckList::instance().checkedCount(); return 0;
    case 16030: out = LinkCheckList::instance().roundSize(); return 0;
    case 16031: out = LinkCheckList::instance().roundChecked(); return 0;
    case 16027: out = releaseDay; return 0;
    default: break;
    }
    if (id < 16000 || id >= 17000) return -1;
    Globals& g = globals();
    std::lock_guard guard(g.lock);
    auto it = g.integers.find(id);
    // An id in range that was never set reads as 0 with status 0, so a caller cannot tell it from
    // a stored 0.
    out = it == g.integers.end() ? 0 : it->second;
    return 0;
}

int32_t setInteger(int32_t id, int32_t value)
{
    // Besides ids out of range, this turns away values that are only reported, such as the version
    // and the checker's counts.
    if (id < 16000 || id >= 17000 || id == 16000 || id == 16002 || id == 16012 || id == 16031) return -1;
    if (id == 16030) {
        // A round can only be started, not given a size, so 0 is the one value taken; 16001 below
        // likewise accepts only 0, to empty the list.
        if (value != 0) return -1;
        LinkCheckList::instance().beginRound();
        return 0;
    }
    Globals& g = globals();
    if (id == 16001) {
        if (value != 0) return -1;
        // The list is emptied before the store is locked. Only a list that held something raises
        // the 0x200 flag; emptying an empty one leaves the flags alone.
        bool held = LinkCheckList::instance().reset() > 0;
        std::lock_guard guard(g.lock);
        if (held) g.flags.set(26000, handOverAgain, true);
        return 0;
    }
    std::lock_guard guard(g.lock);
    g.integers[id] = value;
    return 0;
}

const char16_t* getText(int32_t id)
{
    switch (id) {
    case 17000: return u"14.0500";
    case 17013: return u"";
    default: break;
    }
    if (id < 17000 || id >= 18000) return nullptr;
    Globals& g = globals();
    std::lock_guard guard(g.lock);
    return g.texts.get(id);
}

int32_t setText(int32_t id, const char16_t* text)
{
    // This id stores nothing: the text goes to the link list, and the list's own answer is
    // returned in place of the usual 0.
    if (id == 17009) return LinkCheckList::instance().registerUrl(text ? text : u"");
    if (id < 17000 || id >= 18000 || id == 17000 || id == 17013) return -1;
    Globals& g = globals();
    std::lock_guard guard(g.lock);
    g.texts.set(id, text ? text : u"");
    return 0;
}

int32_t getFlag(int32_t id, uint32_t mask)
{
    if (id != 26000) return -1;
    Globals& g = globals();
    uint32_t stop = LinkCheckList::instance().stopBits();
    std::lock_guard guard(g.lock);
    // Mask 0 asks for the whole word. The list's current stop bits replace those positions: stored
    // 0x200 with a pending 0x40 reads as 0x240.
    if (mask == 0) return static_cast<int32_t>((g.flags.word(id) & ~stopBits) | stop);
    if (mask & stop) return 1;
    // Stop bits that are not pending must not be looked up in the store, so a mask of only 0x41
    // ends as 0 here.
    return (mask & ~stopBits) ? g.flags.get(id, mask & ~stopBits) : 0;
}

int32_t setFlag(int32_t id, uint32_t mask, bool value)
{
    if (id != 26000) return -1;
    // Stop bits can be raised but not cleared through this call: with `value` false they are
    // simply dropped from the mask. Setting 0x201 requests stop 0x1 and stores 0x200.
    if (value && (mask & stopBits)) LinkCheckList::instance().requestStop(mask & stopBits);
    Globals& g = globals();
    std::lock_guard guard(g.lock);
    g.flags.set(id, mask & ~stopBits, value);
    return 0;
}

// Null means an unknown id, while a number without a name gives an empty text.
const char16_t* numberName(int32_t id, int32_t number)
{
    static constexpr const char16_t* typeNames[] = {u"Error", u"Warning", u"Comment", u"Message"};
    static constexpr const char16_t* toolNames[] = {
        u"Quick Lowercase Tags", u"Quick Uppercase Tags", u"Quick Strip HTML Tags", u"Template",
        u"Convert Text File Format", u"Validation", u"Link Checker", u"Link Check Only", u"Spell Check",
        u"CSS Validation", u"Quote Attribute Values", u"Pretty Print/Fix Dialog", u"Pretty Print/Fix",
        u"JavaScript Validation", u"", u"Path Mapping"};
    switch (id) {
    case 27000: return number >= 1 && number <= 4 ? typeNames[number - 1] : u"";
    // Numbers start at 1, hence the shift by one: 7 gives "Link Checker". Entry 15 is an empty
    // text that keeps "Path Mapping" at 16, so entries must not be removed.
    case 27002: return number >= 1 && number <= 16 ? toolNames[number - 1] : u"";
    case 27003:
        // Bits are tested, not equality, and 0x2 goes first: 3 gives "Accessibility".
        if (number & 0x2) return u"Accessibility";
        if (number & 0x1) return u"Style";
        return u"";
    default: return nullptr;
    }
}

int32_t mediaTypeTest(int32_t id, std::u16string_view mediaType)
{
    // Parameters are cut off first: "text/html; charset=utf-8" is tested as "text/html". Without a
    // semicolon, find gives npos and the whole text is kept.
    std::u16string_view t = TextMatch::trimWhitespace(mediaType.substr(0, mediaType.find(u';')));
    switch (id) {
    case 25009: return isJavaScriptType(t) ? 1 : 0;
    // An empty type answers 0, so a missing type is not reported as binary.
    case 25013: return !t.empty() && !isTextLike(t) ? 1 : 0;
    case 25014: return startsWith(t, u"image/") ? 1 : 0;
    default: return -1;
    }
}

int32_t setService(int32_t id, void* function)
{
    Globals& g = globals();
    // Storing null puts the service back to its unregistered state. The atomic lets another thread
    // read the pointer during the change.
    if (id == 30002) g.spell = reinterpret_cast<ZorpSpellCheckService>(function);
    else if (id == 30003) g.dictionary = reinterpret_cast<ZorpDictionaryNameService>(function);
    else if (id == 30004) LinkChecker::setProgressService(function);
    else return -1;
    return 0;
}

ZorpSpellCheckService spellCheckService() { return globals().spell; }
ZorpDictionaryNameService dictionaryNameService() { return globals().dictionary; }

} // namespace GlobalValues
