/*
 * Builds the program object against fresh registry hives and checks what construction leaves
 * behind: defaults, data folders, a private temporary folder, merged file filters, and a start
 * that fails. Tests prepare the registry or the environment first and call makeProgram()
 * afterwards, because construction already reads them. Message boxes go to the fixture's recorder,
 * whose onShow hook lets a test look at the half-built program through the global prg. Later tests
 * drive a finished object: its command queue, the status text with a recording main window, and
 * the search for one engine mode by name.
 */
#include "enginefolders.h"
#include "programfixture.h"
#include "recordingmainwindow.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgconfigclass.h"
#include "app/registrykeys.h"
#include "app/statustext.h"
#include "app/toolsclass.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"
#include "foundation/jkregistryexw.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace {

// Returns a copy, so the result stays valid when the store changes or dies and compares directly
// with u"" literals.
std::u16string text(const StrStoreW& s)
{
    return std::u16string(s.view());
}

std::vector<std::u16string> entries(const StringArrayStoreW& list)
{
    std::vector<std::u16string> out;
    for (unsigned i = 0; i < list.getCount(); ++i) out.emplace_back(list.getPointer(i)->view());
    return out;
}

// ASSERT macros only leave the function they stand in, and that function must return void. A
// failed write therefore marks the test as failed, but the caller carries on after this helper.
void writeRootValue(const char16_t* name, const char16_t* value)
{
    JkRegistryExW reg(0);
    ASSERT_TRUE(reg.openKey(ProgramRegistryKey, true));
    ASSERT_TRUE(reg.writeString(name, value));
}

// Entries are appended one by one, so the order in the registry is the order of the vector. An
// empty vector is allowed and stands for a first start without user filters.
void storeFilters(const std::vector<std::u16string>& filters)
{
    JkRegistryExW reg(0);
    StringArrayStoreW list;
    for (const std::u16string& f : filters)
        list.addStringEx2(f.c_str(), StringArrayStoreW::WideText, nullptr, StringArrayStoreW::Append);
    // Stored without "NumberOfStrings": every "String" value is read all the same.
    ASSERT_TRUE(list.saveToRegistry(&reg, registry::Root::CurrentUser, FileFiltersRegistryKey,
                                    static_cast<int>(list.getCount()), 0));
}

// The built-in filters as the merged list holds them, "All Files (*.*)" first.
const std::vector<std::u16string> builtIns = {
    u"All Files (*.*)",
    u"C/C++ Files (*.c;*.cpp;*.h;*.hpp)",
    u"CSS Files (*.css)",
    u"Graphic Files (*.bmp;*.gif;*.jpg;*.jpeg;*.png)",
    u"HTML Files (*.htm;*.html;*.xht;*.?html;*.shtm;*.tpl)",
    u"JavaScript Files (*.js)",
    u"Pascal/Delphi Files (*.pas)",
    u"Perl Files (*.perl;*.pl;*.pls,*.plx;*.pm;*.cgi)",
    u"PHP/ASP/JSP/CFM Files (*.php;*.php?;*.asa;*.asp;*.?spx;*.jsp;*.cfm;*.cfml)",
    u"RealText Files (*.rt)",
    u"SMIL Files (*.smi;*.smil)",
    u"Text Files (*.txt)",
    u"VBScript Files (*.vb;*.vbs;*.bas)",
    u"Web Files (*.css;*.htm;*.html;*.php;*.php?;*.asp;*.xht;*.?html;*.shtm;*.asa;*.?spx;*.js;*.jsp;*.cfm;*.cfml;"
    u"*.dwt;*.smi;*.smil;*.tpl;*.wml;*.htaccess)",
    u"WML Files (*.wml)",
    u"XML Files (*.xml,*.xsd)",
};
// Counted from one: the entry is builtIns[13], the fourteenth of 16.
constexpr int builtInWebFiles = 14;

}  // namespace

using ProgramObjects = ProgramFixture;

