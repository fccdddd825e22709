#pragma once
// ScriptHost: what the interpreter reaches outside itself. The batch run
// implements it; an interpreter without a host runs with no run, no target,
// no engine and the system clock.

#include "foundation/strstorew.h"
#include "foundation/systemtime.h"

#include <cstdint>

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The run: its progress channel and its stop request.
    virtual bool isProgressLevelShown(int level) = 0;
    virtual void addProgressMessage(int level, const char16_t* text, unsigned flags) = 0;
    virtual bool stopRequested() = 0;

    // The run's current target: its display name, or with `withRedirect` the
    // redirect location when there is one, else the target text. False when the
    // run has no current target.
    virtual bool getCurrentTarget(StrStoreW& dest, bool withRedirect) = 0;

    // The engine, for the current target: an integer result of the target's
    // result handle (-1 without a target), a string of its job handle, the
    // cookie store and the engine's own text checks.
    virtual int getTargetInteger(int query) = 0;
    virtual bool getTargetJobString(int query, StrStoreW& dest) = 0;
    virtual void clearCookies() = 0;
    virtual int checkText(int query, const char16_t* text) = 0;

    // The program's installation folder, without a trailing "/".
    virtual void getInstallationFolder(StrStoreW& dest) = 0;

    // Sounds, for playSound. Both start a program with an argument list,
    // never through a shell, and reap it. playSoundFile plays the file with
    // the desktop's player "paplay": with `wait` it answers true when the
    // player ended with status 0, without it when the player started.
    // startSoundPlayer starts "soundplayer" from the installation folder with
    // the file as its only argument and does not wait: true when it started.
    virtual bool playSoundFile(const char16_t* file, bool wait);
    virtual bool startSoundPlayer(const char16_t* file);

    // The clock: the current local time.
    virtual SystemTime localTime() = 0;

    // The seed of the generator behind random(): by default the current time
    // in whole seconds, so two calls in one second answer alike.
    virtual std::uint32_t randomSeed();

    // setPriority 1 (idle), 2 (normal) or 3 (high): by default the nice value
    // of the calling thread, the run's own thread, becomes 19, 0 or -5. The
    // user-interface thread is never touched, since an unprivileged process
    // can never lower a nice value again. A change the system refuses
    // changes nothing and is not reported.
    virtual void setPriority(int level);
};

// The default of ScriptHost::randomSeed, also used without a host.
std::uint32_t currentSecondSeed();
// The default of ScriptHost::playSoundFile, also used without a host.
bool playWithDesktopPlayer(const char16_t* file, bool wait);
// The default of ScriptHost::setPriority, also used without a host.
void setCallingThreadPriority(int level);
// The same for the thread with that Linux thread id (gettid).
void setThreadPriority(long threadId, int level);
