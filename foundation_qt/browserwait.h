#pragma once
// Waiting for the embedded browser, with the window's events running meanwhile.

// What the waits need of a browser control.
class BrowserControl {
public:
    static constexpr int ReadyStateComplete = 4;
    virtual ~BrowserControl() = default;
    virtual bool isBusy() const = 0;
    virtual void stop() = 0;
    virtual int readyState() const = 0;
};

// Runs waiting events for the given time.
void processEventsFor(int milliseconds);

// Flag 0x1: runs waiting events, stops the browser when it is busy, then waits
// while it is busy, running events in 100 ms steps. Flag 0x2: only the wait.
// `pause(ms)` runs events for that time. Nothing without a browser.
template <typename Pause>
void waitForBrowserWith(BrowserControl* browser, unsigned flags, Pause&& pause)
{
    if (!browser) return;
    if (flags & 0x1) {
        pause(0);
        if (browser->isBusy()) browser->stop();
    }
    if (!(flags & 0x3)) return;
    while (browser->isBusy()) pause(100);
}

inline void waitForBrowser(BrowserControl* browser, unsigned flags)
{
    waitForBrowserWith(browser, flags, processEventsFor);
}

// Ready becomes true when the browser's page is complete; otherwise the state
// is checked again after each of at most 25 pauses of 200 ms. It stays false
// when the limit is reached or the holder was emptied meanwhile (the browser
// went away). Answers ready.
template <typename Pause>
bool waitForBrowserReadyWith(BrowserControl* const& holder, bool& ready, Pause&& pause)
{
    ready = holder && holder->readyState() == BrowserControl::ReadyStateComplete;
    for (int i = 0; !ready && holder && i < 25; ++i) {
        pause(200);
        ready = holder && holder->readyState() == BrowserControl::ReadyStateComplete;
    }
    return ready;
}

inline bool waitForBrowserReady(BrowserControl* const& holder, bool& ready)
{
    return waitForBrowserReadyWith(holder, ready, processEventsFor);
}