// Follows prg through a whole life of the object: null before, the object's address while it
// lives, null again after destruction.
TEST_F(ProgramObjects, DefaultsAndFlags)
{
    EXPECT_EQ(prg, nullptr);
    prgclass& p = makeProgram();
    EXPECT_EQ(prg, &p);
    EXPECT_TRUE(boxes.shown.empty());

    const volatileclass& state = *p.runState;
    // Compares the whole flag word, not one bit, so a StartFailed or any other flag set during
    // construction would show here.
    EXPECT_EQ(state.stateFlags, volatileclass::MainWindowBuilding);
    EXPECT_EQ(state.configHandle, -1);
    EXPECT_EQ(state.commandQueue.getCount(), 0u);
    EXPECT_EQ(state.startupFinished, 0);
    EXPECT_EQ(text(state.optionsFileName), u"zorpoptions.ini");
    EXPECT_EQ(text(state.browserPreviewBaseName), text(state.tempFolder) + u"/~zorp_WBSource");
    EXPECT_EQ(state.messageWindowCaption, nullptr);

    const interfaceclass& ui = *p.interfaceSettings;
    // The offscreen screen's work area is 800 x 800: not wider than 1023, so
    // left 10 and width 780; higher than 767, so top 20 and the height the
    // work area's less twice the top.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 800));
    // Worked out for 800 x 800: a left edge of 10 and a width of 780 leave 10 on the right as
    // well, and the height is 800 - 2 * 20 = 760.
    EXPECT_EQ(ui.mainFormLeft, 10);
    EXPECT_EQ(ui.mainFormWidth, 780);
    EXPECT_EQ(ui.mainFormTop, 20);
    EXPECT_EQ(ui.mainFormHeight, 760);
    EXPECT_EQ(ui.flags40, 0x2dc2018fu);
    EXPECT_EQ(ui.flags5, 0x7fffff00u);
    EXPECT_EQ(ui.tipFlags, 0x3fffffffu);
    EXPECT_EQ(ui.recentFiles.maxCount, 15);
    // This limit is what FileFilterMerge runs into: the 16 built-in filters leave room for four
    // user entries.
    EXPECT_EQ(ui.fileFilters.maxCount, 20);
    EXPECT_EQ(text(ui.selectedFolder), fromUtf8(QDir::homePath().toStdString()));
    EXPECT_EQ(text(ui.selectedFolder2), text(ui.selectedFolder));

    const prgconfigclass& options = *p.editorOptions;
    EXPECT_EQ(options.saveFileFormat, prgconfigclass::SaveLf);
    EXPECT_EQ(options.optionFlags, 0x3ff003fdu);
    EXPECT_EQ(text(options.defaultExtension), u"html");
    EXPECT_EQ(options.focusLineBgColor, 0x008000u);
    EXPECT_EQ(p.toolSettings->toolFlags, 0x3fff0001u);
    EXPECT_EQ(p.toolSettings->defaultDragAndDropTool, 1);

    // The program folder is expected beside the running executable, here the test binary itself,
    // whatever the current directory is.
    const std::string exeFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(text(p.folders.programFolder), fromUtf8(exeFolder));
    EXPECT_EQ(p.folders.perUserFolderAvailable, 1);
    // Follows XDG_DATA_HOME, which the fixture's constructor sets before a program object can
    // exist.
    EXPECT_EQ(text(p.folders.appDataFolder), fromUtf8(dataHome));
    EXPECT_EQ(text(p.folders.perUserDataFolder), fromUtf8(dataHome + "/Morvane/Zorp/14.0"));
    ASSERT_NE(p.folders.registry, nullptr);

    // Destroyed here rather than by the fixture, so that the cleared pointer can still be checked.
    program.reset();
    EXPECT_EQ(prg, nullptr);
}

