/*
 * Passes each request, a text pointer with a number, to one registered function and reads its
 * integer answer as a verdict, count or pointer.
 */
#include "engine/spellservice.h"

#include "engine/globalvalues.h"

namespace {

std::mutex& spellingLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

// The lock is taken before the service is fetched. A second session on the same thread would wait
// on itself forever.
SpellSession::SpellSession() : lock_(spellingLock()), spell_(GlobalValues::spellCheckService()) {}

intptr_t SpellSession::call(const char16_t* text, int32_t request)
{
    // Without a service, verdicts are false, counts 0 and nextWord() null.
    return spell_ ? spell_(text, request) : 0;
}

bool SpellSession::wordAcceptable(const char16_t* word) { return call(word, 1) == 1; }

bool SpellSession::ignoredAfterCheck(const char16_t* word) { return call(word, 4) == 1; }

int32_t SpellSession::mainDictionaryCount() { return static_cast<int32_t>(call(nullptr, 1024)); }

bool SpellSession::startWords(const char16_t* text) { return call(text, 72) == 1; }

const char16_t* SpellSession::nextWord() { return reinterpret_cast<const char16_t*>(call(nullptr, 32)); }

int32_t SpellSession::otherCharactersBeforeWord() { return static_cast<int32_t>(call(nullptr, 128)); }

void SpellSession::endWords() { call(nullptr, 16); }
