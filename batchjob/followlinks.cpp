// Following the links of a processed target: the filter, the new targets
// waiting in newTargets, and their move into the temporary list.
#include "batchjob/batchwizardjobclass.h"

#include "app/taskmessagebox.h"
#include "batchjob/runsupport.h"
#include "batchjob/targetrun.h"
#include "batchwizard/batchwizclass.h"
#include "foundation/numberformat.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

using namespace ProgressFlags;

namespace {

bool isWebLink(const StrStoreW& address)
{
    return TextMatch::startsWith(address.view(), u"http://", true) ||
           TextMatch::startsWith(address.view(), u"https://", true);
}

// The address a followed link becomes: a local link's file: URL as its path.
StrStoreW followedAddress(const StrStoreW& address)
{
    // Works on a copy, so the address held in the link store stays as it was.
    StrStoreW path(address);
    if (TextMatch::startsWith(path.view(), u"file:", true)) PathProcessorW::fileUrlToPath(path);
    return path;
}

// The target's own list replaces the default list and does not extend it. An own list that exists
// but is empty therefore matches against the empty list, not the default.
bool inCommaList(const StrStoreW& extension, const StrStoreW* own, const StrStoreW& fallback)
{
    const StrStoreW& list = own ? *own : fallback;
    return extension.findInCommaList(list.getText(), 1) >= 0;
}

bool hasOwnMimeTypes(const BatchWizTargetClass& parent)
{
    return (parent.flags & BatchWizTargetClass::KindUrl) && parent.mimeTypes && !parent.mimeTypes->isEmpty();
}

// The index of a target equal to the probe in the list, by the sorted search
// and, for case-insensitive targets, by the linear search without case.
int findIn(const BatchTargetList& list, const BatchWizTargetClass* probe, bool noCase)
{
    int index = findTarget(list, probe);
    if (index < 0 && noCase) {
        index = TargetRun::findTargetLinear(&list, probe, &TargetRun::compareTargetsNoCase);
        if (index < 0) index = -1;
    }
    return index < 0 ? -1 : index;
}

} // namespace

// Rejections come first: image links, addresses outside limitTo, filtered ones, and a change
// between web and local. Only then do the extension lists decide. When mark comes back as
// MarkMediaType, the link is accepted for now and its media type is still to be judged.
bool TargetRun::canFollowLink(BatchWizTargetClass* parent, EditorLinkStore_Main* link, int* mark)
{
    if (!link) return false;
    const StrStoreW decoded = followedAddress(link->getDisplayUrl());
    if (decoded.isEmpty()) return false;
    if (mark) *mark = 0;
    // "img src" has 7 characters, so the length test spares the text comparison for the other link
    // types.
    if (link->linkType && link->linkType->length == 7 && TextMatch::equal(link->linkType->view(), u"img src", true))
        return false;
    if (parent->limitTo && !parent->limitTo->isEmpty()) {
        const std::u16string_view limit = parent->limitTo->view();
        // Either form of the address may satisfy the limit: the displayed one after conversion, or
        // the absolute one.
        if (!TextMatch::startsWith(decoded.view(), limit, true) &&
            !TextMatch::startsWith(link->absoluteUrl.view(), limit, true))
            return false;
    }
    BatchWizardJobClass* job = runOf(parent);
    if (job && !job->onTargetCanAdd(decoded.getText())) return false;
    const bool fromUrl = parent->flags & BatchWizTargetClass::KindUrl;
    // A web page leads only to web pages, a local file to local files.
    if (fromUrl ? !isWebLink(decoded) : !PathProcessorW::isDrivePath(decoded.getText(), 1)) return false;
    StrStoreW address(decoded);
    // The extension must come from the page itself: "get.php?file=a.zip#top" is judged as
    // "get.php", not by the "zip" in its query. The full address in decoded stays untouched.
    address.removeQueryString();
    address.removeFragment();
    StrStoreW extension;
    StrStoreW::getFileExtension(extension, address.getText(), 2);
    const batchwizclass& options = wizardOptions();
    // Gives true or false when the extension settles the matter and nullopt when neither list
    // holds it. An address without an extension is followed. The no-follow list is asked first, so
    // an extension in both lists is not followed.
    auto decide = [&](bool markMediaType) -> std::optional<bool> {
        if (extension.isEmpty()) {
            if (markMediaType && mark && hasOwnMimeTypes(*parent)) *mark = MarkMediaType;
            return true;
        }
        if (inCommaList(extension, parent->noFollowExtensions, options.defaultNoFollowExtensions)) return false;
        if (inCommaList(extension, parent->extensions, options.defaultFollowExtensions)) return true;
        return std::nullopt;
    };
    if (const auto answer = decide(true)) return *answer;
    // Some servers put the session into the path. In "/shop/cart.jsp;jsessionid=12AB" the match is
    // at 14 of 30 characters, so 16 are cut and "/shop/cart.jsp" is judged again. This second
    // round never sets the media type mark.
    const int session = StrStoreW::findStringNoCase(address.getText(), u";jsessionid=");
    if (session >= 0) {
        address.removeFromEnd(static_cast<int>(address.length) - session);
        StrStoreW::getFileExtension(extension, address.getText(), 2);
        if (const auto answer = decide(false)) return *answer;
    }
    // An extension in neither list is followed only if the parent is a web address with its own
    // media types, and it is then marked. Otherwise the link is dropped.
    if (hasOwnMimeTypes(*parent)) {
        if (mark) *mark = MarkMediaType;
        return true;
    }
    return false;
}