// Works on two free-standing option objects, without a program object. It samples a format, a
// number, two texts and a font, then changes the source to see that the copy keeps its own text.
TEST_F(ProgramObjects, EditorOptionsAssignCopiesEveryField)
{
    prgconfigclass edited;
    edited.saveFileFormat = prgconfigclass::SaveCrLf;
    edited.tabWidth = 8;
    edited.defaultExtension.setString(u"xhtml");
    edited.editorFont.setFamily(QStringLiteral("Courier"));
    edited.editorFont.setPointSize(13);
    edited.noExtensionFileTypeId.setString(u"7");
    prgconfigclass kept;
    kept.assign(edited);
    EXPECT_EQ(kept.saveFileFormat, prgconfigclass::SaveCrLf);
    EXPECT_EQ(kept.tabWidth, 8);
    EXPECT_EQ(text(kept.defaultExtension), u"xhtml");
    EXPECT_EQ(kept.editorFont, edited.editorFont);
    EXPECT_EQ(text(kept.noExtensionFileTypeId), u"7");
    edited.defaultExtension.setString(u"txt");
    EXPECT_EQ(text(kept.defaultExtension), u"xhtml") << "a copy, not a shared text";
}

// Only the word "none", in any case, switches the folder off. The comparison is exact otherwise:
// "nonE " with its trailing blank and the shorter "no" both leave it on. A path such as
// "/srv/zorp" also leaves it on but does not move it, as the expected folder still lies below
// dataHome.
TEST_F(ProgramObjects, AppDataFolderNoneSwitchesThePerUserFolderOff)
{
    struct Case {
        // No value means that nothing is written to the registry, which is a different case from a
        // stored empty string.
        std::optional<std::u16string> value;
        bool perUser;
    };
    const Case cases[] = {
        {u"none", false}, {u"NONE", false}, {u"None", false},
        {u"nonE ", true}, {u"no", true},     {u"/srv/zorp", true}, {u"", true}, {std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? toUtf8(*c.value) : "<missing>");
        // Each case gets its own hive, otherwise the value of the case before would still be there
        // when the missing value is tested.
        FreshConfigHome hive;
        if (c.value) writeRootValue(u"AppDataFolder", c.value->c_str());
        prgclass& p = makeProgram();
        EXPECT_EQ(p.folders.perUserFolderAvailable, c.perUser ? 1 : 0);

        // Needs the live program object, and has to run before the documentation and template
        // folders are compared.
        InitDataFolders();
        const volatileclass& state = *p.runState;
        const std::u16string programFolder = text(p.folders.programFolder);
        EXPECT_EQ(text(state.documentationFolder), programFolder + u"/Documentation");
        EXPECT_EQ(text(state.programTemplatesFolder), programFolder + u"/NewTemplates");
        if (c.perUser) {
            const std::u16string perUser = fromUtf8(dataHome + "/Morvane/Zorp/14.0");
            EXPECT_EQ(text(p.folders.perUserDataFolder), perUser);
            EXPECT_EQ(text(state.userTemplatesFolder), perUser + u"/NewTemplates");
        } else {
            EXPECT_EQ(text(p.folders.perUserDataFolder), programFolder) << "the program folder serves instead";
            EXPECT_EQ(text(state.userTemplatesFolder), u"") << "no user templates folder, not \"/NewTemplates\"";
        }
        // The hive ends with this loop pass. Without the reset the program object would outlive
        // the registry it was made with.
        program.reset();
    }
}

