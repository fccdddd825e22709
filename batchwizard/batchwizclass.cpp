/*
 * Holds the batch wizard's options and answers which text applies where both the wizard and the
 * open target list can give one. Callers pick texts by bit masks: getString returns the first
 * match, while setString writes to each target named. List texts are not stored here but live in
 * the shared currentListOptions, which may be null and is consulted anew on each call. Before a
 * run, prepareRun makes a fresh scratch store and looks up the job subtype by name in the engine's
 * configuration.
 */
#include "batchwizard/batchwizclass.h"

#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwizclass2.h"
#include "foundation/char16.h"

#include <filesystem>

namespace {

// For texts that only the list can supply: there is no default to fall back on, so a missing list
// raises an exception.
const StrStoreW& listText(int number)
{
    if (!currentListOptions) throw Exception(u"2011092700: retval is NULL");
    return currentListOptions->getString(number);
}

// The list's text when the list gives one, else the wizard's default.
const StrStoreW& effective(int number, const StrStoreW& fallback)
{
    // An empty list text means "not given", so a list cannot override a default with an empty
    // text.
    if (currentListOptions && !currentListOptions->getString(number).isEmpty())
        return currentListOptions->getString(number);
    return fallback;
}

bool fileExists(const StrStoreW& path)
{
    // The error_code overload keeps exists from throwing on a file system error; such a path
    // counts as not existing. A folder of that name counts as existing.
    std::error_code ignored;
    return !path.isEmpty() && std::filesystem::exists(toUtf8(path.view()), ignored);
}

} // namespace

batchwizclass::batchwizclass()
{
    // Caps the recent lists at 20 entries from the start.
    recentLists.maxCount = MaxRecentLists;
}

batchwizclass::~batchwizclass() = default;

// Copying is deleted, so this is how options get from one object to another. It names each field
// by hand: a field added to the class must be added here too, or edits made in a copy are lost.
// The state bit stays behind because it describes lastReportFile, which is not copied either.
void batchwizclass::assign(const batchwizclass& other)
{
    if (&other == this) return;
    tool = other.tool;
    sortMode = other.sortMode;
    reportsPerPage = other.reportsPerPage;
    flags40 = other.flags40;
    flags2 = other.flags2;
    maxHttpRequests = other.maxHttpRequests;
    currentListFile = other.currentListFile;
    lastOpenListFile = other.lastOpenListFile;
    lastOpenFolder = other.lastOpenFolder;
    workingFolder = other.workingFolder;
    lastAddFilesFolder = other.lastAddFilesFolder;
    lastAddFolder = other.lastAddFolder;
    targetLimit = other.targetLimit;
    urlTimeout = other.urlTimeout;
    preRequestWait = other.preRequestWait;
    jobSubtype = other.jobSubtype;
    jobSubtypeIndex = other.jobSubtypeIndex;
    targetLimitMaximum = other.targetLimitMaximum;
    navSpread = other.navSpread;
    sourceSpread = other.sourceSpread;
    lowMemoryMegabytes = other.lowMemoryMegabytes;
    defaultReportFile = other.defaultReportFile;
    defaultCssFile = other.defaultCssFile;
    defaultFooterFile = other.defaultFooterFile;
    defaultCiStrings = other.defaultCiStrings;
    defaultFollowExtensions = other.defaultFollowExtensions;
    defaultNoFollowExtensions = other.defaultNoFollowExtensions;
    defaultMimeTypes = other.defaultMimeTypes;
}

