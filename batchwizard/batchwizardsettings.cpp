// The batch wizard options in "Editor\BatchWizard": read with the program's
// settings at start-up and written when they are saved. The batch wizard
// gives the program object its options and the settings their key here.
#include "app/prgclass.h"
#include "app/registrykeys.h"
#include "app/settingstable.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwizclass.h"
#include "foundation/jkregistryexw.h"
#include "foundation/pathjoin.h"

#include <array>

namespace settings {
// The row table reaches the options through this specialization. It dereferences the pointer
// unchecked, so loadOptions and saveOptions both return early while batchWizardOptions is null,
// before they use the table.
template <>
inline batchwizclass& ownerOf<batchwizclass>(prgclass& program)
{
    return *program.batchWizardOptions;
}
} // namespace settings

namespace {

using settings::row;
using W = settings::WriteBack;
using B = batchwizclass;
constexpr const char16_t* Key = BatchWizardRegistryKey;
// Last argument of row for three values. saveOptions writes two of them itself after saveKey,
// LastOpenListFile and WorkingDirectory; TargetListLimitMaximum it leaves alone.
constexpr bool NotSaved = false;

// "LastOpenListFile" and "WorkingDirectory" are written by rules of their own.
constexpr auto rows = std::to_array<settings::Value>({
    row<&B::flags40>(Key, u"Flags40"),
    row<&B::flags2>(Key, u"Flags2"),
    row<&B::tool>(Key, u"Tool"),
    row<&B::jobSubtype>(Key, u"JobSubtype"),
    row<&B::defaultCiStrings>(Key, u"DefaultCITargetStrings"),
    row<&B::defaultReportFile>(Key, u"DefaultHTMLResultsFileV140", W::No),
    row<&B::defaultCssFile>(Key, u"DefaultCSSFileV140", W::No),
    row<&B::defaultFooterFile>(Key, u"DefaultHTMLFooterFileV140", W::No),
    row<&B::lastReportFile>(Key, u"LastReportFile", W::No),
    row<&B::lastOpenListFile>(Key, u"LastOpenListFile", W::No, settings::NoMinimum, NotSaved),
    row<&B::lastOpenFolder>(Key, u"LastOpenDirectory"),
    row<&B::workingFolder>(Key, u"WorkingDirectory", W::No, settings::NoMinimum, NotSaved),
    row<&B::lastAddFilesFolder>(Key, u"LastAddFilesDirectory", W::No),
    row<&B::lastAddFolder>(Key, u"LastAddDirectory", W::No),
    row<&B::defaultFollowExtensions>(Key, u"FollowLinksDefaultExt2"),
    row<&B::defaultNoFollowExtensions>(Key, u"FollowLinksDefaultNoFollowExt"),
    row<&B::defaultMimeTypes>(Key, u"FollowLinksDefaultMIMETypes"),
    row<&B::reportsPerPage>(Key, u"ReportsPerPage", W::Yes, 1),
    row<&B::targetLimit>(Key, u"TargetListLimit"),
    row<&B::targetLimitMaximum>(Key, u"TargetListLimitMaximum", W::Yes, settings::NoMinimum, NotSaved),
    row<&B::urlTimeout>(Key, u"URLDownloadTimeout"),
    row<&B::maxHttpRequests>(Key, u"MaxConcurrentHTTPRequests", W::Yes, 1),
    row<&B::preRequestWait>(Key, u"PreRequestWait_ms"),
    row<&B::navSpread>(Key, u"ReportNavSpread"),
    row<&B::sourceSpread>(Key, u"ReportSourceSpread"),
    row<&B::lowMemoryMegabytes>(Key, u"LowMemoryThresholdMB"),
});

// The run-time state's temporary folder.
const StrStoreW* tempFolder(prgclass& program)
{
    // Null while there is no run-time state; both callers then go on without a temporary folder.
    return program.runState ? &program.runState->tempFolder : nullptr;
}

void removeTrailingSeparator(StrStoreW& folder)
{
    // The length test keeps the root folder: "/" has length 1 and stays, where removing its only
    // character would leave an empty path.
    if (folder.length > 1) folder.removeTrailingChar(kPathSep);
}

// The older wait in seconds, taken over once: only while the value in
// milliseconds does not exist yet, which the load then writes.
bool takeOverOldWait(JkRegistryExW& registry, batchwizclass& options)
{
    registry.closeKey();
    const bool ok = registry.openKey(Key, true);
    // The value in milliseconds wins whenever it exists, so a leftover old value cannot replace a
    // newer setting. An old value of 2 becomes 2000.
    if (ok && registry.valueExists(u"PreRequestWait") && !registry.valueExists(u"PreRequestWait_ms")) {
        int32_t seconds = 0;
        if (registry.readInteger(u"PreRequestWait", seconds)) options.preRequestWait = seconds * 1000;
    }
    registry.closeKey();
    // Reports only whether the key could be opened; a missing old value is the normal case and no
    // failure.
    return ok;
}

bool loadOptions(JkRegistryExW& registry, prgclass& program)
{
    // Without options there is nothing to load, which counts as success.
    if (!program.batchWizardOptions) return true;
    batchwizclass& options = *program.batchWizardOptions;
    const StrStoreW& dataFolder = program.folders.perUserDataFolder;
    // ReportFile without FromList looks at the wizard's own default, whatever list is open. The
    // file defaults are filled in before loadKey, so that they are in place when the table is
    // read.
    if (options.getString(B::ReportFile).isEmpty())
        options.setString(joinPath(dataFolder.view(), u"batchreport.html").getText(), B::SetDefaultReportFile);
    if (options.getString(B::CssFile).isEmpty())
        options.setString(joinPath(dataFolder.view(), u"batchreporttemplate.css").getText(), B::SetDefaultCssFile);

    // Must come before loadKey: the converted wait has to be in the options when the table finds
    // no value in milliseconds.
    bool ok = takeOverOldWait(registry, options);
    // The load stands left of && so that it runs even when the step before it failed; saveOptions
    // orders its calls the same way.
    ok = settings::loadKey(registry, program, Key, rows) && ok;

    // An empty folder stands for the temporary folder, the counterpart of what saveOptions writes.
    if (options.workingFolder.isEmpty())
        if (const StrStoreW* temp = tempFolder(program)) options.workingFolder = *temp;
    removeTrailingSeparator(options.workingFolder);

    // setString writes into lastReportFile itself, so the text is passed from a copy. The call is
    // needed although the text stays the same: it sets or clears LastReportExists, which filling
    // the field from the table does not do.
    const StrStoreW lastReport(options.lastReportFile);
    options.setString(lastReport.getText(), B::SetLastReportFile);
    return ok;
}

bool saveOptions(JkRegistryExW& registry, prgclass& program)
{
    if (!program.batchWizardOptions) return true;
    const batchwizclass& options = *program.batchWizardOptions;
    bool ok = settings::saveKey(registry, program, Key, rows);

    ok = registry.openKey(Key, true) && ok;
    // The list open now is remembered; with none open, the one remembered before is written again.
    const StrStoreW& listFile = options.currentListFile.isEmpty() ? options.lastOpenListFile : options.currentListFile;
    ok = registry.writeString(u"LastOpenListFile", listFile) && ok;
    StrStoreW temp;
    if (const StrStoreW* folder = tempFolder(program)) {
        temp = *folder;
        // The working folder lost its trailing separator at load, so the temporary folder must
        // lose its own before the two are compared.
        removeTrailingSeparator(temp);
    }
    // A working folder equal to the temporary folder is stored as empty, so the next start takes
    // the temporary folder of that time. With the temporary folder "/tmp/a/" and the working
    // folder "/tmp/a", an empty text is written.
    const bool isTemp = !temp.isEmpty() && options.workingFolder == temp;
    ok = registry.writeString(u"WorkingDirectory", isTemp ? StrStoreW() : options.workingFolder) && ok;
    registry.closeKey();
    return ok;
}

// The program object makes its options, and the settings read and write
// them, through this folder.
const bool batchWizardHooks = [] {
    // The initializer of batchWizardHooks exists for these two assignments; the constant's value
    // is not used.
    makeBatchWizardOptions = [] { return std::make_shared<batchwizclass>(); };
    settings::batchWizardKey = {&loadOptions, &saveOptions};
    return true;
}();

} // namespace
