/*
 * Loads the engine library from folders prepared by each test and checks what loadDLL leaves
 * behind: its result code, the state flags, the bound function table in zorpDll, the queued
 * commands and the message boxes. The program folder has to be set before loadDLL or
 * getConfigHandle runs, because that is where the library is looked for. A refused or failed load
 * is expected to show one box, mark the start as failed and queue the quit command. The later
 * tests go on to the configuration handle, which is made on top of a bound engine.
 */
#include "enginefolders.h"
#include "programfixture.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/splashform.h"
#include "app/volatileclass.h"
#include "foundation/jkalloc.h"
#include "foundation/jkregistryexw.h"
#include "foundation_qt/shellopen.h"
#include "tests/support/urlrecorder.h"

#include <QLabel>

#include <fstream>
#include <unistd.h>

namespace {

// Copies the queued texts, in order, into strings of their own, so a test can compare the whole
// queue with one expected list. An empty queue gives an empty vector.
std::vector<std::u16string> queue(const volatileclass& state)
{
    std::vector<std::u16string> out;
    for (unsigned i = 0; i < state.commandQueue.getCount(); ++i) out.emplace_back(state.commandQueue.getPointer(i)->view());
    return out;
}

// The program is made before each test body, because the helpers reach the state through the
// global prg.
class EngineBinding : public ProgramFixture {
protected:
    void SetUp() override { makeProgram(); }

    volatileclass& state() { return *prg->runState; }

    void expectFailedStart()
    {
        // The flag is tested by mask, so other state bits may be set. The queue is compared as a
        // whole, so a second command, or "-Quit" queued twice, would fail as well.
        EXPECT_NE(state().stateFlags & volatileclass::StartFailed, 0u);
        EXPECT_EQ(queue(state()), std::vector<std::u16string>{u"-Quit"});
    }
};

}  // namespace

TEST_F(EngineBinding, TheRealEngineBinds)
{
    setProgramFolder(builtEngineFolder());
    // An assertion, since the direct call through zorpDll further down needs a bound engine.
    ASSERT_EQ(state().loadDLL(nullptr, 0), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_NE(state().engineModule, nullptr);
    EXPECT_EQ(state().engineVersion, 140500);
    // A complete binding makes 58 lookups. The test with the export left out expects the same
    // number.
    EXPECT_EQ(zorpDll.lookups, 58);
    EXPECT_TRUE(zorpDll.missingNames.empty());
    EXPECT_EQ(zorpDll.ZorpGetFlag2(26000, 0x8), 1) << "the engine knows a front end is attached";
    EXPECT_EQ(state().stateFlags & volatileclass::StartFailed, 0u);

    // Flag 0x2 with an engine loaded: only the steps after binding run again.
    void* module = state().engineModule;
    EXPECT_EQ(state().loadDLL(nullptr, volatileclass::KeepLoadedEngine), 0);
    EXPECT_EQ(state().engineModule, module);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EngineBinding, TheSplashSaysTheValidatorEngineLoads)
{
    // The bit has to be set before ShowSplashScreen, or no form exists for the engine load to
    // write to.
    prg->interfaceSettings->flags5 |= 0x100;   // the splash is shown
    ShowSplashScreen();
    ASSERT_NE(SplashForm, nullptr);
    setProgramFolder(builtEngineFolder());
    ASSERT_EQ(state().loadDLL(nullptr, 0), 0);
    // Read after loadDLL has returned and before the splash is closed: the text stays on the label
    // once loading is over.
    EXPECT_EQ(SplashForm->StatusLabel->text(), QStringLiteral("Loading the validator engine..."));
    CloseSplashScreen();
}

TEST_F(EngineBinding, TheProgramsWebPagesOpenThroughTheEnginesHelp)
{
    // The recorder has to exist before the page is opened, as the address is read back from it.
    UrlRecorder browser;
    setProgramFolder(builtEngineFolder());
    ASSERT_EQ(state().loadDLL(nullptr, 0), 0);
    openFeedbackPage();
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0].scheme(), "https");
    EXPECT_TRUE(browser.opened[0].path().endsWith("/zorp/contact.php"));
}

