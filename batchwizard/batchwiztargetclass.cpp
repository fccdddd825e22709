// A target's life and copies.
#include "batchwizard/batchwiztargetclass.h"

#include "app/enginewrappers.h"
#include "batchwizard/batchwiztargetextraclass.h"
#include "documents/editorlinkstore.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/char16.h"
#include "foundation/errorstorew.h"
#include "foundation/filestorew.h"
#include "foundation/numberformat.h"

#include <atomic>
#include <filesystem>
#include <new>

namespace {

// Ids are never reused while the process runs, so no two targets share one.
std::atomic<uint64_t> lastId{0};

} // namespace

BatchWizTargetClass::BatchWizTargetClass(BatchTargetOwner* owner) : owner(owner), id(0, 12)
{
    // The atomic increment yields a new number even when threads create targets at the same time;
    // the first id is "1".
    id.setString(formatUnsigned(++lastId).c_str());
}

BatchWizTargetClass::~BatchWizTargetClass()
{
    extra.reset();
    reportLines.reset();
    linkStore.reset();
    if (request) {
        flags2 |= RequestReleased;
        if (!request->bodyFile.isEmpty()) {
            // With an error code the removal reports a failure, such as a locked file, without
            // throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove(toUtf8(request->bodyFile.view()), ignored);
        }
        request.reset();
    }
    folderKey.reset();
    errorsStore.reset();
    FreeHandleAndClear(resultHandle, 0);
    FreeHandleAndClear(jobHandle, 0);
}

batchwiztargetextraclass& BatchWizTargetClass::ensureExtra()
{
    if (!extra) {
        try {
            extra = std::make_unique<batchwiztargetextraclass>(this);
        } catch (const std::bad_alloc&) {
            // The extra stays null after a failed allocation, so a later call tries again.
            throw EOutOfMemoryError(u"Exception 2011050402");
        }
    }
    return *extra;
}

bool BatchWizTargetClass::sendsCredentials() const
{
    return request && (request->flags & fileinfoextraclass::SendCredentials);
}

BatchWizTargetClass* BatchWizTargetClass::clone(unsigned options) const
{
    // Held by a unique_ptr until the end, so an exception while copying frees the half-filled
    // copy. The caller owns what is returned.
    auto copy = std::make_unique<BatchWizTargetClass>(owner);
    copy->badLinks = badLinks;
    copy->daysLimit = daysLimit;
    copy->errors = errors;
    copy->warnings = warnings;
    copy->warningLinks = warningLinks;
    copy->misspellings = misspellings;
    copy->repeatedWords = repeatedWords;
    copy->flags = flags;
    copy->flags2 = flags2;
    copy->depthLimit = depthLimit;
    copy->limitTo = limitTo;
    copy->extensions = extensions;
    copy->noFollowExtensions = noFollowExtensions;
    copy->mimeTypes = mimeTypes;
    copy->text = text;
    if (request) {
        copy->request = std::make_unique<fileinfoextraclass>();
        copy->request->assign(*request);
    }
    if (!(options & CloneWithoutExtra) && extra) copy->ensureExtra().assign(*extra);
    // The parent is this target, not this target's own parent. It is a plain pointer, so this
    // target must outlive every use of it through the copy.
    copy->parent = const_cast<BatchWizTargetClass*>(this);
    return copy.release();
}

BatchWizTargetClass* BatchWizTargetClass::cloneForRun(unsigned options) const
{
    if (!(options & CloneForRun)) return nullptr;
    BatchWizTargetClass* copy = clone(options);
    // The two options have the same values as CopyLimits (0x2) and CopySwitches (0x4), so they are
    // passed on unchanged; renumbering one set breaks this. With neither set, copySettings just
    // returns the copy.
    return copy->copySettings(this, options & (CloneFollowSettings | CloneFollowLinksBit));
}

BatchWizTargetClass* BatchWizTargetClass::copySettings(const BatchWizTargetClass* source, unsigned which)
{
    if (!source) return this;
    if (which & CopyLimits) {
        daysLimit = source->daysLimit;
        depthLimit = source->depthLimit;
        limitTo = source->limitTo;
        extensions = source->extensions;
        noFollowExtensions = source->noFollowExtensions;
        mimeTypes = source->mimeTypes;
    }
    // Switches are only added: 0x8 here and 0x80 in the source give 0x88, and a switch the source
    // lacks stays on. The limits above are overwritten instead, also with null.
    if (which & CopySwitches) flags |= source->flags & (FollowLinks | IncludeSubfolders);
    return this;
}
