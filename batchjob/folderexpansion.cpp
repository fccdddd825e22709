// Expanding the folder targets of the temporary list into file targets and,
// with "I", subfolder targets, pass after pass until no folder is left.
#include "batchjob/batchwizardjobclass.h"

#include "batchjob/runsupport.h"
#include "batchwizard/addtarget.h"
#include "documents/fileinfoclass.h"
#include "foundation/char16.h"
#include "foundation/filetime.h"
#include "foundation/numberformat.h"
#include "foundation/timespan.h"

#include <algorithm>

using namespace ProgressFlags;
namespace fs = std::filesystem;

namespace {

constexpr unsigned FileTargetFlags = AddTargetFlags::File | AddTargetFlags::RowUnsorted | AddTargetFlags::NoRow;
constexpr unsigned FolderTargetFlags = AddTargetFlags::Folder | AddTargetFlags::RowUnsorted | AddTargetFlags::NoRow;

// The text goes through UTF-8, and nameOf and canonicalOf come back the same way with fromUtf8.
// Keep these conversions paired, or names outside ASCII would no longer match the paths they came
// from.
fs::path pathOf(const StrStoreW& text)
{
    return fs::path(toUtf8(text.view()));
}

// The path with every link followed; empty when it cannot be resolved.
std::u16string canonicalOf(const fs::path& path)
{
    std::error_code failed;
    // The error_code overload reports a missing or unreadable path without throwing. The empty
    // result is harmless to the link check: isSelfOrAbove answers false whether the empty text is
    // the folder or the one inside.
    const fs::path resolved = fs::canonical(path, failed);
    return failed ? std::u16string() : fromUtf8(resolved.string());
}

// `folder` is `inside` itself or one of the folders above it.
bool isSelfOrAbove(std::u16string_view folder, std::u16string_view inside)
{
    if (folder.empty() || !inside.starts_with(folder)) return false;
    // A bare prefix is not enough: "/a/b" is above "/a/b/c" because a slash follows at index 4,
    // but not above "/a/bc". The size comparison comes first so that the index stays in range, and
    // the test of the last character covers the root "/", which already ends in its slash.
    return inside.size() == folder.size() || folder.back() == u'/' || inside[folder.size()] == u'/';
}

// Days since the entry was last written, both times in UTC.
long double ageInDays(const fs::directory_entry& entry)
{
    std::error_code failed;
    const fs::file_time_type written = entry.last_write_time(failed);
    // The -1 given on failure can never exceed a positive daysLimit, so a file whose time cannot
    // be read is kept, not excluded as too old.
    if (failed) return -1;
    SystemTime now;
    SystemTime then;
    if (!fileTimeToSystemTime(currentFileTimeUtc(), now) ||
        !fileTimeToSystemTime(toFileTime(std::chrono::file_clock::to_sys(written)), then))
        return -1;
    return daysBetween(now, then);
}

std::u16string nameOf(const fs::directory_entry& entry)
{
    return fromUtf8(entry.path().filename().string());
}

} // namespace

void BatchWizardJobClass::reportTargetLimitReached()
{
    // The exchange lets just the first caller print the message, however many threads arrive here.
    // The flag stays set and also makes addFLLinks and queueFollowedTargets stop taking new
    // targets.
    if (noMoreTargets.exchange(true)) return;
    const std::u16string line = u"No more new targets will be added for processing because maximum number of targets (" +
                                formatInt(targetLimit) + u") has been reached.";
    addProgressMessage(1, line.c_str(), ImportantHighlighted);
}

bool BatchWizardJobClass::targetLimitReached()
{
    // The limit counts only for tools that write a report. With a limit of 500, a list of 499
    // passes and one of 500 does not. A true answer has also set noMoreTargets and printed the
    // message, so this is more than a query.
    if (!toolWritesReport(tool) || static_cast<int64_t>(tempList->getCount()) < targetLimit) return false;
    reportTargetLimitReached();
    return true;
}