TEST_F(EngineBinding, OnlyTheFallbackFileLoadsWithoutAMessage)
{
    // The folder holds just the second name the program tries. A result of 0 with no box shows
    // that failing to find the V140 name is not reported when the fallback loads.
    setProgramFolder(programFolderWith(configHome.folder(), ZORP_ENGINE_PATH, "libzorpvalidator.so"));
    EXPECT_EQ(state().loadDLL(nullptr, 0), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(state().engineVersion, 140500);
}

TEST_F(EngineBinding, AMissingExportFailsTheBindingAfterAllLookups)
{
    setProgramFolder(programFolderWith(configHome.folder(), ZORP_TEST_ENGINE_NOEXPORT, "libzorpvalidatorV140.so"));
    EXPECT_EQ(state().loadDLL(nullptr, 0), volatileclass::EngineNotBound);
    // The count equals that of a complete binding, so a failed lookup does not stop the rest and
    // missingNames can list each name that was not found.
    EXPECT_EQ(zorpDll.lookups, 58);
    EXPECT_EQ(zorpDll.missingNames, std::vector<std::string>{"ZorpSpellCheck3W"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: DLL Pointer Initialization Error");
    EXPECT_EQ(box.instruction, u"Can't initialize DLL pointers.");
    EXPECT_EQ(box.content, u"Cannot initialize DLL pointers. This is usually caused by an older version of "
                           u"\"libzorpvalidatorV140.so\" or \"libzorpvalidator.so\" on your system.\n\nPlease try "
                           u"reinstalling and/or upgrading to the latest version so that the DLL is updated.");
    EXPECT_EQ(box.icon, TaskIcon::Error);
    expectFailedStart();
}

TEST_F(EngineBinding, AnOldEngineIsRefused)
{
    // 140449 is one below the lowest accepted version, 140450.
    setProgramFolder(programFolderWith(configHome.folder(), ZORP_TEST_ENGINE_140449, "libzorpvalidatorV140.so"));
    EXPECT_EQ(state().loadDLL(nullptr, 0), volatileclass::EngineTooOld);
    // The version is recorded although the engine is refused. The box prints it as major and four
    // digits: 140449 / 10000 is 14 and the remainder 449 is padded to 0449, giving 14.0449.
    EXPECT_EQ(state().engineVersion, 140449);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: DLL Version Is Too Old");
    EXPECT_EQ(box.instruction, u"Validator DLL is too old.");
    EXPECT_EQ(box.content, u"The validator DLL version (14.0449) is too old for this version of the integrated editor "
                           u"(14.0500). Reinstalling this software using the setup program may correct the problem.");
    expectFailedStart();

    // The boundary lies between the first two rows, 140449 and 140450. A version of 0 is refused
    // like an old one.
    struct Case {
        int32_t version;
        bool accepted;
    };
    for (const Case& c : {Case{140449, false}, Case{140450, true}, Case{140500, true}, Case{0, false}})
        EXPECT_EQ(engineVersionAccepted(c.version), c.accepted) << c.version;
}

TEST_F(EngineBinding, NoEngineFileGivesTheReason)
{
    // The engine lies in the current folder, but only the program folder counts.
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the first check.
    // An assertion that failed earlier would return and leave later tests running in the engine's
    // folder.
    std::filesystem::current_path(builtEngineFolder());
    setProgramFolder(programFolderWith(configHome.folder(), "", ""));
    const int result = state().loadDLL(nullptr, 0);
    std::filesystem::current_path(previous);
    EXPECT_EQ(result, volatileclass::EngineNotLoaded);
    EXPECT_EQ(state().engineModule, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"libzorpvalidatorV140.so");
    EXPECT_EQ(box.instruction, u"Can't load DLL. Can't continue.");
    EXPECT_EQ(box.content, u"Cannot load validator DLL (this DLL is required). Reinstalling this software using the "
                           u"setup program may correct the problem.");
    // The expanded text carries the dynamic loader's own reason for both file names, the preferred
    // one and the fallback.
    EXPECT_NE(box.expandedText.find(u"libzorpvalidatorV140.so: cannot open shared object file"), std::u16string::npos)
        << toUtf8(box.expandedText);
    EXPECT_NE(box.expandedText.find(u"libzorpvalidator.so: cannot open shared object file"), std::u16string::npos);
    expectFailedStart();

    // Without an engine the configuration handle cannot be made.
    boxes.shown.clear();
    setProgramFolder("");
    // Caught by hand instead of with EXPECT_THROW, because the message is compared too.
    try {
        state().loadDLLConfig();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"volatileclass::loadDLLConfig(): DLL missing or bad");
    }
    // The boxes were cleared just before, so this one comes from loadDLLConfig, which tries to
    // load the engine itself before it throws.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.last().expandedText.find(u"the program folder is not known"), std::u16string::npos);
}

TEST_F(EngineBinding, AnExceptionWhileLoadingFailsTheStart)
{
    setProgramFolder(builtEngineFolder());
    // Armed after setProgramFolder, which builds a StrStoreW of its own and would otherwise hit
    // the failure first. It is switched off with -1 before the checks.
    jkalloc::failAfter(AllocSite::StrStoreW, 0);
    const int result = state().loadDLL(nullptr, 0);
    jkalloc::failAfter(AllocSite::StrStoreW, -1);
    EXPECT_EQ(result, volatileclass::EngineLoadError);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: DLL Load Error");
    // rfind with position 0 is a starts-with test; the text after "Error: " is left open.
    EXPECT_EQ(boxes.last().content.rfind(u"The validator DLL could not be loaded because of an internal error.\n\n"
                                         u"Error: ", 0), 0u) << toUtf8(boxes.last().content);
    expectFailedStart();
}

TEST_F(EngineBinding, ConfigurationHandleMadeAfresh)
{
    setProgramFolder(builtEngineFolder());
    ASSERT_EQ(state().loadDLL(nullptr, 0), 0);
    const int32_t before = zorpDll.ZorpGetNumberOfHandles();
    const int32_t first = state().loadDLLConfig();
    ASSERT_GE(first, 0);
    const int32_t second = state().loadDLLConfig();
    ASSERT_GE(second, 0);
    // Two calls add one handle, not two: with 2 handles before, 3 are expected after, because the
    // second call frees the first handle.
    EXPECT_EQ(zorpDll.ZorpGetNumberOfHandles(), before + 1) << "one live configuration handle";
    // Called through zorpDll and not through the FreeHandle wrapper, which would report the
    // failure and spoil the check for no boxes below.
    EXPECT_LT(zorpDll.ZorpFreeHandle(first, 0), 0) << "the first handle was freed";
    EXPECT_EQ(state().configHandle, second);
    EXPECT_EQ(state().getConfigHandle(), second);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EngineBinding, ABrokenConfigurationFileGivesOneMessageAndAUsableHandle)
{
    const std::string file = configHome.folder() + "/broken.cfg";
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the engine reads the file.
    std::ofstream(file) << "this line has no equals sign\n";
    {
        JkRegistryExW reg(0);
        ASSERT_TRUE(reg.openKey(u"Software\\Morvane\\Zorp\\14.0\\Validator Engine\\Configurations\\ZorpEditor", true));
        ASSERT_TRUE(reg.writeString(u"text.7000", fromUtf8(file).c_str()));
    }
    setProgramFolder(builtEngineFolder());
    // No loadDLL call comes first: getConfigHandle loads the engine on demand and then makes the
    // handle.
    const int32_t handle = state().getConfigHandle();
    ASSERT_GE(handle, 0);
    EXPECT_GT(zorpDll.ZorpGetIntegerEZ(handle, 4005), 0) << "the handle is usable";
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: Error Opening Configuration File");
    EXPECT_EQ(box.content.rfind(u"There was an error opening the configuration file \"" + fromUtf8(file) +
                                    u"\". The configuration could not be loaded.\n\n", 0),
              0u)
        << toUtf8(box.content);
    EXPECT_EQ(box.instruction, u"Function failure.");
    EXPECT_EQ(state().getConfigHandle(), handle) << "made once";
    EXPECT_EQ(boxes.shown.size(), 1u);
}