// Collects the followable links of a processed target in newTargets, where they wait for
// queueFollowedTargets. Returns -1 without a link store or run, 1 when no more targets are
// accepted, and 0 otherwise, including when the depth is used up.
int TargetRun::addFLLinks(BatchWizTargetClass* target)
{
    if (!target->linkStore) return -1;
    BatchWizardJobClass* job = runOf(target);
    if (!job) return -1;
    if (job->noMoreTargets.load()) return 1;
    const int32_t depth = target->depthLimit;
    // -1 means no limit; 0 and anything below -1 follow nothing.
    if (depth == 0 || depth < -1) {
        if (job->isMessageLevelEnabled(3))
            job->addProgressMessage(3, u"Follow links depth limit reached. Not following any links in this target.",
                                    Ordinary);
        return 0;
    }
    // A target with depth 3 gives its links depth 2. With depth 1 they get 0, so they are
    // processed but their own links are not followed. -1 is passed on unchanged.
    const int32_t childDepth = depth == -1 ? -1 : std::max(depth - 1, -1);
    unsigned added = 0;
    std::optional<std::u16string> failure;
    // Keeps the original exception so that it can be thrown again after the lock is released.
    // Targets inserted before the failure stay in newTargets.
    std::exception_ptr caught;
    {
        // Held for the whole loop because the lookups in tempList and newTargets and the insertion
        // must see one state. queueFollowedTargets moves targets between the two lists under the
        // same lock.
        std::lock_guard lock(job->newTargetsLock);
        try {
            if (!job->newTargets) job->newTargets = std::make_unique<BatchTargetList>();
            BatchTargetList& waiting = *job->newTargets;
            // A page names many addresses more than once; a repeat would find the
            // target its first made (or found) again and change nothing.
            std::unordered_set<std::u16string_view> handled;
            // The set holds views into the link store's own strings, so the store must not change
            // while the loop runs.
            handled.reserve(target->linkStore->getUsedRange());
            for (unsigned i = 0; i < target->linkStore->getUsedRange(); ++i) {
                EditorLinkStore_Loc* entry = target->linkStore->getPointer(i);
                int mark = 0;
                if (!entry || !entry->main || !canFollowLink(target, entry->main, &mark)) continue;
                if (!handled.insert(entry->main->absoluteUrl.view()).second) continue;
                const StrStoreW address = followedAddress(entry->main->absoluteUrl);
                // Known by the text its target would have: the address without its fragment.
                StrStoreW page(address);
                page.removeFragment();
                // This cheap lookup avoids building a target and searching the lists for an
                // address already found in tempList.
                if (job->knownTargetAddresses.contains(page.view())) continue;
                std::unique_ptr<BatchWizTargetClass> found(BatchWizTargetClass::createTarget(
                    job, address.getText(), target, BatchWizTargetClass::FollowedLink | BatchWizTargetClass::WithoutExtra));
                if (!found) throw Exception(u"BatchWizTargetClass::addFLLinks(): Exception 2011033007");
                // A link that became no file, folder or address is not followed.
                if (!(found->flags & (BatchWizTargetClass::KindFile | BatchWizTargetClass::KindFolder |
                                      BatchWizTargetClass::KindUrl)))
                    continue;
                const bool noCase = job->isCaseInsensitiveTarget(found->text);
                if (findIn(*job->tempList, found.get(), noCase) >= 0) {
                    // Only addresses found in tempList are remembered. One that is merely waiting
                    // must not be, because a later link to it still has to reach the depth
                    // comparison below.
                    job->knownTargetAddresses.emplace(page.view());
                    continue;
                }
                const int index = findIn(waiting, found.get(), noCase);
                if (index >= 0) {
                    BatchWizTargetClass* other = waiting.getPointer(static_cast<unsigned>(index));
                    if (childDepth == -1 || childDepth > other->depthLimit) other->depthLimit = childDepth;
                    continue;
                }
                found->depthLimit = childDepth;
                if (mark == MarkMediaType) found->flags2 |= BatchWizTargetClass::RetainByMediaType;
                // The unique_ptr keeps ownership until the insertion has succeeded. A failed
                // insertion throws and the target is freed; after release the list holds it.
                if (insertTarget(waiting, found.get()) < 0) throw Exception(u"addPointer() failed: Error 2003092400");
                found.release();
                setListUnchanged(waiting, false);
                job->refreshTargetCounts();
                ++added;
            }
        } catch (const Exception& e) {
            StrStoreW text(u"BatchWizTargetClass::addFLLinks(): Exception 2011033006: ");
            text.appendExceptionText(e);
            failure = std::u16string(text.view());
            caught = std::current_exception();
        }
    }
    if (failure) {
        // The box waits for the user on the window thread; no lock of the run is held.
        TaskMessageBox(nullptr, failure->c_str(), u"Zorp: Error", 0x10010);
        std::rethrow_exception(caught);
    }
    if (job->isMessageLevelEnabled(2)) {
        const std::u16string line =
            u"Added " + formatInt(added) + u" new link " + plural(added, u"target") + u" to follow.";
        job->addProgressMessage(2, line.c_str(), Ordinary);
    }
    return 0;
}

