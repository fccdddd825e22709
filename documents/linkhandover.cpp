// The hand-over to the engine's link checker, reading its results back and
// counting the links by status class.
#include "documents/linkhandover.h"

#include "app/enginebinding.h"
#include "app/engineerror.h"
#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "foundation/exception.h"
#include "foundation/textmatch.h"

#include <string>

namespace {

// Engine ids.
constexpr int32_t NewLinkCheckEntry = 17009;
constexpr int32_t NotACheckableAddress = -1;
constexpr int32_t EntryUserName = 28000;
constexpr int32_t EntryPassword = 28001;
constexpr int32_t EntryUserAgent = 28002;
constexpr int32_t EntryAcceptLanguage = 28003;
constexpr int32_t EntryLinkType = 28004;
constexpr int32_t EntryFlags = 39000;
constexpr uint32_t EntryPending = 0x800;
constexpr uint32_t EntryOfRound = 0x1000;
constexpr int32_t RoundLinks = 16030;     // set 0: a new round
constexpr int32_t RoundChecked = 16031;
constexpr int32_t CheckerThreads = 16002;
constexpr int32_t JobKind = 5001;
constexpr int32_t LinkCheckJob = 7;
constexpr int32_t JobOptionFlags = 2000;
constexpr int32_t ResultBytes = 25007;
constexpr int32_t ResultStatus = 25003;
constexpr int32_t ResultStatusText = 24000;
constexpr int32_t ResultComment = 24001;
constexpr int32_t ResultContentType = 24004;
constexpr int32_t IsJavaScriptType = 25009;
constexpr int32_t IsImageType = 25014;

void submitLink(EditorLinkStore_Main& link, const LinkCheckDecision* decision, bool forRound)
{
    // Set before any check, so a link that is refused, declined or fails is not offered again
    // until clearLinkSubmitFlags() clears the flag.
    link.flags |= EditorLinkStore_Main::HandedOver;
    if (decision && *decision && !(*decision)(link)) return;
    if (link.namesNoAddress()) return;
    // The checker takes http, https and file addresses of up to 8,192
    // characters; any other it declines with -1, which is no failure: the
    // link stays not checked. A full list (-2) is reported.
    const int32_t entry = zorpDll.ZorpSetString3W ? zorpDll.ZorpSetString3W(NewLinkCheckEntry, link.absoluteUrl.getText())
                                                  : -2;
    if (entry == NotACheckableAddress) return;
    if (entry < 0) {
        ReportEngineError(EngineErrorSetString3W);
        return;
    }
    zorpDll.ZorpSetString7W(EntryUserAgent, entry, EditorLinkStore_Main::getUserAgent(&link));
    zorpDll.ZorpSetString7W(EntryAcceptLanguage, entry, link.acceptLanguage ? link.acceptLanguage->getText() : u"");
    if (link.flags & EditorLinkStore_Main::SendsCredentials) {
        zorpDll.ZorpSetString7W(EntryUserName, entry, link.userName ? link.userName->getText() : nullptr);
        zorpDll.ZorpSetString7W(EntryPassword, entry, link.password ? link.password->getText() : nullptr);
    } else {
        // Without the credentials flag only an empty user name is passed, even if the link holds a
        // name and password.
        zorpDll.ZorpSetString7W(EntryUserName, entry, u"");
    }
    if (link.linkType && TextMatch::equal(link.linkType->view(), u"html manifest", true))
        zorpDll.ZorpSetString7W(EntryLinkType, entry, link.linkType->getText());
    // The round mark has to be on the entry before its pending flag goes.
    if (forRound) zorpDll.ZorpSetFlag6(EntryFlags, entry, EntryOfRound, 1);
    // Cleared last, when every string and flag of the entry is in place, so the entry is not
    // released half filled.
    zorpDll.ZorpSetFlag6(EntryFlags, entry, EntryPending, 0);
}

// The content type up to its first ";", trimmed.
StrStoreW cutMediaType(const char16_t* contentType)
{
    const std::u16string_view whole(contentType ? contentType : u"");
    // "text/css; charset=utf-8" becomes "text/css". Without a semicolon find() gives npos and the
    // whole text is kept.
    const std::u16string_view cut = TextMatch::trimWhitespace(whole.substr(0, whole.find(u';')));
    return StrStoreW(cut);
}

std::u16string quoted(std::u16string_view text)
{
    return u"\"" + std::u16string(text) + u"\"";
}

void mismatch(EditorLinkStore_Main* link, const std::u16string& text)
{
    // The comment and status change on every mismatch, but the status text needs the support's
    // pool and stays as it is without one.
    link->comment = std::make_unique<StrStoreW>(std::u16string_view(text));
    if (link->support) link->statusText = EditorLinkStoreSupport::pool(link->support->statusTextPool, u"Check media type");
    link->status = EditorLinkStore_Main::Bad;
}

// Counts the status classes into the header.
template <typename Store, typename LinkOf>
void countLinks(Store& store, LinkOf linkOf)
{
    // The totals are gathered in locals and written after the loop, so an exception from linkOf
    // leaves the header untouched.
    int good = 0, bad = 0, notChecked = 0, warning = 0;
    for (unsigned i = 0, n = store.getUsedRange(); i < n; ++i) {
        switch (linkOf(store.getPointer(i))->status) {
        // 1 and -1 both count as not checked; a status outside the listed values enters no total,
        // so the four need not add up to the number of links.
        case 1: case -1: ++notChecked; break;
        case 2: ++good; break;
        case 3: ++bad; break;
        case 4: ++warning; break;
        default: break;
        }
    }
    // A header that is too short is replaced by one of zeros, and its former values are lost.
    if (!store.header || store.header->getCount() < LinkHeader::Size)
        store.header = std::make_unique<IntStoreW>(LinkHeader::Size, 0);
    IntStoreW& header = *store.header;
    header[LinkHeader::GoodLinks] = good;
    header[LinkHeader::BadLinks] = bad;
    header[LinkHeader::NotCheckedLinks] = notChecked;
    header[LinkHeader::WarningLinks] = warning;
    header[LinkHeader::Counted] = 1;
}

template <typename Store>
bool countingDue(const Store& store, int flags)
{
    // A missing or short header gives -1 for both values, so only flag 2 makes counting due. With
    // Read 1 and Counted 0 it is due, and countLinks() then sets Counted to 1, so the next call
    // without flag 2 does nothing.
    const int read = store.header && store.header->getCount() > 4 ? (*store.header)[LinkHeader::Read] : -1;
    const int counted = store.header && store.header->getCount() > 4 ? (*store.header)[LinkHeader::Counted] : -1;
    return (flags & 2) || (read != 0 && counted == 0);
}

// Two overloads let countLinks() and the reading loops treat both stores alike: a document store
// holds entries that point to a link, a batch store holds the links themselves. A null is an error
// here and throws, whereas the submitting loops skip it.
EditorLinkStore_Main* checkedLink(EditorLinkStore_Loc* entry, const char16_t* nullEntry, const char16_t* nullLink)
{
    if (!entry) throw Exception(nullEntry);
    if (!entry->main) throw Exception(nullLink);
    return entry->main;
}

EditorLinkStore_Main* checkedLink(EditorLinkStore_Main* link, const char16_t*, const char16_t* nullLink)
{
    if (!link) throw Exception(nullLink);
    return link;
}

} // namespace

