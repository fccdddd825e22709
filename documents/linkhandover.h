#pragma once
// Handing a document's links to the engine's link checker, and starting the
// checker for a batch run. Results come back by absolute URL
// (fileinfoclass::updateLinkFromDLL).

#include "documents/editorlinkstore.h"

#include <functional>

class fileinfoclass;

// A batch run's decision whether a link is checked (its check-only and
// exclude strings and its user function); true hands the link over.
using LinkCheckDecision = std::function<bool(EditorLinkStore_Main& link)>;

// Offers every link of the store that is not local and not yet handed over,
// once: flag 0x1 is set before the engine is asked, so a refused link stays
// not checked and is not offered again. A link that names no address
// ("(NA)") is never given to the engine, and one whose address the checker
// does not take (not http, https or file, no host, too long) stays not
// checked without a report. With SubmitForRound each link belongs to the
// checker's current round (a batch run's): it is checked again unless it was
// already answered in the round. The other option bits (1, 2) are accepted
// for the callers; the hand-over does not vary by them.
inline constexpr int SubmitForRound = 0x4;
void submitLinksForChecking(DocumentLinkStore* store, const LinkCheckDecision* decision, int options);
// Begins a new round of the checker: the answers found before it count for
// none of the links handed over for the round.
void beginLinkCheckRound();
// The links of the current round and how many of them were answered in it;
// negative when the engine cannot tell.
struct LinkCheckRoundCounts {
    int32_t listed = -1;
    int32_t checked = -1;
};
LinkCheckRoundCounts linkCheckRoundCounts();
// clearLinkSubmitFlags for every document of the list.
void resetLinkSubmitFlags(PointerArrayManagerT<fileinfoclass>* documents);
// Starts the engine's link checker for a batch run: 2 already running, -1 no
// job handle, -2 the job kind was refused, -3 the run failed, 0 started.
// Options: 0x2, 0x4 run-mode bits; 0x8, 0x20 job option bits; 0x10 no run-mode bit 0x1.
int startLinkChecker(int options);