// Two starts in one test: the first with a usable TMPDIR, whose folder must vanish with the
// program, the second with a TMPDIR that does not exist.
TEST_F(ProgramObjects, PrivateTemporaryFolderGoneAtExit)
{
    const std::string tmp = configHome.folder() + "/tmp";
    std::filesystem::create_directory(tmp);
    // Set before makeProgram(), because the temporary folder is made during construction.
    setenv("TMPDIR", tmp.c_str(), 1);
    prgclass& p = makeProgram();
    const std::string folder = toUtf8(p.runState->tempFolder.view());
    EXPECT_EQ(std::filesystem::path(folder).parent_path().string(), tmp);
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Read, write and search for the owner and nothing for group or others, since this folder may
    // lie in a shared temporary directory.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A folder with a file in it cannot be removed by a plain rmdir, so this proves that the
    // contents are removed too. The stream is a temporary and is closed at the end of the
    // statement, before the program goes.
    std::ofstream(folder + "/~zorp_left.txt") << "left behind";
    program.reset();
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(boxes.shown.empty());

    // No temporary folder can be made: the message, and start-up goes on.
    const std::string missing = configHome.folder() + "/no-such-folder";
    setenv("TMPDIR", missing.c_str(), 1);
    bool programSetBeforeState = false;
    // The check has to happen while the box is shown. Once makeProgram() returns, runState is set
    // and the order can no longer be seen.
    boxes.onShow = [&](const TaskDialogRequest&) { programSetBeforeState = prg && !prg->runState; };
    prgclass& again = makeProgram();
    // Comes before the next ASSERT, which would leave the test on failure and pass the bad TMPDIR
    // on to later tests.
    unsetenv("TMPDIR");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(programSetBeforeState) << "the program pointer is set before the members are made";
    EXPECT_EQ(boxes.last().title, u"Zorp: Temporary Folder Does Not Exist");
    EXPECT_EQ(boxes.last().instruction, u"The temporary folder \"" + fromUtf8(missing) + u"\" does not exist.");
    EXPECT_EQ(boxes.last().content, u"This may cause miscellaneous problems and should be fixed.");
    EXPECT_EQ(boxes.last().icon, TaskIcon::Error);
    EXPECT_EQ(text(again.runState->tempFolder), fromUtf8(missing));
    // A missing temporary folder is reported but does not count as a failed start, unlike settings
    // that cannot be written.
    EXPECT_EQ(again.runState->stateFlags & volatileclass::StartFailed, 0u);
    ASSERT_NE(again.interfaceSettings, nullptr);
    program.reset();
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a folder it did not make is not removed or made";
}