// The None flag wins over the All flag. Only when neither is set does the text have to match one
// of the wildcard strings.
bool BatchWizardJobClass::isCaseInsensitiveTarget(const StrStoreW& text) const
{
    const uint32_t flags = reportFlags.load();
    if (flags & NoneCaseInsensitive) return false;
    if (flags & AllCaseInsensitive) return true;
    return caseInsensitiveStrings.findWildcardMatch(text, nullptr) != 0;
}

bool BatchWizardJobClass::newTargetsWaiting()
{
    std::lock_guard lock(newTargetsLock);
    return newTargets && newTargets->getCount() > 0;
}

// Moves the waiting targets into tempList for the next pass. The result tells whether any were
// waiting, even if none was moved; whether another pass will run is kept separately in
// anotherPass.
bool BatchWizardJobClass::queueFollowedTargets()
{
    int moved = 0;
    int total = 0;
    bool waited = false;
    {
        std::lock_guard lock(newTargetsLock);
        waited = newTargets && newTargets->getCount() > 0;
        anotherPass = waited;
        if (stopped() || (runFlags.load() & Stopping) || !workThreadRunning()) anotherPass = false;
        if (anotherPass.load() && !noMoreTargets.load()) {
            // The used range can contain empty slots, which are skipped and not counted in total.
            for (unsigned i = 0; i < newTargets->getUsedRange(); ++i) {
                BatchWizTargetClass* target = newTargets->getPointer(i);
                if (!target) continue;
                ++total;
                // Each target counted in mediaTypeDropCount makes room for one more. With a limit
                // of 500 and 20 drops, moving ends once tempList holds 520.
                if (toolWritesReport(tool) &&
                    static_cast<int64_t>(targetLimit) + mediaTypeDropCount.load() <=
                        static_cast<int64_t>(tempList->getCount())) {
                    reportTargetLimitReached();
                    total = static_cast<int>(newTargets->getCount());
                    break;
                }
                TargetRun::resetResults(target, TargetRun::ResetForPass | TargetRun::ResetProcess);
                // The slot is emptied before the insertion so that clearArray below no longer
                // reaches a target that tempList now holds.
                newTargets->setPointer(nullptr, i, false, 1);
                insertTarget(*tempList, target);
                ++moved;
            }
        }
        // Cleared in every case, so targets left over after a stop or a reached limit are not
        // carried into another pass.
        if (newTargets) newTargets->clearArray();
        refreshTargetCounts();
    }
    if (total > 0 && isMessageLevelEnabled(2)) {
        const std::u16string line = u"Following " + formatInt(moved) + u" of " + formatInt(total) + u" " +
                                    plural(total, u"new target") + u" from last pass.";
        addProgressMessage(2, line.c_str(), Ordinary);
    }
    return waited;
}
