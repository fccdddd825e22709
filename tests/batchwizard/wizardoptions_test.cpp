/*
 * Checks the batch wizard's options: their defaults, texts read and written through selector bits,
 * copying, the preparation of a run, and the way to and from the registry. The registry tests
 * store values under one key, call start() to build a new program object that loads them, and read
 * the key again after the load or after SaveSettings(). Stored values therefore matter only to a
 * start() that comes later. The text tests also share currentListOptions, the options of the open
 * list, which may be absent.
 */
#include "batchwizardfixture.h"
#include "tests/app/enginefolders.h"
#include "tests/support/registryvalues.h"

#include "app/enginebinding.h"
#include "app/registrykeys.h"
#include "app/registrysettings.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwizclass.h"
#include "platform/registry/registryvalue.h"

#include <optional>

namespace {

using B = batchwizclass;
constexpr const char16_t* Key = BatchWizardRegistryKey;

// An empty optional is unequal to every number, so a comparison with an expected value fails when
// there is no number to give, and does not pass by chance on a 0.
std::optional<uint32_t> storedDword(const char16_t* name)
{
    return registry::dwordOf(storedValue(Key, name));
}

// A stored empty text and no text are different results here: the first equals u"", the second
// does not. The checks for values saved as empty rely on this.
std::optional<std::u16string> storedText(const char16_t* name)
{
    return registry::stringOf(storedValue(Key, name));
}

class WizardOptions : public BatchWizardFixture {
protected:
    // The options belong to the current program object. start() replaces that object, so a
    // reference taken before it must not be used afterwards; call options() again.
    batchwizclass& options() { return *prg->batchWizardOptions; }

