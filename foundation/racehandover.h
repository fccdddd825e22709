#pragma once
// Hand-overs between threads that go through Qt's own locks and event queues
// (futexes inside Qt, which is not built with the thread sanitizer) made
// visible to the sanitizer: the handing thread calls handOverRelease(key)
// before it hands over, the receiving thread handOverAcquire(key) when it
// takes what was handed over; everything the first did before is then known
// to come before what the second does after. Nothing in other builds.

#if defined(__SANITIZE_THREAD__)
#define ZORP_RACE_HANDOVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZORP_RACE_HANDOVER 1
#endif
#endif

#ifdef ZORP_RACE_HANDOVER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
inline void handOverRelease(const void* key) { __tsan_release(const_cast<void*>(key)); }
inline void handOverAcquire(const void* key) { __tsan_acquire(const_cast<void*>(key)); }
#else
inline void handOverRelease(const void*) {}
inline void handOverAcquire(const void*) {}
#endif