// The result refers to a field of these options or of currentListOptions, not to a copy: it
// changes with a later setString and must not be kept after its owner goes. ReportFile | FromList
// (0x3) gives the list's report file if that is not empty, else the default.
const StrStoreW& batchwizclass::getString(unsigned which) const
{
    const bool fromList = which & FromList;
    if (which & ReportFile) return fromList ? effective(batchwizclass2::ReportFile, defaultReportFile) : defaultReportFile;
    if (which & ListReportFile) return listText(batchwizclass2::ReportFile);
    if (which & CssFile) return fromList ? effective(batchwizclass2::CssFile, defaultCssFile) : defaultCssFile;
    if (which & ListCssFile) return listText(batchwizclass2::CssFile);
    if (which & ListExcludeStrings) return listText(batchwizclass2::ExcludeStrings);
    if (which & FooterFile)
        return fromList ? effective(batchwizclass2::FooterFile, defaultFooterFile) : defaultFooterFile;
    if (which & LastReportFile) return lastReportFile;
    if (which & CiStrings) return fromList ? effective(batchwizclass2::CiStrings, defaultCiStrings) : defaultCiStrings;
    if (which & ListCiStrings) return listText(batchwizclass2::CiStrings);
    if (which & ListFooterFile) return listText(batchwizclass2::FooterFile);
    if (which & ListExcludeLinkStrings) return listText(batchwizclass2::ExcludeLinkStrings);
    if (which & ListCheckOnlyLinkStrings) return listText(batchwizclass2::CheckOnlyLinkStrings);
    if (which & ListProcessOnlyStrings) return listText(batchwizclass2::ProcessOnlyStrings);
    // Reached when no text bit is set, which includes FromList alone, as it only modifies other
    // bits.
    throw Exception(u"2011092700: retval is NULL");
}

void batchwizclass::setString(const char16_t* text, unsigned which)
{
    const char16_t* value = text ? text : u"";
    // Passes on the original text, not value: batchwizclass2::setString ignores null, so a null
    // text empties the wizard's own fields but leaves a list text as it was.
    auto setList = [&](int number) {
        if (currentListOptions) currentListOptions->setString(number, text);
    };
    if (which & SetDefaultReportFile) defaultReportFile.setString(value);
    if (which & SetListReportFile) setList(batchwizclass2::ReportFile);
    if (which & SetDefaultCssFile) defaultCssFile.setString(value);
    if (which & SetListCssFile) setList(batchwizclass2::CssFile);
    if (which & SetListExcludeStrings) setList(batchwizclass2::ExcludeStrings);
    if (which & SetDefaultFooterFile) defaultFooterFile.setString(value);
    if (which & SetListCiStrings) setList(batchwizclass2::CiStrings);
    if (which & SetDefaultCiStrings) defaultCiStrings.setString(value);
    if (which & SetListFooterFile) setList(batchwizclass2::FooterFile);
    if (which & SetLastReportFile) {
        lastReportFile.setString(value);
        // The bit records whether the file existed at this moment; it is not updated when the file
        // appears or goes later.
        if (fileExists(lastReportFile)) state |= LastReportExists;
        else state &= ~LastReportExists;
    }
}

void batchwizclass::prepareRun(unsigned which)
{
    // Replaces the store of an earlier run, so references into the old one end here.
    if (which & NewReportWork) reportWork = std::make_unique<FileStoreW>();
    if (which & FindJobSubtype) jobSubtypeIndex = findJobSubtypeIndex();
}

int32_t batchwizclass::findJobSubtypeIndex() const
{
    // Without a program object or run-time state there is no configuration to ask; the result is
    // the same -1 as for an unknown name.
    if (!prg || !prg->runState) return -1;
    const int32_t configuration = prg->runState->getConfigHandle();
    const int32_t count = zorpDll.ZorpGetIntegerEZ(configuration, 4005);
    for (int32_t i = 0; i < count; ++i) {
        const char16_t* name = zorpDll.ZorpGetString2W(configuration, 11000, i);
        // Indexes without a name are skipped. The index is only good for the configuration
        // searched, which is why the name is what gets saved.
        if (name && jobSubtype.equalsNoCase(name)) return i;
    }
    return -1;
}

StrStoreW& batchwizclass::getToolName(StrStoreW& out) const
{
    static constexpr const char16_t* Names[] = {u"Validate",   u"Uppercase", u"Lowercase",  u"Remove tags",
                                                u"Convert file", u"Template", u"Link check", u"Spell check",
                                                u"Quote",      u"HTML Tidy", u"HTML Tidy"};
    // Tool numbers start at 1, the array at 0: tool 7 gives Names[6], "Link check". The range test
    // comes first, so 0 or 12 gives "Error" and never reads outside the array. A new tool needs a
    // name here and a new upper bound.
    out.setString(tool >= ToolValidate && tool <= ToolTidy ? Names[tool - 1] : u"Error");
    return out;
}