    // A start of the program: a new program object whose settings are loaded.
    bool start()
    {
        // The old program object is destroyed before the new one is made, so nothing it held in
        // memory carries over into the load.
        program.reset();
        makeProgram();
        return LoadSettings();
    }
};

TEST_F(WizardOptions, Defaults)
{
    // Built directly and without a load, so these are the constructor's own values and not ones
    // from the registry.
    const batchwizclass o;
    EXPECT_EQ(o.tool, 1u);
    EXPECT_EQ(o.sortMode, 33u);
    EXPECT_EQ(o.flags40, 0x2fff801fu);
    EXPECT_EQ(o.flags2, 0xfffeu);
    // The -1 for jobSubtypeIndex means that no mode has been found; prepareRun() gives the same
    // value for a name the engine does not list.
    EXPECT_EQ(std::vector<int32_t>({o.reportsPerPage, o.maxHttpRequests, o.targetLimit, o.urlTimeout,
                                    o.preRequestWait, o.jobSubtypeIndex, o.navSpread, o.sourceSpread}),
              std::vector<int32_t>({10, 10, 1000, 60, 0, -1, 3, 150}));
    EXPECT_EQ(o.targetLimitMaximum, 9999u);
    EXPECT_EQ(o.jobSubtype.view(), u"Errors and warnings only");
    EXPECT_EQ(o.recentLists.maxCount, 20);
    EXPECT_EQ(o.state, 0u);
    EXPECT_FALSE(o.reportWork);
    // The named bits add up to the defaults.
    using namespace WizardFlags40;
    // 0x2fff801f has 19 bits set and 19 names are combined here, so with one bit to a name no two
    // can share one. A new default bit has to be added both to the constant and to this list.
    EXPECT_EQ(IncludeErrors | IncludeWarnings | IncludeMessages | OnlyErrorOrWarningResults | MultipleHtmlPageReport |
                  IncludeSummary | AutoOpenHtmlReport | AutoDeselect | AutoAutoSize | IncludeFailedLinks | ActuallyLink |
                  DoubleClickOpensInEditor | AutoSetIncludeSubfolders | ShowToolbar | IncludeWarningLinks |
                  ShowProgress | IncludeCleanDocsInSummary | IncludeGrandTotalReport | LargeToolbarIcons,
              WizardFlags40::Default);
    // Two parts of this default are given as plain numbers. 0xfffe without 0xf800 and 0x20 leaves
    // 0x7de, nine bits for the nine names.
    EXPECT_EQ(WizardFlags2::IncludeBytesColumn | WizardFlags2::AutoDeleteReportFiles | WizardFlags2::CheckMemory |
                  WizardFlags2::IncludeImportantMessages | 0x20 | WizardFlags2::MasterLinkReport |
                  WizardFlags2::IncludeDuplicatePageTitles | WizardFlags2::IncludeDuplicateMetaDescriptions |
                  WizardFlags2::IncludeLineCharColumn | WizardFlags2::IncludeOrderColumn | 0xf800,
              WizardFlags2::Default);
}

// A new instance saved at once.
TEST_F(WizardOptions, NewOptionsSavedAtOnce)
{
    // The options must exist for the save to have anything to write, so a missing object ends the
    // test here.
    ASSERT_TRUE(prg->batchWizardOptions) << "the batch wizard gives the program object its options";
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(storedDword(u"Flags40"), 0x2fff801fu);
    EXPECT_EQ(storedDword(u"Flags2"), 0xfffeu);
    EXPECT_EQ(storedDword(u"Tool"), 1u);
    EXPECT_EQ(storedText(u"JobSubtype"), u"Errors and warnings only");
    // TypeNone is what storedValue() reports for a name that is not in the key. A save alone
    // leaves this one out; it is the load that writes it.
    EXPECT_EQ(storedValue(Key, u"TargetListLimitMaximum").type, registry::TypeNone) << "never saved";
    EXPECT_EQ(storedValue(Key, u"PreRequestWait").type, registry::TypeNone);
    // The working folder is written even when it is empty, so this is a stored empty text and not
    // a missing value.
    EXPECT_EQ(storedText(u"WorkingDirectory"), u"");
}

TEST_F(WizardOptions, ToolNames)
{
    // The values 0 and 12 lie just outside the named tools and give "Error", which fixes both ends
    // of the range. The values 10 and 11 share one name.
    const std::pair<uint32_t, const char16_t*> cases[] = {
        {0, u"Error"},         {1, u"Validate"},  {2, u"Uppercase"},   {3, u"Lowercase"},
        {4, u"Remove tags"},   {5, u"Convert file"}, {6, u"Template"}, {7, u"Link check"},
        {8, u"Spell check"},   {9, u"Quote"},     {10, u"HTML Tidy"},  {11, u"HTML Tidy"},
        {12, u"Error"},
    };
    for (const auto& [tool, name] : cases) {
        batchwizclass o;
        o.tool = tool;
        // The store starts with a text so that a name appended to the old content, or not written
        // at all, would be noticed.
        StrStoreW out(u"old");
        EXPECT_EQ(o.getToolName(out).view(), name) << tool;
    }
}

// The list's texts take precedence where the list gives them.
TEST_F(WizardOptions, GetStringPrecedence)
{
    batchwizclass& o = options();
    o.setString(u"default.html", B::SetDefaultReportFile);
    o.setString(u"default.css", B::SetDefaultCssFile);
    o.setString(u"default-footer.html", B::SetDefaultFooterFile);
    o.setString(u"http://ci/", B::SetDefaultCiStrings);
    // A null text is accepted and reads back as empty, which the "last report file" case below
    // checks.
    o.setString(nullptr, B::SetLastReportFile);

    // listReport is used only when listOptions is true; otherwise the case runs with no list
    // options at all.
    struct Case {
        const char* name;
        bool listOptions;
        const char16_t* listReport;
        unsigned which;
        const char16_t* expected;   // null: raises
    };
    // FromList is a preference: with it, ReportFile gives "list.html" if the list has that text
    // and "default.html" if the list's text is empty or there is no list. The List selectors read
    // the list alone. ListFooterFile gives an empty text although a default footer is set, and
    // ListReportFile raises when there is no list.
    const Case cases[] = {
        {"no list: default", false, nullptr, B::ReportFile | B::FromList, u"default.html"},
        {"no list: list text raises", false, nullptr, B::ListReportFile, nullptr},
        {"no list: CI list text raises", false, nullptr, B::ListCiStrings, nullptr},
        {"empty list text: default", true, u"", B::ReportFile | B::FromList, u"default.html"},
        {"list text given", true, u"list.html", B::ReportFile | B::FromList, u"list.html"},
        {"without FromList: default", true, u"list.html", B::ReportFile, u"default.html"},
        {"the list text itself", true, u"list.html", B::ListReportFile, u"list.html"},
        {"CSS from the list", true, u"", B::CssFile | B::FromList, u"list.css"},
        {"CSS default", true, u"", B::CssFile, u"default.css"},
        {"footer, list empty", true, u"", B::FooterFile | B::FromList, u"default-footer.html"},
        {"CI from the list", true, u"", B::CiStrings | B::FromList, u"http://list-ci/"},
        {"CI default", true, u"", B::CiStrings, u"http://ci/"},
        {"list CI", true, u"", B::ListCiStrings, u"http://list-ci/"},
        {"list CSS", true, u"", B::ListCssFile, u"list.css"},
        {"list footer", true, u"", B::ListFooterFile, u""},
        {"exclude strings", true, u"", B::ListExcludeStrings, u"x*"},
        {"exclude-link strings", true, u"", B::ListExcludeLinkStrings, u"el*"},
        {"check-only-link strings", true, u"", B::ListCheckOnlyLinkStrings, u"co*"},
        {"process-only strings", true, u"", B::ListProcessOnlyStrings, u"po*"},
        {"last report file", true, u"", B::LastReportFile, u""},
        {"first bit decides", true, u"list.html", B::ReportFile | B::FromList | B::CssFile, u"list.html"},
        {"FromList alone raises", true, u"", B::FromList, nullptr},
        {"nothing asked raises", true, u"", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without list options, so the texts of the case before cannot show
        // through and the cases can be reordered.
        currentListOptions.reset();
        if (c.listOptions) {
            // The footer is deliberately not set here: the footer cases need a list whose own
            // footer is empty.
            currentListOptions = std::make_unique<batchwizclass2>();
            currentListOptions->setString(batchwizclass2::ReportFile, c.listReport);
            currentListOptions->setString(batchwizclass2::CssFile, u"list.css");
            currentListOptions->setString(batchwizclass2::CiStrings, u"http://list-ci/");
            currentListOptions->setString(batchwizclass2::ExcludeStrings, u"x*");
            currentListOptions->setString(batchwizclass2::ExcludeLinkStrings, u"el*");
            currentListOptions->setString(batchwizclass2::CheckOnlyLinkStrings, u"co*");
            currentListOptions->setString(batchwizclass2::ProcessOnlyStrings, u"po*");
        }
        if (!c.expected) {
            // The exception is caught by hand because its message is checked too. ADD_FAILURE() is
            // reached only if getString() returns.
            try {
                o.getString(c.which);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(), u"2011092700: retval is NULL");
            }
        } else {
            EXPECT_EQ(o.getString(c.which).view(), c.expected);
        }
    }
}

TEST_F(WizardOptions, SetString)
{
    batchwizclass& o = options();
    // List texts are set only while list options exist.
    o.setString(u"lost.html", B::SetListReportFile);
    EXPECT_FALSE(currentListOptions);

    currentListOptions = std::make_unique<batchwizclass2>();
    // The unchanged mark is set before the call, so its loss afterwards can only come from the
    // call.
    setListUnchanged(list, true);
    // Two selector bits in one call write both places. This differs from getString(), where a
    // single text is returned and the first bit decides.
    o.setString(u"both.html", B::SetDefaultReportFile | B::SetListReportFile);
    EXPECT_EQ(o.defaultReportFile.view(), u"both.html");
    EXPECT_EQ(currentListOptions->getString(batchwizclass2::ReportFile).view(), u"both.html");
    EXPECT_FALSE(isListUnchanged(list)) << "a changed list text changes the list";
    setListUnchanged(list, true);
    o.setString(u"both.html", B::SetListReportFile);
    EXPECT_TRUE(isListUnchanged(list)) << "the same text changes nothing";
    o.setString(u"excl*", B::SetListExcludeStrings);
    o.setString(u"list.css", B::SetListCssFile);
    o.setString(u"list-ci", B::SetListCiStrings);
    o.setString(u"list-footer.html", B::SetListFooterFile);
    o.setString(u"ci", B::SetDefaultCiStrings);
    o.setString(u"footer.html", B::SetDefaultFooterFile);
    o.setString(u"report.css", B::SetDefaultCssFile);
    // The list's texts are read only after all the calls above, so a selector that wrote into the
    // wrong text would show up here too.
    const batchwizclass2& l = *currentListOptions;
    EXPECT_EQ(l.getString(batchwizclass2::ExcludeStrings).view(), u"excl*");
    EXPECT_EQ(l.getString(batchwizclass2::CssFile).view(), u"list.css");
    EXPECT_EQ(l.getString(batchwizclass2::CiStrings).view(), u"list-ci");
    EXPECT_EQ(l.getString(batchwizclass2::FooterFile).view(), u"list-footer.html");
    EXPECT_EQ(o.defaultCiStrings.view(), u"ci");
    EXPECT_EQ(o.defaultFooterFile.view(), u"footer.html");
    EXPECT_EQ(o.defaultCssFile.view(), u"report.css");
    EXPECT_THROW(l.getString(9), Exception);

    // The last report file sets the state bit when the file exists.
    const std::u16string report = file("report.html", "<p>");
    // The bit follows each new name: an existing file sets it, while a missing file or an empty
    // name clears it.
    o.setString(report.c_str(), B::SetLastReportFile);
    EXPECT_EQ(o.state & B::LastReportExists, B::LastReportExists);
    o.setString(file("missing.html").c_str(), B::SetLastReportFile);
    EXPECT_EQ(o.state & B::LastReportExists, 0u);
    // Sets the bit again, since the missing file has just cleared it and the empty name below
    // could otherwise show nothing.
    o.setString(report.c_str(), B::SetLastReportFile);
    o.setString(u"", B::SetLastReportFile);
    EXPECT_EQ(o.state & B::LastReportExists, 0u);
    EXPECT_TRUE(o.lastReportFile.isEmpty());
}

TEST_F(WizardOptions, AssignLeavesTheRunsOwnParts)
{
    // The source's values differ from the defaults, so a field that assign() forgets keeps its
    // default in the copy and is noticed: tool would stay 1 where 7 is expected.
    batchwizclass source;
    source.tool = 7, source.sortMode = 4, source.reportsPerPage = 3, source.flags40 = 0x1, source.flags2 = 0x2;
    source.maxHttpRequests = 2, source.targetLimit = 50, source.urlTimeout = 9, source.preRequestWait = 250;
    source.jobSubtypeIndex = 4, source.targetLimitMaximum = 60, source.navSpread = 5, source.sourceSpread = 80;
    source.jobSubtype.setString(u"Mode");
    source.workingFolder.setString(u"/work");
    source.defaultFollowExtensions.setString(u"html");
    source.currentListFile.setString(u"/lists/a.lst");
    source.lastReportFile.setString(u"/reports/last.html");
    source.state = B::LastReportExists;
    source.recentLists.addStringEx2(u"/lists/a.lst", StringArrayStoreW::WideText, nullptr, 0);
    // Gives the source a report store, without which the null pointer checked in the copy would
    // prove nothing.
    source.prepareRun(B::NewReportWork);

    batchwizclass copy;
    copy.assign(source);
    EXPECT_EQ(std::vector<int64_t>({copy.tool, copy.sortMode, copy.reportsPerPage, copy.flags40, copy.flags2,
                                    copy.maxHttpRequests, copy.targetLimit, copy.urlTimeout, copy.preRequestWait,
                                    copy.jobSubtypeIndex, copy.targetLimitMaximum, copy.navSpread, copy.sourceSpread}),
              std::vector<int64_t>({7, 4, 3, 1, 2, 2, 50, 9, 250, 4, 60, 5, 80}));
    EXPECT_EQ(copy.jobSubtype.view(), u"Mode");
    EXPECT_EQ(copy.workingFolder.view(), u"/work");
    EXPECT_EQ(copy.defaultFollowExtensions.view(), u"html");
    EXPECT_EQ(copy.currentListFile.view(), u"/lists/a.lst");
    // From here on the parts that are not copied: the last report and its state bit, the recent
    // lists and the report store keep the values of a new object.
    EXPECT_TRUE(copy.lastReportFile.isEmpty());
    EXPECT_EQ(copy.state, 0u);
    EXPECT_EQ(copy.recentLists.getCount(), 0u);
    EXPECT_FALSE(copy.reportWork);

    // Assigning an object to itself must leave its values as they are.
    copy.assign(copy);
    EXPECT_EQ(copy.tool, 7u);

    // This pointer is only compared and not dereferenced, because the next prepareRun() replaces
    // the store it points to.
    FileStoreW* first = source.reportWork.get();
    source.prepareRun(B::NewReportWork);
    EXPECT_NE(source.reportWork.get(), first);
    EXPECT_EQ(source.reportWork->getLineCount(), 0u);
}

// The validation mode's index as the engine lists its modes: the first name
// equal without case.
TEST_F(WizardOptions, PrepareRunFindsTheValidationMode)
{
    // The program folder is set before loadDLL(), and the configuration handle is asked for only
    // after the engine has loaded.
    setProgramFolder(builtEngineFolder());
    ASSERT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
    const int32_t configuration = prg->runState->getConfigHandle();
    ASSERT_GE(configuration, 0);
    const int32_t count = zorpDll.ZorpGetIntegerEZ(configuration, 4005);
    // At least two modes are needed, because the name at index 1 is used further down.
    ASSERT_GT(count, 1);
    std::u16string secondName;
    int32_t expected = -1;
    for (int32_t i = 0; i < count; ++i) {
        const char16_t* name = zorpDll.ZorpGetString2W(configuration, 11000, i);
        // The engine's pointer may be null, and a string must not be built from that, so an empty
        // text takes its place.
        const std::u16string text = name ? name : u"";
        // The test on expected keeps the first match; a later name that is equal without case does
        // not replace it.
        if (expected < 0 && StrStoreW(text).equalsNoCase(u"errors and warnings only")) expected = i;
        if (i == 1) secondName = text;
    }
    ASSERT_GE(expected, 0) << "the engine lists the mode";

    batchwizclass& o = options();
    // The first call uses the default mode name, which the options already hold.
    o.prepareRun(B::FindJobSubtype);
    EXPECT_EQ(o.jobSubtypeIndex, expected);
    o.jobSubtype.setString(u"ERRORS AND WARNINGS ONLY");
    o.prepareRun(B::FindJobSubtype);
    EXPECT_EQ(o.jobSubtypeIndex, expected);
    o.jobSubtype.setString(secondName.c_str());
    o.prepareRun(B::FindJobSubtype);
    EXPECT_EQ(o.jobSubtypeIndex, 1);
    // The index is 1 from the step before, so -1 shows that a name without a match resets it and
    // does not leave the old mode selected.
    o.jobSubtype.setString(u"No such mode");
    o.prepareRun(B::FindJobSubtype);
    EXPECT_EQ(o.jobSubtypeIndex, -1);
}

// A first start writes the values marked for write-back with their defaults,
// and leaves the others out.
TEST_F(WizardOptions, FirstStartWritesTheDefaults)
{
    ASSERT_TRUE(start());
    // These values are in the key straight after the load, with no SaveSettings() in between. A
    // changed default has to be changed here as well as in the Defaults test.
    const std::pair<const char16_t*, uint32_t> integers[] = {
        {u"Flags40", 0x2fff801f}, {u"Flags2", 0xfffe},          {u"Tool", 1},
        {u"ReportsPerPage", 10},  {u"TargetListLimit", 1000},    {u"TargetListLimitMaximum", 9999},
        {u"URLDownloadTimeout", 60}, {u"MaxConcurrentHTTPRequests", 10}, {u"PreRequestWait_ms", 0},
        {u"ReportNavSpread", 3},  {u"ReportSourceSpread", 150}, {u"LowMemoryThresholdMB", 64},
    };
    for (const auto& [name, value] : integers) EXPECT_EQ(storedDword(name), value) << toUtf8(name);
    EXPECT_EQ(storedText(u"JobSubtype"), u"Errors and warnings only");
    EXPECT_EQ(storedText(u"DefaultCITargetStrings"), u"");
    EXPECT_EQ(storedText(u"LastOpenDirectory"), u"");
    EXPECT_EQ(storedText(u"FollowLinksDefaultExt2"),
              u"htm,html,shtm,shtml,asa,asp,aspx,cfm,cfml,css,js,jsp,php,php3,php4,wml");
    EXPECT_EQ(storedText(u"FollowLinksDefaultNoFollowExt"),
              u"au,avi,bmp,exe,gif,jpeg,jpg,mid,mp3,pdf,png,scr,ttf,txt,wav,zip");
    EXPECT_EQ(storedText(u"FollowLinksDefaultMIMETypes"),
              u"text/html,text/css,text/javascript,application/javascript,application/x-javascript,"
              u"application/xhtml+xml");
    // These names stay absent after a first start, which is different from the two texts above
    // that are stored as empty.
    for (const char16_t* name : {u"DefaultHTMLResultsFileV140", u"DefaultCSSFileV140", u"DefaultHTMLFooterFileV140",
                                 u"LastReportFile", u"LastOpenListFile", u"WorkingDirectory", u"LastAddFilesDirectory",
                                 u"LastAddDirectory", u"PreRequestWait"})
        EXPECT_EQ(storedValue(Key, name).type, registry::TypeNone) << toUtf8(name);

    // The report and CSS defaults are paths in the user's data folder. They are put together in
    // memory by the load, while their registry values stay absent.
    const std::u16string perUser(prg->folders.perUserDataFolder.view());
    EXPECT_EQ(options().defaultReportFile.view(), perUser + u"/batchreport.html");
    EXPECT_EQ(options().defaultCssFile.view(), perUser + u"/batchreporttemplate.css");
    // Checked first, so that the comparison below cannot pass with two empty folders.
    EXPECT_FALSE(prg->runState->tempFolder.isEmpty());
    EXPECT_EQ(options().workingFolder.view(), prg->runState->tempFolder.view());
}

TEST_F(WizardOptions, OldWaitInSecondsIsTakenOverOnce)
{
    // The old value counts seconds and the new one milliseconds, so 2 becomes 2 * 1000 = 2000.
    storeValue(Key, u"PreRequestWait", registry::makeDword(2));
    ASSERT_TRUE(start());
    EXPECT_EQ(options().preRequestWait, 2000);
    EXPECT_EQ(storedDword(u"PreRequestWait_ms"), 2000u) << "written at once";
    EXPECT_EQ(storedDword(u"PreRequestWait"), 2u) << "the old value stays";

    // If the old value were read again, 5 would give 5000. The load finds PreRequestWait_ms
    // already stored and keeps its 2000.
    storeValue(Key, u"PreRequestWait", registry::makeDword(5));
    ASSERT_TRUE(start());
    EXPECT_EQ(options().preRequestWait, 2000) << "no later load reads it";
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(storedDword(u"PreRequestWait"), 5u) << "never written";
}

TEST_F(WizardOptions, LoadedValues)
{
    // field picks the member to compare, and int64_t is wide enough for both the signed and the
    // unsigned ones.
    struct Case {
        const char16_t* name;
        registry::Value stored;
        std::function<int64_t(const batchwizclass&)> field;
        int64_t loaded;
    };
    // The two counts have a lower bound of 1, so 0 becomes 1. The -3 is stored as 0xfffffffd and
    // must be read as negative; taken as unsigned it would be a huge count. A number stored as
    // text is accepted, and flag bits above the lowest 16 survive the load.
    const Case cases[] = {
        {u"ReportsPerPage", registry::makeDword(0), [](const B& o) { return o.reportsPerPage; }, 1},
        {u"ReportsPerPage", registry::makeDword(25), [](const B& o) { return o.reportsPerPage; }, 25},
        {u"MaxConcurrentHTTPRequests", registry::makeDword(static_cast<uint32_t>(-3)),
         [](const B& o) { return o.maxHttpRequests; }, 1},
        {u"TargetListLimit", registry::makeString(u"25"), [](const B& o) { return o.targetLimit; }, 25},
        {u"Tool", registry::makeDword(8), [](const B& o) { return o.tool; }, 8},
        {u"Flags2", registry::makeDword(0x20003), [](const B& o) { return o.flags2; }, 0x20003},
    };
    // The key is not cleared between the cases, so values from earlier ones are still loaded. Each
    // case looks only at the field it has just stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.name));
        storeValue(Key, c.name, c.stored);
        ASSERT_TRUE(start());
        EXPECT_EQ(c.field(options()), c.loaded);
    }
}

