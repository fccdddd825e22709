#pragma once
// batchwizclass: the batch wizard options: the tool of a run, the validation
// mode, the limits of a run, the report files, the default follow-link
// settings of targets, two words of switches and a few remembered folders and
// files. One instance belongs to the program object (prg->batchWizardOptions),
// read and written with the program's settings in "Editor\BatchWizard"
// (batchwizardsettings.cpp); the options dialog edits a copy and assigns it
// back.
//
// The report, style sheet and footer files and the case-insensitive strings
// can also be given by the open target list (batchwizclass2); the list's text
// takes precedence where it is not empty.

#include "foundation/filestorew.h"
#include "foundation/stringarraystorew.h"
#include "foundation/strstorew.h"

#include <atomic>
#include <cstdint>
#include <memory>

// Bits of Flags40 (the options dialog's check boxes unless noted).
namespace WizardFlags40 {
constexpr uint32_t IncludeErrors = 0x1;              // source lines for errors
constexpr uint32_t IncludeWarnings = 0x2;            // source lines for warnings
constexpr uint32_t IncludeMessages = 0x4;            // source lines for messages
constexpr uint32_t OnlyErrorOrWarningResults = 0x8;  // message reports only for documents with either
constexpr uint32_t MultipleHtmlPageReport = 0x10;
constexpr uint32_t EnableLinkChecking = 0x20;        // when validating
constexpr uint32_t IncludeNotCheckedLinks = 0x40;
constexpr uint32_t IncludePassedLinks = 0x80;
constexpr uint32_t AlwaysGenerateLinkReport = 0x100;
constexpr uint32_t Verbose = 0x200;                  // verbose progress messages
constexpr uint32_t AutoFollowLinks = 0x400;          // follow links on added targets
constexpr uint32_t IncludeSummary = 0x8000;
constexpr uint32_t AutoOpenHtmlReport = 0x10000;
constexpr uint32_t AutoDeselect = 0x20000;           // after validating, clean targets to process "No"
constexpr uint32_t AutoAutoSize = 0x40000;           // size the columns when a list is loaded
constexpr uint32_t IncludeFailedLinks = 0x80000;
constexpr uint32_t ActuallyLink = 0x100000;          // report links are hyperlinks
constexpr uint32_t DoubleClickOpensInEditor = 0x200000;   // else the properties
constexpr uint32_t AutoSetIncludeSubfolders = 0x400000;   // on added folder targets
constexpr uint32_t ShowToolbar = 0x800000;           // the window's toolbar
constexpr uint32_t IncludeWarningLinks = 0x1000000;
constexpr uint32_t ShowProgress = 0x2000000;         // hidden in the dialog
constexpr uint32_t IncludeCleanDocsInSummary = 0x4000000;
constexpr uint32_t IncludeGrandTotalReport = 0x8000000;
constexpr uint32_t ProgressWordWrap = 0x10000000;    // the window's progress view
constexpr uint32_t LargeToolbarIcons = 0x20000000;   // the window's toolbar
constexpr uint32_t Default = 0x2fff801f;
} // namespace WizardFlags40

// Bits of Flags2.
namespace WizardFlags2 {
constexpr uint32_t RedirectedLinkIsError = 0x1;      // in the progress view
constexpr uint32_t IncludeBytesColumn = 0x2;         // of the link report
constexpr uint32_t AutoDeleteReportFiles = 0x4;      // before a new report
constexpr uint32_t CheckMemory = 0x8;                // stop when memory runs low
constexpr uint32_t IncludeImportantMessages = 0x10;
constexpr uint32_t MasterLinkReport = 0x40;
constexpr uint32_t IncludeDuplicatePageTitles = 0x80;
constexpr uint32_t IncludeDuplicateMetaDescriptions = 0x100;
constexpr uint32_t IncludeLineCharColumn = 0x200;    // of the link report
constexpr uint32_t IncludeOrderColumn = 0x400;       // of the link report
constexpr uint32_t IncludeContentTypeColumn = 0x10000;   // of the link report
constexpr uint32_t AppendMessageIds = 0x20000;       // to message texts
constexpr uint32_t Default = 0xfffe;
} // namespace WizardFlags2

class batchwizclass {
public:
    // Tools (the stored numbers).
    static constexpr uint32_t ToolValidate = 1;
    static constexpr uint32_t ToolUppercase = 2;
    static constexpr uint32_t ToolLowercase = 3;
    static constexpr uint32_t ToolRemoveTags = 4;
    static constexpr uint32_t ToolConvertFile = 5;
    static constexpr uint32_t ToolTemplate = 6;
    static constexpr uint32_t ToolLinkCheck = 7;
    static constexpr uint32_t ToolSpellCheck = 8;
    static constexpr uint32_t ToolQuote = 9;
    static constexpr uint32_t ToolTidyWithDialog = 10;
    static constexpr uint32_t ToolTidy = 11;

    // Bit of state.
    static constexpr uint32_t LastReportExists = 0x1;

