/*
 * Turns a text or web request data into a target and puts it into a target list. Both addTarget
 * overloads check their arguments, have BatchWizTargetClass create the target and pass it on to
 * insertNewTarget, which looks for an equal one, may ask the user, inserts it and applies the
 * wizard's automatic switches. Until the insertion a unique_ptr owns the target, so each refusal
 * deletes it. The wizard options and the window's services are reached through globals that may be
 * null; without them the switches and the properties offer are skipped.
 */
#include "batchwizard/addtarget.h"

#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "batchwizard/batchwizardservices.h"
#include "batchwizard/batchwizclass.h"
#include "documents/fileinfoextraclass.h"

#include <string>

namespace {

// The kind of createTarget: the lowest kind bit of the flags.
unsigned kindOf(unsigned flags)
{
    // The kinds are listed in ascending bit order, so the first match is the lowest: File with Url
    // (0x28) gives File (0x8). Without a kind bit the result is 0.
    for (const unsigned kind : {AddTargetFlags::ProbeFolder, AddTargetFlags::FromRequest, AddTargetFlags::File,
                                AddTargetFlags::Folder, AddTargetFlags::Url})
        if (flags & kind) return kind;
    return 0;
}

uint32_t wizardFlags40()
{
    return prg && prg->batchWizardOptions ? prg->batchWizardOptions->currentFlags40() : 0;
}

void showExistsNotice(const char16_t* text)
{
    const std::u16string message = u"Can't add the target \"" + std::u16string(text) + u"\" because it already exists.";
    TaskMessageBox(batchWizardServices ? batchWizardServices->widget() : nullptr, message.c_str(),
                   u"Zorp: Target Already Exists", 0x10010, u"Target already exists.");
}

// Inserts the new target unless an equal one is there (or the user declines
// it in the properties offer), then applies the wizard's automatic switches.
int insertNewTarget(BatchTargetList& list, std::unique_ptr<BatchWizTargetClass> target, unsigned kind,
                    unsigned flags, BatchWizTargetClass** added)
{
    using namespace AddTargetFlags;
    const bool search = kind == ProbeFolder || kind == FromRequest || !(flags & EvenWhenEqual);
    // The search comes before the properties offer, so the user is not asked about a target that
    // could not be added anyway.
    if (search && findTarget(list, target.get()) != BatchTargetList::NotFound) {
        if (flags & ExistsNotice) showExistsNotice(target->text.getText());
        return AddTargetResult::Exists;
    }
    if (kind == FromRequest && (flags & OfferProperties) && batchWizardServices &&
        !batchWizardServices->offerTargetProperties(*target))
        return AddTargetResult::Declined;
    // From here on the list holds the target; the raw pointer serves the steps below and the
    // caller's `added`.
    BatchWizTargetClass* inserted = target.release();
    insertTarget(list, inserted);
    setListUnchanged(list, false);
    if (!(flags & NoRow))
        inserted->updateListItem(BatchWizTargetClass::RowCreate | ((flags & RowUnsorted) ? 0 : BatchWizTargetClass::RowSort));

    bool flagsChanged = false;
    const uint32_t options = wizardFlags40();
    // Tests the kind the created target has, not the one requested, because ProbeFolder can end as
    // a folder or as a file.
    if ((flags & AutoIncludeSubfolders) && (inserted->flags & BatchWizTargetClass::KindFolder)
        && (options & WizardFlags40::AutoSetIncludeSubfolders)) {
        inserted->flags |= BatchWizTargetClass::IncludeSubfolders;
        flagsChanged = true;
    }
    if (options & WizardFlags40::AutoFollowLinks) {
        inserted->setFlag(BatchWizTargetClass::FollowLinks, 1, BatchWizTargetClass::DefaultLimitTo);
        flagsChanged = true;
    }
    // The row was made before the switches were applied, so its flags column has to be brought up
    // to date.
    if (flagsChanged && !(flags & NoRow))
        inserted->updateListItem(BatchWizTargetClass::RowNoPage | BatchWizTargetClass::RowFlags);
    if (added) *added = inserted;
    return AddTargetResult::Added;
}

unsigned createHow(unsigned kind, unsigned flags)
{
    return kind | ((flags & AddTargetFlags::NoRow) ? BatchWizTargetClass::WithoutExtra : 0);
}

} // namespace

int addTarget(BatchTargetList* list, const char16_t* text, unsigned flags, BatchTargetOwner* owner,
              BatchWizTargetClass** added)
{
    // Cleared before the first check, so every refusal leaves the caller with null.
    if (added) *added = nullptr;
    if (!list) return AddTargetResult::NoList;
    if (!text || !*text) return AddTargetResult::NoText;
    const unsigned kind = kindOf(flags);
    // This kind can only be built from request data, which the other overload takes.
    if (kind == AddTargetFlags::FromRequest) return AddTargetResult::NotCreated;   // needs request data
    std::unique_ptr<BatchWizTargetClass> target(
        BatchWizTargetClass::createTarget(owner, text, nullptr, createHow(kind, flags)));
    if (!target) return AddTargetResult::NotCreated;
    return insertNewTarget(*list, std::move(target), kind, flags, added);
}

int addTarget(BatchTargetList* list, std::unique_ptr<fileinfoextraclass> request, unsigned flags,
              BatchTargetOwner* owner, BatchWizTargetClass** added)
{
    if (added) *added = nullptr;
    if (!list) return AddTargetResult::NoList;
    // Fixed here, so kind bits in the caller's flags have no effect in this overload.
    const unsigned kind = AddTargetFlags::FromRequest;
    std::unique_ptr<BatchWizTargetClass> target(
        BatchWizTargetClass::createTarget(owner, std::move(request), createHow(kind, flags)));
    if (!target) return AddTargetResult::NotCreated;
    return insertNewTarget(*list, std::move(target), kind, flags, added);
}
