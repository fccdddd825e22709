#pragma once
// The vocabulary of a batch run's progress channel, shared by the run (which
// writes lines and requests) and the window (which shows them): the flags of
// a progress line, the three requests and what one take-out hands over.

#include "foundation/pointerarraymanagert.h"
#include "foundation/strstorew.h"

#include <cstdint>

// Flags of a progress line; several may be combined.
namespace ProgressFlags {
constexpr int Ordinary = 0x1;
constexpr int Error = 0x2;          // error mark, recorded as important, counted as an error
constexpr int Abort = 0x4;          // the abort line instead, once per run (the text is ignored)
constexpr int Replace = 0x8;        // replaces a last "% complete" line
constexpr int Percentage = 0x10;    // set on percentage lines
constexpr int Drop = 0x20;          // the line is dropped
constexpr int NotImportant = 0x40;  // never recorded as important
constexpr int Now = 0x80;           // hands the waiting lines over at once; the view scrolls
constexpr int StatusLine = 0x100;   // the text also goes to the status line
constexpr int FromCache = 0x200;    // set by the window on lines of a take-out
constexpr int Important = 0x400;    // recorded as important, without the error mark
constexpr int User = 0x800;         // written by a user function: shown after "User: "
constexpr int Highlight = 0x1000;   // the highlight mark

// The flag words the run uses.
constexpr int ErrorLine = Ordinary | Error;
constexpr int ReplaceablePercentage = Ordinary | Replace | Percentage;
constexpr int OrdinaryNow = Ordinary | Now;
constexpr int ErrorNow = ErrorLine | Now;
constexpr int NowWithStatus = OrdinaryNow | StatusLine;
constexpr int ImportantLine = Ordinary | Important;
constexpr int ImportantHighlighted = ImportantLine | Highlight;
} // namespace ProgressFlags

// Modes of the percentage and bar requests.
namespace ProgressModes {
constexpr int SetZero = 0x1;
constexpr int Add = 0x2;
constexpr int SetValue = 0x4;
constexpr int Finished = 0x8;       // 100, the display of a finished run
constexpr int NoCaption = 0x10;
constexpr int WithCounts = 0x20;    // bar: the overall percentage with the done count and the total
constexpr int NoOverall = 0x40;     // bar: only the link-check and pause parts
constexpr int ReportPages = 0x80;   // bar: report-page progress
} // namespace ProgressModes

// Codes of the status request (the window's texts).
namespace ProgressStatus {
constexpr int ListSummary = 0x1;
constexpr int Processing = 0x2;     // "Processing targets... please wait..."
constexpr int Complete = 0x4;       // "Processing complete."
constexpr int ListSaved = 0x8;
constexpr int Aborting = 0x10;
} // namespace ProgressStatus

// One queued progress line. Entries are reused from one take-out to the next.
struct ProgressCacheClass {
    StrStoreW text;
    int32_t level = 0;
    int32_t flags = 0;
};

// The three requests to the window; a newer request of a kind overwrites one
// the window has not taken yet.
struct ProgressRequests {
    struct {
        bool pending = false;
        int mode = 0;
        int value = 0;
    } percentage;
    struct {
        bool pending = false;
        int code = 0;
    } status;
    struct {
        bool pending = false;
        int value = 0;
        int done = 0;
        int mode = 0;
        int total = 0;
    } bar;
};

// What one take-out hands to the window: the requests pending at that moment
// and the queued lines in order. Valid only during the call it is given to.
struct BatchProgressUpdate {
    const ProgressRequests& requests;
    const PointerArrayManagerT<ProgressCacheClass>& cache;
    int count;

    const ProgressCacheClass& line(int index) const { return *cache.getPointer(static_cast<unsigned>(index)); }
};