    // Texts of getString, tested in this order; the first set decides.
    static constexpr unsigned ReportFile = 0x1;          // with FromList: the list's when given
    static constexpr unsigned FromList = 0x2;
    static constexpr unsigned ListReportFile = 0x4;
    static constexpr unsigned CssFile = 0x8;             // with FromList: the list's when given
    static constexpr unsigned ListCssFile = 0x10;
    static constexpr unsigned ListExcludeStrings = 0x20;
    static constexpr unsigned FooterFile = 0x40;         // with FromList: the list's when given
    static constexpr unsigned LastReportFile = 0x80;
    static constexpr unsigned CiStrings = 0x100;         // with FromList: the list's when given
    static constexpr unsigned ListCiStrings = 0x200;
    static constexpr unsigned ListFooterFile = 0x400;
    static constexpr unsigned ListExcludeLinkStrings = 0x800;
    static constexpr unsigned ListCheckOnlyLinkStrings = 0x1000;
    static constexpr unsigned ListProcessOnlyStrings = 0x2000;

    // Texts of setString; every one given is set.
    static constexpr unsigned SetDefaultReportFile = 0x1;
    static constexpr unsigned SetListReportFile = 0x2;
    static constexpr unsigned SetDefaultCssFile = 0x4;
    static constexpr unsigned SetListCssFile = 0x8;
    static constexpr unsigned SetListExcludeStrings = 0x20;
    static constexpr unsigned SetDefaultFooterFile = 0x40;
    static constexpr unsigned SetLastReportFile = 0x80;   // and the state bit
    static constexpr unsigned SetListCiStrings = 0x100;
    static constexpr unsigned SetDefaultCiStrings = 0x200;
    static constexpr unsigned SetListFooterFile = 0x400;

    // Parts of prepareRun.
    static constexpr unsigned NewReportWork = 0x1;
    static constexpr unsigned FindJobSubtype = 0x2;

    static constexpr int MaxRecentLists = 20;

    batchwizclass();
    ~batchwizclass();
    batchwizclass(const batchwizclass&) = delete;
    batchwizclass& operator=(const batchwizclass&) = delete;

    // Every field but the report work store, the recent lists, the last
    // report file and the state bit that belongs to it.
    void assign(const batchwizclass& other);
    // Raises an Exception "2011092700: retval is NULL" for a list text while
    // no list options exist, and for a which without a known bit.
    const StrStoreW& getString(unsigned which) const;
    // A null text counts as empty; list texts are set only while list options exist.
    void setString(const char16_t* text, unsigned which);
    // NewReportWork: an empty report work store. FindJobSubtype: the index of
    // the first validation mode of the engine's configuration whose name equals
    // the job subtype without case, else -1.
    void prepareRun(unsigned which);
    // That index, leaving the options alone (a run reads it from its own thread).
    int32_t findJobSubtypeIndex() const;
    // Flags40 read or changed while a run's threads read it (Verbose is read
    // at each progress line).
    uint32_t currentFlags40() const
    {
        return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(flags40)).load(std::memory_order_relaxed);
    }
    void setCurrentFlags40(uint32_t value)
    {
        std::atomic_ref<uint32_t>(flags40).store(value, std::memory_order_relaxed);
    }
    // "Validate", ...; "Error" for an unknown tool.
    StrStoreW& getToolName(StrStoreW& out) const;

    uint32_t tool = ToolValidate;
    uint32_t sortMode = 33;              // of the target list view; not saved
    int32_t reportsPerPage = 10;         // at least 1
    uint32_t flags40 = WizardFlags40::Default;
    uint32_t flags2 = WizardFlags2::Default;
    uint32_t state = 0;
    int32_t maxHttpRequests = 10;        // at least 1
    StrStoreW currentListFile;           // the list open in the window
    StrStoreW lastOpenListFile;
    StrStoreW lastOpenFolder;
    StrStoreW workingFolder;             // never ends with "/"
    StrStoreW lastAddFilesFolder;
    StrStoreW lastAddFolder;
    std::unique_ptr<FileStoreW> reportWork;   // scratch lines of the report writer
    StringArrayStoreW recentLists;       // at most MaxRecentLists
    int32_t targetLimit = 1000;
    int32_t urlTimeout = 60;             // seconds
    int32_t preRequestWait = 0;          // milliseconds
    StrStoreW jobSubtype = StrStoreW(u"Errors and warnings only");
    int32_t jobSubtypeIndex = -1;
    uint32_t targetLimitMaximum = 9999;
    int32_t navSpread = 3;
    int32_t sourceSpread = 150;
    // A run's memory check finds memory low below this much available memory.
    int32_t lowMemoryMegabytes = 64;
    StrStoreW defaultReportFile;
    StrStoreW defaultCssFile;
    StrStoreW defaultFooterFile;
    StrStoreW lastReportFile;
    StrStoreW defaultCiStrings;
    StrStoreW defaultFollowExtensions =
        StrStoreW(u"htm,html,shtm,shtml,asa,asp,aspx,cfm,cfml,css,js,jsp,php,php3,php4,wml");
    StrStoreW defaultNoFollowExtensions =
        StrStoreW(u"au,avi,bmp,exe,gif,jpeg,jpg,mid,mp3,pdf,png,scr,ttf,txt,wav,zip");
    StrStoreW defaultMimeTypes = StrStoreW(
        u"text/html,text/css,text/javascript,application/javascript,application/x-javascript,application/xhtml+xml");
};
