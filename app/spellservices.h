#pragma once
// The two services the engine calls back (registered when it is bound): the
// spell-check service (30002) and the dictionary-name service (30003). The
// spell checker belongs to the main window; until it has one, every request
// that needs it answers as the service does without one.

#include <cstdint>

// Requests: 1 word acceptable, 2 set-up, 4 ignore after check, 8 and 72 start
// parsing a text, 16 end parsing, 32 next word, 128 other characters, 256
// joiners before, 512 clear the main dictionaries, 1024 their number, 2048
// add one, 4096 remove one, 8192 is one. Without a spell checker: 0, null for
// 32, -1 for 4096.
intptr_t SpellCheckService(const char16_t* text, int32_t request);

// Request 1: the name of main dictionary `number`; null otherwise and without
// a spell checker.
const char16_t* DictionaryNameService(int32_t request, int32_t number);
