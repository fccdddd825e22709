#pragma once
// JkHttpArrayClass: one download slot of the batch runs. The slots sit in
// places of one program-wide array (volatileclass::httpSlots, guarded by the
// program object's downloadLock) that lasts from run to run; a run uses the
// places below its MaxConcurrentHTTPRequests. A slot owns the HTTP client of
// one request of a URL target; a done slot is replaced by a fresh one when its
// place is taken again.
//
// A client's events arrive on the thread that started it, the run's control
// thread, which deletes its slots' clients before it ends (the slots stay):
// a later run makes fresh ones on its own thread.

#include "foundation/strstorew.h"

#include <cstdint>
#include <memory>
#include <vector>

class BatchWizardJobClass;
class BatchWizTargetClass;
class CurlHttpClient;
class fileinfoextraclass;

class JkHttpArrayClass {
public:
    // Bits of state.
    static constexpr uint32_t New = 0x1;
    static constexpr uint32_t TimedOut = 0x2;
    static constexpr uint32_t StoppedByUser = 0x4;
    static constexpr uint32_t DoneHandled = 0x8;   // its request-done event was handled
    static constexpr uint32_t Done = 0x10;
    // A done slot whose client still runs stays busy this long after its start.
    static constexpr int64_t BusyLimitMs = 300000;

    explicit JkHttpArrayClass(BatchWizardJobClass* job);
    ~JkHttpArrayClass();
    JkHttpArrayClass(const JkHttpArrayClass&) = delete;
    JkHttpArrayClass& operator=(const JkHttpArrayClass&) = delete;

    // Clears New and records the start tick.
    void markStarted();
    // Takes the client's body sink off it; its bytes become the request's
    // received data (none: they are dropped). True when the body outgrew the
    // sink: then nothing of it is kept.
    bool takeBody(fileinfoextraclass* request);
    // takeBody, then Done.
    void setDone(fileinfoextraclass* request);
    void markStopped() { state |= StoppedByUser; }
    bool isBusy() const;
    bool isDone() const { return state & Done; }
    // A place without slot, or with a done slot that is not busy.
    static bool isFree(const JkHttpArrayClass* slot);
    // The slot's address for cookies, made from the client's address when absent.
    const StrStoreW& ensureCookieAddress();

    std::unique_ptr<CurlHttpClient> client;
    int64_t startTick = 0;
    double elapsed = 0;   // seconds, measured when found timed out
    uint32_t state = New;
    std::unique_ptr<StrStoreW> cookieAddress;
    std::unique_ptr<StrStoreW> lastRedirect;
    BatchWizTargetClass* target = nullptr;   // not owned
    BatchWizardJobClass* job = nullptr;      // the run that took the slot; not owned
};

using HttpSlotArray = std::vector<std::unique_ptr<JkHttpArrayClass>>;

// The program's slot array, made on first use; null without a program object.
// The caller holds prg->downloadLock.
HttpSlotArray* httpSlotArray();