// The working folder equal to the temporary folder is saved empty and comes
// back as the temporary folder of the next run; another folder loses its
// trailing "/" and is saved as it is.
TEST_F(WizardOptions, WorkingFolderRoundTrip)
{
    ASSERT_TRUE(start());
    options().workingFolder = prg->runState->tempFolder;
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(storedText(u"WorkingDirectory"), u"");
    // The comparison uses the temporary folder of the new program object, because the empty value
    // stands for whichever folder the current run has.
    ASSERT_TRUE(start());
    EXPECT_EQ(options().workingFolder.view(), prg->runState->tempFolder.view());

    // With case: a folder that differs only by case is another folder.
    StrStoreW upper(prg->runState->tempFolder);
    // The temporary folder's path needs at least one lower-case letter for this step; otherwise
    // the text would be the same and would be saved empty.
    upper.toUpperCase();
    options().workingFolder = upper;
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(storedText(u"WorkingDirectory"), std::u16string(upper.view()));

    // The "/" is already removed by the load, so the options hold "/srv/work" before anything is
    // saved.
    storeValue(Key, u"WorkingDirectory", registry::makeString(u"/srv/work/"));
    ASSERT_TRUE(start());
    EXPECT_EQ(options().workingFolder.view(), u"/srv/work");
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(storedText(u"WorkingDirectory"), u"/srv/work");
}

