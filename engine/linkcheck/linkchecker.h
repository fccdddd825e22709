#pragma once
// Job kind 7: starts the link checker's threads over the entries of the list
// that are ready and not checked yet, and returns at once. A start while
// threads run starts no second checker: the running threads take the new
// entries. The threads post their progress through the service registered
// with ZorpSetPointer(30004) as "-LinkCheckMessage N" whenever the percentage
// moves, and "-LinkCheckMessage 101" when the run has ended: every link handed
// over is answered (or the run was stopped). The threads then wait a moment
// for links handed over later, which they take without a new start (and tell
// their end again), before they leave.

#include "engine/linkcheck/linkcheckoutcome.h"

#include <cstdint>
#include <memory>
#include <string>

class Configuration;

// The progress service: void(const char16_t* commandText), from any thread.
typedef void (*ZorpLinkCheckProgress)(const char16_t* commandText);

namespace LinkChecker {

// The name each checker thread carries (top -H, a debugger, /proc/<pid>/task/*/comm).
inline constexpr char checkerThreadName[] = "linkcheck";

// The configuration's settings for a run: 4020 threads (default 8), 4021
// requests at once per host (default 2), 4022 time-out in milliseconds
// (default 30000), 4023 redirects followed (default 10), 4024 milliseconds a
// thread with nothing to do waits for new links before it ends (default
// 60000: a batch run that hands over links as it goes, and restarts the
// checker at most once a minute, keeps its threads); the proxy of 4003 bit 0
// with 7002, 7003, 7006 and 7007.
LinkCheckSettings settingsOf(Configuration& configuration);

// 0 when the run started or goes on; -10 in offline mode (1004 bit 0x20000).
// With "recheck bad links" (1033 bit 0x20) the links found bad are checked again.
// `keep` is held until the run ends (dropped at once when nothing starts).
int32_t start(Configuration& configuration, std::u16string& error, std::shared_ptr<void> keep);

void setProgressService(void* function);

} // namespace LinkChecker
