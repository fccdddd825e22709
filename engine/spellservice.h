#pragma once
// The program's spell-check and dictionary-name services, reached only through
// a session: the word splitting behind them is one state per program, so one
// session at a time holds the engine's spelling lock from its first request to
// its last.

#include "engine/zorpvalidator.h"

#include <cstdint>
#include <mutex>

class SpellSession {
public:
    SpellSession();   // waits for the lock
    SpellSession(const SpellSession&) = delete;
    SpellSession& operator=(const SpellSession&) = delete;

    // False when the program registered no spell-check service.
    bool available() const { return spell_ != nullptr; }

    bool wordAcceptable(const char16_t* word);               // request 1
    bool ignoredAfterCheck(const char16_t* word);            // request 4
    int32_t mainDictionaryCount();                           // request 1024
    // Starts splitting `text` into words, counting the characters between
    // them (request 72); false when the service cannot.
    bool startWords(const char16_t* text);
    const char16_t* nextWord();                              // request 32; null or empty at the end
    int32_t otherCharactersBeforeWord();                     // request 128
    void endWords();                                         // request 16

private:
    intptr_t call(const char16_t* text, int32_t request);

    std::unique_lock<std::mutex> lock_;
    ZorpSpellCheckService spell_;
};