void submitLinksForChecking(DocumentLinkStore* store, const LinkCheckDecision* decision, int options)
{
    if (!store) return;
    for (unsigned i = 0, n = store->getUsedRange(); i < n; ++i) {
        EditorLinkStore_Loc* entry = store->getPointer(i);
        EditorLinkStore_Main* link = entry ? entry->main : nullptr;
        // Several entries can share one link; the flag set by the first keeps the others from
        // handing it over again.
        if (!link || link->isLocal || (link->flags & EditorLinkStore_Main::HandedOver)) continue;
        submitLink(*link, decision, options & SubmitForRound);
    }
}

void beginLinkCheckRound()
{
    if (zorpDll.ZorpSetInteger3) zorpDll.ZorpSetInteger3(RoundLinks, 0);
}

LinkCheckRoundCounts linkCheckRoundCounts()
{
    LinkCheckRoundCounts counts;
    if (zorpDll.ZorpGetInteger3EZ) {
        counts.listed = zorpDll.ZorpGetInteger3EZ(RoundLinks);
        counts.checked = zorpDll.ZorpGetInteger3EZ(RoundChecked);
    }
    return counts;
}

int fileinfoclass::clearLinkSubmitFlags(fileinfoclass* document)
{
    if (!document || !document->links) return 0;
    DocumentLinkStore& store = *document->links;
    int visited = 0;
    for (unsigned i = 0, n = store.getUsedRange(); i < n; ++i) {
        EditorLinkStore_Loc* entry = store.getPointer(i);
        EditorLinkStore_Main* link = entry ? entry->main : nullptr;
        // Only links whose flag is set are counted, so a link shared by several entries adds 1 to
        // the result, not one per entry.
        if (!link || link->isLocal || !(link->flags & EditorLinkStore_Main::HandedOver)) continue;
        link->flags &= ~EditorLinkStore_Main::HandedOver;
        ++visited;
    }
    return visited;
}