// Each pass walks the list and hands every folder still marked Process to expandOneFolder, which
// appends what it finds to the same list. Subfolders added that way are expanded by a later pass.
// The result is 0 even after a stop or a reached limit.
int BatchWizardJobClass::expandFolderTargets()
{
    const int64_t start = runClockMilliseconds();
    EDAParmsClass parms;
    parms.list = tempList.get();
    bool ended = false;
    for (bool anotherPassWanted = true; anotherPassWanted && !ended;) {
        anotherPassWanted = false;
        // The size is taken once per pass, so entries beyond it wait for the next one. A folder
        // met a second time does no harm, because its Process flag is already cleared.
        const unsigned size = tempList->getCount();
        for (unsigned i = 0; i < size; ++i) {
            if (stopped() || targetLimitReached()) {
                ended = true;
                break;
            }
            BatchWizTargetClass* target = tempList->getPointer(i);
            constexpr uint32_t folderToExpand = BatchWizTargetClass::KindFolder | BatchWizTargetClass::Process;
            if (!target || (target->flags & folderToExpand) != folderToExpand) continue;
            // The folder itself is never run through the tool.
            target->flags &= ~BatchWizTargetClass::Process;
            // One expanded folder is enough to ask for another pass, since it may have added
            // subfolders. A single folder with one plain subfolder takes up to three passes: one
            // for each folder and a last one that finds nothing to expand.
            anotherPassWanted = true;
            if (!expandOneFolder(parms, *target)) {
                ended = true;
                break;
            }
        }
    }
    // A stop prints only the abort message. Ending because of the target limit still prints the
    // summary. Its excluded number covers files alone, including those of other types; skipped
    // subfolders and duplicates are not in it.
    if (stopped()) {
        addProgressMessage(1, nullptr, Abort);
    } else {
        const double seconds = static_cast<double>(runClockMilliseconds() - start) / 1000.0;
        const std::u16string line = u"Finished expanding folders in " + formatFixed(seconds, 2) + u" seconds. " +
                                    formatInt(parms.filesAdded) + u" file " + plural(parms.filesAdded, u"target") +
                                    u" added, " + formatInt(parms.excluded) + u" excluded.";
        addProgressMessage(1, line.c_str(), Ordinary);
    }
    return 0;
}

// Returns false only when the whole expansion must end, by a stop or the target limit. A folder
// that cannot be expanded is reported and gives true, so the remaining folders still get their
// turn.
bool BatchWizardJobClass::expandOneFolder(EDAParmsClass& parms, BatchWizTargetClass& folder)
{
    StrStoreW path(folder.text);
    // The length test keeps the root "/" from being reduced to an empty path.
    if (path.length > 1) path.removeTrailingChar(u'/');
    {
        // The lock spans setting the event text, the call and reading the text back, because these
        // variables are shared with the other user functions. The user function may put another
        // folder in otef_folder; only the local path changes, folder.text does not.
        std::lock_guard lock(interpreterLock);
        const int index = eventIndex(EventTargetExpandFolder);
        if (index >= 0) {
            setEventText(u"otef_folder", path.getText());
            if (callUserFunctionUnlocked(eventName(EventTargetExpandFolder), index, &folder, 0))
                readEventText(u"otef_folder", path);
        }
    }
    std::error_code failed;
    if (path.isEmpty() || !fs::is_directory(pathOf(path), failed)) {
        addProgressMessage(1, (u"Can't expand folder target " + quoted(path) + u". Does it exist?").c_str(), Error);
        return true;
    }
    addProgressMessage(1, (u"Expanding folder target " + quoted(path) + u"...").c_str(), Ordinary);

    parms.folderTarget = &folder;
    parms.folderPath = path;
    // Entry names are appended directly to folderPath, so "/srv/www" becomes "/srv/www/". The root
    // is left alone, which gives "/etc" and not "//etc".
    if (path.view() != u"/") parms.folderPath.appendChar(u'/');
    parms.ancestors.clear();
    // The list starts with the folder being expanded and goes up the parent chain set when targets
    // are added. It is rebuilt for each folder, and expandFolder compares every subfolder with it
    // to catch links that loop.
    parms.ancestors.push_back(canonicalOf(pathOf(path)));
    for (const BatchWizTargetClass* above = folder.parent; above; above = above->parent)
        if (above->flags & BatchWizTargetClass::KindFolder) parms.ancestors.push_back(canonicalOf(pathOf(above->text)));

    // A folder that cannot be listed ends here; the entries are taken in
    // name order, so a run over the same folder adds the same targets.
    std::vector<fs::directory_entry> entries;
    fs::directory_iterator it(pathOf(path), fs::directory_options::skip_permission_denied, failed);
    // All entries are collected before the first is handled. If listing fails midway, the ones
    // read so far are still used.
    for (; !failed && it != fs::directory_iterator(); it.increment(failed)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
        parms.entry = entry;
        expandFolder(parms);
        if (stopped() || targetLimitReached()) return false;
    }
    return true;
}

