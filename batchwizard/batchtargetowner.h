#pragma once
// What a target reaches of the batch run that owns it (a run's working list):
// its progress channel. The targets of the window's list have no owner.

class BatchTargetOwner {
public:
    // Flags of the progress lines used here: an error handed to the window at once.
    static constexpr int ErrorNow = 0x83;

    // Queues a progress line of the level (1 always shown, 2 and 3 only while
    // the Verbose option is set) with its flag word; any thread of the run.
    virtual void addProgressMessage(int level, const char16_t* text, int flags) = 0;

protected:
    ~BatchTargetOwner() = default;
};

// The request closing a progress line that reports a caught exception:
// ". Please report this to " and the maker's support address (a setting of
// the build).
const char16_t* pleaseReportText();