void resetLinkSubmitFlags(PointerArrayManagerT<fileinfoclass>* documents)
{
    if (!documents) return;
    for (unsigned i = 0, n = documents->getUsedRange(); i < n; ++i)
        fileinfoclass::clearLinkSubmitFlags(documents->getPointer(i));
}

int startLinkChecker(int options)
{
    // A checker with running threads is left alone, and 2 tells the caller that nothing was
    // started. Failures are negative: -1 without a job handle, -2 when the job kind is refused, -3
    // when the job does not run.
    if (zorpDll.ZorpGetInteger3EZ(CheckerThreads) > 0) return 2;
    const int32_t job = GetNewHandle(NewJobHandle);
    if (job < 0) return -1;
    if (SetInteger(job, JobKind, LinkCheckJob) < 0) {
        FreeHandle(job, 0);   // the engine keeps only a job it has started
        return -2;
    }
    if (options & 0x8) zorpDll.ZorpSetFlag(job, JobOptionFlags, 0x80000, 1);
    if (options & 0x20) zorpDll.ZorpSetFlag(job, JobOptionFlags, 0x10000, 1);
    int32_t mode = 0x1;
    if (options & 0x2) mode |= 0x2;
    if (options & 0x4) mode |= 0x4;
    // Bit 0x1 is on by default and option 0x10 takes it off: options 0x12 give first 0x3, then
    // 0x2.
    if (options & 0x10) mode &= ~0x1;
    // Without a run state the job is started with -1 as its configuration.
    const int32_t configuration = prg && prg->runState ? prg->runState->getConfigHandle() : -1;
    return RunJob(nullptr, configuration, job, mode) < 0 ? -3 : 0;
}

void fileinfoclass::updateLinkArray(DocumentLinkStore* store, int flags)
{
    if (!store || !countingDue(*store, flags)) return;
    // Flag 8 counts the statuses the links already have without asking the engine. Otherwise the
    // results must be read first, or the totals would show the old state.
    if (!(flags & 8)) updateLinkArrayFromDLL(store);
    // The loop runs over entries, so a link used by three entries adds 3 to its status class.
    countLinks(*store, [](EditorLinkStore_Loc* entry) {
        return checkedLink(entry, u"fileinfoclass::updateLinkArray(): linklocptr is NULL",
                           u"fileinfoclass::updateLinkArray(): linkptr is NULL");
    });
}

void fileinfoclass::updateLinkArray(BatchLinkStore* store, int flags)
{
    if (!store || !countingDue(*store, flags)) return;
    if (!(flags & 8)) updateLinkArrayFromDLL(store);
    // Here each stored link adds 1, however many pages refer to it.
    countLinks(*store, [](EditorLinkStore_Main* link) {
        return checkedLink(link, nullptr, u"fileinfoclass::updateLinkArray(): linkptr is NULL");
    });
}

void fileinfoclass::updateLinkArrayFromDLL(DocumentLinkStore* store)
{
    if (!store) return;
    for (unsigned i = 0, n = store->getUsedRange(); i < n; ++i)
        updateLinkFromDLL(checkedLink(store->getPointer(i), u"fileinfoclass::updateLinkArrayFromDLL(): linklocptr is NULL",
                                      u"fileinfoclass::updateLinkArrayFromDLL(): linkptr is NULL"));
}

void fileinfoclass::updateLinkArrayFromDLL(BatchLinkStore* store)
{
    if (!store) return;
    for (unsigned i = 0, n = store->getUsedRange(); i < n; ++i)
        updateLinkFromDLL(checkedLink(store->getPointer(i), nullptr,
                                      u"fileinfoclass::updateLinkArrayFromDLL(): linkptr is NULL"));
}