// Handles the one entry in parms.entry, relying on folderTarget, folderPath and ancestors as
// expandOneFolder set them. A file or subfolder that passes the checks becomes a target with this
// folder as its parent.
void BatchWizardJobClass::expandFolder(EDAParmsClass& parms)
{
    BatchWizTargetClass& folder = *parms.folderTarget;
    const std::u16string name = nameOf(parms.entry);
    StrStoreW full(parms.folderPath);
    full.append(name.c_str(), static_cast<int>(name.size()));
    const std::u16string quotedName = quoted(StrStoreW(std::u16string_view(name)));
    std::error_code failed;

    // This follows links, so a link to a folder counts as a folder. An entry whose state cannot be
    // read gives false here and is then excluded for having no usable type.
    if (!parms.entry.is_directory(failed)) {
        // Only regular files (links followed) of the HTML and CSS types are
        // candidates; pipes, devices and broken links never become targets.
        const int type = parms.entry.is_regular_file(failed) ? findFileTypeByName(full.getText(), nullptr, 0) : -1;
        if (type != fileinfoclass::TypeHtml && type != fileinfoclass::TypeCss) {
            ++parms.excluded;
            return;
        }
        // File names compare with case: "Report.html" is not this run's report.
        const bool reportFile = !reportBase.isEmpty() && full.view().starts_with(reportBase.view());
        // The filter is asked even for a report file, so one file can get more than one exclusion
        // message below although it is counted once.
        const bool refused = !onTargetCanAdd(full.getText());
        long double age = 0;
        bool tooOld = false;
        if (!reportFile && !refused && folder.daysLimit > 0) {
            age = ageInDays(parms.entry);
            // The age must exceed the limit: with 7 days, a file of exactly 7.0 days stays and one
            // of 7.01 is excluded. A daysLimit of 0 or less turns the check off.
            tooOld = age > folder.daysLimit;
        }
        if (!reportFile && !refused && !tooOld) {
            BatchWizTargetClass* added = nullptr;
            addTarget(parms.list, full.getText(), FileTargetFlags, &added);
            if (!added) return;   // an equal target is there already
            added->parent = &folder;
            added->copySettings(&folder, BatchWizTargetClass::CopyLimits | BatchWizTargetClass::CopySwitches);
            ++parms.filesAdded;
            addProgressMessage(2, (u"Added file target " + quotedName + u".").c_str(), Ordinary);
            return;
        }
        ++parms.excluded;
        if (reportFile)
            addProgressMessage(2, (u"Excluding file target " + quotedName +
                                   u" because it appears to be a report file from a previous Batch Wizard run.").c_str(),
                               Ordinary);
        if (refused)
            addProgressMessage(2, (u"Excluding file target " + quotedName +
                                   u" because the full path and filename matches an exclude string.").c_str(),
                               Ordinary);
        if (tooOld)
            addProgressMessage(2, (u"Excluding file target " + quotedName + u" because it's too old (" +
                                   formatFixed(static_cast<double>(age), 2) + u" days old). The limit is " +
                                   formatFixed(folder.daysLimit, 2) + u" days.").c_str(),
                               Ordinary);
        return;
    }

    // Without this switch subfolders are passed over silently, with no message and no count.
    if (!(folder.flags & BatchWizTargetClass::IncludeSubfolders)) return;
    if (folder.flags & BatchWizTargetClass::SkipSpecialSubfolders) {
        if (name.starts_with(u'_')) {
            addProgressMessage(2, (u"Excluding folder target " + quotedName +
                                   u" due to underscore and option set to do so.").c_str(),
                               Ordinary);
            return;
        }
        if (StrStoreW(std::u16string_view(name)).equalsNoCase(u"cvs")) {
            addProgressMessage(2, (u"Excluding folder target " + quotedName +
                                   u" because the option is set to exclude this folder name.").c_str(),
                               Ordinary);
            return;
        }
    }
    if (!onTargetCanAdd(full.getText())) {
        addProgressMessage(2, (u"Excluding folder target " + quotedName +
                               u" because the full path matches an exclude string.").c_str(),
                           Ordinary);
        return;
    }
    // A subfolder that leads (through links) back to the folder or to one
    // it was found in would add the same files again and again.
    const std::u16string resolved = canonicalOf(parms.entry.path());
    // The new folder goes first and the known one second. While "/srv/www" is expanded, a link to
    // "/srv" is above it and is refused, but "/srv/www/docs" is below it and is accepted. Swapping
    // the arguments would refuse every ordinary subfolder.
    if (std::any_of(parms.ancestors.begin(), parms.ancestors.end(),
                    [&](const std::u16string& above) { return isSelfOrAbove(resolved, above); })) {
        addProgressMessage(2, (u"Excluding folder target " + quotedName +
                               u" because it leads back to a folder it was found in.").c_str(),
                           Ordinary);
        return;
    }
    BatchWizTargetClass* added = nullptr;
    addTarget(parms.list, full.getText(), FolderTargetFlags, &added);
    if (!added) return;
    // The parent must be set here, as the next pass climbs this chain to build the ancestors of
    // the added folder.
    added->parent = &folder;
    added->copySettings(&folder, BatchWizTargetClass::CopyLimits | BatchWizTargetClass::CopySwitches);
    addProgressMessage(2, (u"Added folder target " + quotedName + u".").c_str(), Ordinary);
}
