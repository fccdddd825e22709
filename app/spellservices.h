#pragma once
// The two services the engine calls back (registered when it is bound): the
// spell-check service (30002) and the dictionary-name service (30003). They
// work with the spell checker the main window registers; until it has one,
// every request that needs it answers as the service does without one. The
// engine calls them from the window thread and from the batch engine's
// thread: the spell checker runs under its lock, and the word splitter and the
// returned word and name buffers belong to the calling thread.

#include <cstdint>

class SpellChecker;

// The main window's spell checker, or null when it has none (any more).
void RegisterSpellChecker(SpellChecker* checker);

// Requests: 1 word acceptable, 2 set-up (the spelling options, then the
// configuration is saved and its change signalled), 4 ignore after check, 8
// and 72 (with character counting) start splitting a text, 16 end splitting,
// 32 next word (a text pointer; empty after the last word, null before a
// start), 128 other characters, 256 joiners before, 512 clear the main
// dictionaries, 1024 their number, 2048 add one (its index; -1 after a
// message when it is not found), 4096 remove one (its former index, -1 when
// absent), 8192 is one. Splitting works without a spell checker; the other
// requests then answer 0 (4096: -1).
intptr_t SpellCheckService(const char16_t* text, int32_t request);

// Request 1: the name of main dictionary `number` (empty past the end of the
// list), valid until the thread's next call; null otherwise and without a
// spell checker.
const char16_t* DictionaryNameService(int32_t request, int32_t number);