void fileinfoclass::updateLinkFromDLL(EditorLinkStore_Main* link)
{
    // Local and unresolvable links keep their status, since results are looked up by absolute
    // address.
    if (!link || link->isLocal || (link->flags & EditorLinkStore_Main::Unresolvable)) return;
    const char16_t* url = link->absoluteUrl.getText();
    int32_t value = 0;
    // The size is tested after the call has filled it; with 0 or no answer the link keeps the size
    // it had.
    if (zorpDll.ZorpGetInteger5W(ResultBytes, url, &value), value > 0) link->bytes = value;
    // Preset again so that a call that writes nothing reads as not checked and does not reuse the
    // byte count above.
    value = -1;
    zorpDll.ZorpGetInteger5W(ResultStatus, url, &value);
    link->status = static_cast<int8_t>(value < 0 ? EditorLinkStore_Main::NotChecked : value);
    const char16_t* statusText = zorpDll.ZorpGetString5W(ResultStatusText, url);
    if (link->support)
        link->statusText = EditorLinkStoreSupport::pool(link->support->statusTextPool,
                                                        statusText && *statusText ? statusText : u"[not checked]");
    const char16_t* comment = zorpDll.ZorpGetString5W(ResultComment, url);
    // An empty answer drops the old comment, including one that an earlier media type mismatch
    // left.
    link->comment = comment && *comment ? std::make_unique<StrStoreW>(comment) : nullptr;
    const char16_t* contentType = zorpDll.ZorpGetString5W(ResultContentType, url);
    link->contentType = contentType && *contentType && link->support
                            ? EditorLinkStoreSupport::pool(link->support->contentTypePool, contentType)
                            : nullptr;
    const uint32_t usedAs = EditorLinkStore_Main::Css | EditorLinkStore_Main::JavaScript | EditorLinkStore_Main::Image;
    // A link that is already bad keeps the engine's status text and comment, which a mismatch
    // would replace. The check needs the content type stored just above, so it is left out when
    // there is no support to pool it.
    if (link->status != EditorLinkStore_Main::Bad && (link->expectedMediaType || (link->flags & usedAs)) &&
        link->contentType)
        checkLinkMediaType(link, link->contentType->getText());
}

void fileinfoclass::checkLinkMediaType(EditorLinkStore_Main* link, const char16_t* contentType)
{
    if (!link || !contentType) return;
    const std::u16string_view whole(contentType);
    const StrStoreW cut = cutMediaType(contentType);
    // The expected type may carry parameters itself, so it is compared with both forms: expected
    // "text/css" fails against "text/css; charset=utf-8" as a whole but equals the cut form. Case
    // is ignored.
    if (link->expectedMediaType && !TextMatch::equal(link->expectedMediaType->view(), whole, true) &&
        !TextMatch::equal(link->expectedMediaType->view(), cut.view(), true)) {
        const bool oggServedAsApplication =
            TextMatch::equal(cut.view(), u"application/ogg", true) &&
            (TextMatch::equal(link->expectedMediaType->view(), u"audio/ogg", true) ||
             TextMatch::equal(link->expectedMediaType->view(), u"video/ogg", true));
        // An Ogg file expected as audio or video may come as application/ogg; the link then still
        // goes through the checks below.
        if (!oggServedAsApplication)
            return mismatch(link, u"Expected media type " + quoted(link->expectedMediaType->view()) + u", got " +
                                      quoted(whole));
    }
    // The checks run in a fixed order and the first mismatch returns, so the comment names one
    // reason even when a link is used in several ways.
    if ((link->flags & EditorLinkStore_Main::Css) && !TextMatch::equal(cut.view(), u"text/css", true))
        return mismatch(link, u"Expected a CSS media type like \"text/css\", got " + quoted(whole) +
                                  u" (link was specified as CSS)");
    // Only a plain 0 from the engine is a mismatch; a negative answer is not held against the
    // link. The cut type is passed, so parameters play no part.
    if ((link->flags & EditorLinkStore_Main::Image) && zorpDll.ZorpGetInteger5EZW(IsImageType, cut.getText()) == 0)
        return mismatch(link, u"Expected an image media type but got " + quoted(whole));
    if ((link->flags & EditorLinkStore_Main::JavaScript) &&
        zorpDll.ZorpGetInteger5EZW(IsJavaScriptType, cut.getText()) == 0)
        return mismatch(link, u"Expected a JavaScript media type but got " + quoted(whole) +
                                  u" (link was used as a JavaScript source)");
}
