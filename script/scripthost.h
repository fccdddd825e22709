#pragma once
// ScriptHost: what the interpreter reaches outside itself. The batch run
// implements it; an interpreter without a host runs with no run, no target,
// no engine and the system clock.

#include "foundation/strstorew.h"

#include <ctime>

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

    // The clock: the current local time.
    virtual std::tm localTime() = 0;
};
