#pragma once
// The validation log (text 7008): while logging is on (flag word 1006, bit
// 0x8) every validation adds one line of UTF-8 text to it: the local time, the
// document's name and its counts of errors, warnings and messages, separated
// by tabs. The file stays small: a line that would take it past
// EngineLimits::maxLogBytes first moves it to "<file>.1" (replacing an older
// one there) and starts a new file, so at most one older file is kept.
//
// A line is written with one append to a file opened for appending (created
// readable and writable by its owner only), so a crash or a second writer
// never breaks a line already there; the engine's own writers take turns.
// Only a regular file is written: a log path that names a FIFO, a device or
// a folder is opened without waiting and left unwritten. A log that cannot
// be written never stops a validation.

#include <cstdint>
#include <string>

namespace ValidationLog {

struct Entry {
    std::u16string document;
    int32_t errors = 0;
    int32_t warnings = 0;
    int32_t messages = 0;
};

// Adds the entry's line at the current local time; control characters in
// the document's name become "?", so one entry is always one line. False
// when the file cannot be written.
bool append(const std::u16string& file, const Entry& entry);

} // namespace ValidationLog