TEST_F(WizardOptions, SavedListFileAndLastReport)
{
    // The file is really created, since the load sets the state bit only for a report that exists.
    const std::u16string report = file("last.html", "<p>");
    storeValue(Key, u"LastReportFile", registry::makeString(report));
    storeValue(Key, u"LastOpenListFile", registry::makeString(u"/lists/read.lst"));
    ASSERT_TRUE(start());
    EXPECT_EQ(options().state & B::LastReportExists, B::LastReportExists);
    EXPECT_EQ(options().lastOpenListFile.view(), u"/lists/read.lst");

    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(storedText(u"LastOpenListFile"), u"/lists/read.lst") << "no list open: the one read";
    // currentListFile takes precedence over lastOpenListFile once it is set; until then a save
    // repeats the name that was read.
    options().currentListFile.setString(u"/lists/open.lst");
    // Changes the limit in memory only. The save below leaves it out, so the key keeps the 9999
    // that the load wrote.
    options().targetLimitMaximum = 5000;
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(storedText(u"LastOpenListFile"), u"/lists/open.lst") << "the list open in the window";
    EXPECT_EQ(storedDword(u"TargetListLimitMaximum"), 9999u) << "written only by the load";

    // The load looks at the disk again, so after the file has been deleted the bit is gone even
    // though an earlier run had set it.
    std::filesystem::remove(toUtf8(report));
    ASSERT_TRUE(start());
    EXPECT_EQ(options().state & B::LastReportExists, 0u);
}

// Without the batch wizard (the program object has no options) the key is
// left alone.
TEST_F(WizardOptions, ProgramWithoutOptionsLeavesTheKeyAlone)
{
    program.reset();
    auto maker = makeBatchWizardOptions;
    // The maker is a shared function pointer that has to be null while makeProgram() runs. It is
    // put back before the first check, so a failing assertion cannot leave it null for the tests
    // that follow.
    makeBatchWizardOptions = nullptr;
    makeProgram();
    makeBatchWizardOptions = maker;
    EXPECT_FALSE(prg->batchWizardOptions);
    // Loading and saving must both still report success when there are no options to fill or
    // write.
    ASSERT_TRUE(LoadSettings());
    ASSERT_TRUE(SaveSettings());
    // One name is enough to show that the key was left alone: with options present, both the load
    // and the save write Flags40.
    EXPECT_EQ(storedValue(Key, u"Flags40").type, registry::TypeNone);
}

} // namespace