// Each case stores user filters, starts the program and compares four results: the merged list,
// the number of the "Web Files" filter, the filter string for file dialogs, and the list written
// back to the registry.
TEST_F(ProgramObjects, FileFilterMerge)
{
    struct Case {
        const char* name;
        std::vector<std::u16string> stored;
        std::vector<std::u16string> expected;   // the merged list
        // Counted from one over the entries that have patterns. In the last case the 16 built-ins
        // are followed by "No Patterns", which is passed over, so "Other Web Files" is number 17
        // although it is the eighteenth entry. Where the text is not found the number is 1.
        int webFilesNumber;
    };
    auto with = [](std::vector<std::u16string> tail) {
        std::vector<std::u16string> all = builtIns;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // Descriptions are matched without regard to case, so the stored "web files" replaces "Web
    // Files" at its old place, index 13. The order in which the user stored the two entries plays
    // no part.
    std::vector<std::u16string> userPatterns = builtIns;
    userPatterns[13] = u"web files (*.htm;*.mine)";
    // The "Web Files" number looks for that text with its case: the user's
    // "web files" entry takes the place of the built-in but is not found.
    const Case cases[] = {
        {"first start", {}, builtIns, builtInWebFiles},
        {"a built-in description keeps the user's patterns",
         {u"web files (*.htm;*.mine)", u"All Files (*.*)"}, userPatterns, 1},
        {"a user entry stays behind", {u"My Files (*.my)"}, with({u"My Files (*.my)"}), builtInWebFiles},
        {"at most 20 entries",
         {u"U1 (*.1)", u"U2 (*.2)", u"U3 (*.3)", u"U4 (*.4)", u"U5 (*.5)", u"U6 (*.6)"},
         with({u"U1 (*.1)", u"U2 (*.2)", u"U3 (*.3)", u"U4 (*.4)"}), builtInWebFiles},
        {"an entry without patterns is skipped and not counted",
         {u"No Patterns", u"Other Web Files (*.ow)"}, with({u"No Patterns", u"Other Web Files (*.ow)"}), 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshConfigHome hive;
        storeFilters(c.stored);
        prgclass& p = makeProgram();
        const interfaceclass& ui = *p.interfaceSettings;
        EXPECT_EQ(entries(ui.fileFilters), c.expected);
        EXPECT_EQ(ui.webFilesFilterNumber, c.webFilesNumber);

        StrStoreW expectedFilter;
        for (const std::u16string& entry : c.expected) {
            // Rebuilds the dialog string as description|patterns pairs. For "CSS Files (*.css)"
            // the bracket is at 10 and the size 17, so substr(11, 5) yields "*.css". This relies
            // on the closing bracket being the last character of the entry.
            const std::size_t open = entry.find(u'(');
            if (open == std::u16string::npos) continue;
            if (!expectedFilter.isEmpty()) expectedFilter.appendChar(u'|');
            expectedFilter.append(entry.c_str());
            expectedFilter.appendChar(u'|');
            expectedFilter.append(entry.substr(open + 1, entry.size() - open - 2).c_str());
        }
        EXPECT_EQ(text(ui.dialogFilter), text(expectedFilter));
        // A fixed text of 20 characters beside the computed one, so a mistake in the loop above
        // cannot hide an equal mistake in the program.
        EXPECT_EQ(text(ui.dialogFilter).substr(0, 20), u"All Files (*.*)|*.*|");

        // Reads the hive into a new list instead of trusting the one in memory. In the case with
        // six user entries, U5 and U6 must be gone from the registry as well.
        JkRegistryExW reg(0);
        StringArrayStoreW written;
        written.loadFromRegistry(&reg, registry::Root::CurrentUser, FileFiltersRegistryKey, -2, 0);
        EXPECT_EQ(entries(written), c.expected) << "the merged list is written back";
        EXPECT_TRUE(boxes.shown.empty());
        program.reset();
    }
}

TEST_F(ProgramObjects, UnwritableSettingsFailTheStartWithAMessage)
{
    // The settings folder lies below a plain file: the hive cannot be written.
    const std::string blocker = configHome.folder() + "/blocker";
    std::ofstream(blocker) << "not a folder";
    // Must precede makeProgram(), because the merged filters are written during construction. A
    // path below a plain file fails for every user, whereas permission bits would not stop root.
    setenv("ZORP_CONFIG_HOME", (blocker + "/config").c_str(), 1);

    bool orderSeen = false;
    boxes.onShow = [&](const TaskDialogRequest&) {
        // Evaluated while the box is open: three members exist and the interface settings are
        // still null, since their constructor is the one reporting.
        orderSeen = prg && prg->runState && prg->toolSettings && prg->editorOptions && !prg->interfaceSettings;
    };
    prgclass& p = makeProgram();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(orderSeen) << "the interface settings are made last and reach the members made before them";
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: Cannot Write Settings");
    EXPECT_EQ(box.instruction, u"Can't write settings. Can't continue.");
    EXPECT_NE(box.content.find(u"Editor\\Shell\\FileFilters"), std::u16string::npos);
    EXPECT_EQ(box.icon, TaskIcon::Error);
    EXPECT_NE(p.runState->stateFlags & volatileclass::StartFailed, 0u);
    // Construction does not throw. It sets StartFailed and queues "-Quit", so the program leaves
    // through its ordinary command queue.
    EXPECT_EQ(entries(p.runState->commandQueue), std::vector<std::u16string>{u"-Quit"});
    EXPECT_EQ(entries(p.interfaceSettings->fileFilters), builtIns) << "the program still has its filters";
}

TEST_F(ProgramObjects, CommandsAndTheFailedStart)
{
    prgclass& p = makeProgram();
    volatileclass& state = *p.runState;
    // The queue goes from "-b" to "-first", "-b" to "-first", "-B". The empty command is dropped,
    // and the last call treats "-b" as a duplicate of "-B" despite the case, leaving the newer
    // spelling.
    state.postCommand(u"-b", 0);
    state.postCommand(u"", 0);
    state.postCommand(u"-first", volatileclass::QueueAtFront);
    state.postCommand(u"-B", volatileclass::QueueWithoutDuplicate);
    EXPECT_EQ(entries(state.commandQueue), (std::vector<std::u16string>{u"-first", u"-B"}));

    RecordingMainWindow window;
    // Throws away the two waiting commands, so nothing else runs before the quit. Its status text
    // arrives although startupFinished is still 0, which holds back the texts in the next test.
    state.setDLLBad();
    EXPECT_EQ(entries(state.commandQueue), std::vector<std::u16string>{u"-Quit"});
    EXPECT_NE(state.stateFlags & volatileclass::StartFailed, 0u);
    ASSERT_EQ(window.statusTexts.size(), 1u);
    EXPECT_EQ(window.statusTexts[0].first, u"Quit signal received.");
    EXPECT_EQ(window.statusTexts[0].second, MainWindowServices::StatusNavy);
}

// Of five calls only two reach the window. The others are dropped for want of a window, because
// start-up is unfinished, or because the text is null; none is kept and shown later.
TEST_F(ProgramObjects, StatusTextWaitsForTheEndOfStartUp)
{
    prgclass& p = makeProgram();
    SetStatusText(u"Loading...", 0);   // no main window yet
    RecordingMainWindow window;
    SetStatusText(u"Loading DLL...", 0);
    EXPECT_TRUE(window.statusTexts.empty()) << "start-up has not finished";
    p.runState->startupFinished = 1;
    SetStatusText(nullptr, 0);
    SetStatusText(u"Running...", 0);
    SetStatusText(u"Caption too", 1);
    ASSERT_EQ(window.statusTexts.size(), 2u);
    // Flags of 0 give plain green, and 1 adds the caption bit to the same colour.
    EXPECT_EQ(window.statusTexts[0], std::make_pair(std::u16string(u"Running..."), MainWindowServices::StatusGreen));
    EXPECT_EQ(window.statusTexts[1].second, MainWindowServices::StatusGreen | MainWindowServices::StatusCaption);
}

// The search is tested first as a free function with made-up mode lists, then through the state
// object on the real engine.
TEST_F(ProgramObjects, ErrorsAndWarningsOnlyIndex)
{
    struct Case {
        const char* name;
        std::vector<const char16_t*> modes;
        int32_t count;   // as the engine gives it
        int32_t index;
    };
    const char16_t* match = u"Errors and Warnings Only";
    const Case cases[] = {
        {"matches at 2 and 4: the last wins", {u"Full", u"Errors only", match, u"x", u"ERRORS AND WARNINGS ONLY"}, 5, 4},
        {"the count limits the modes looked at", {u"Full", u"Errors only", match, u"x", match}, 4, 2},
        {"mode 0 is never examined", {u"errors and warnings only", u"Full"}, 2, -1},
        {"empty and missing names", {u"Full", u"", nullptr}, 3, -1},
        {"no modes", {}, -1, -1},
        {"near misses", {u"Full", u"errors and warnings", u"errors and warnings only "}, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> asked;
        // Records each index asked for, which is the only way to see that mode 0 is skipped and
        // not just ignored in the result.
        const int32_t index = errorsAndWarningsOnlyIndexOf(c.count, [&](int32_t i) -> const char16_t* {
            asked.push_back(i);
            // An index past the list answers null instead of reading beyond the vector, so a count
            // larger than the list is harmless here.
            return i < static_cast<int32_t>(c.modes.size()) ? c.modes[static_cast<std::size_t>(i)] : nullptr;
        });
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), 0), 0) << "mode 0 is not asked for";
    }

    // On the real engine: set when the configuration handle is made, -1 without one.
    prgclass& p = makeProgram();
    volatileclass& state = *p.runState;
    // No configuration handle exists yet, so the search has nothing to ask and gives -1.
    state.findErrorsAndWarningsOnlyIndex();
    EXPECT_EQ(state.errorsAndWarningsOnlyIndex, -1);
    setProgramFolder(builtEngineFolder());
    // Making the handle also runs the search, so the index is compared without another call to
    // findErrorsAndWarningsOnlyIndex(). The engine folder has to be set before this.
    const int32_t handle = state.getConfigHandle();
    ASSERT_GE(handle, 0);
    ASSERT_GT(state.errorsAndWarningsOnlyIndex, 0);
    // Asks the engine for the name at the found index, so the test does not depend on the position
    // of that mode.
    EXPECT_TRUE(StrStoreW(zorpDll.ZorpGetString2W(handle, 11000, state.errorsAndWarningsOnlyIndex))
                    .equalsNoCase(u"errors and warnings only"));
}
