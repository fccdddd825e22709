/*
 * Calls the wrappers around the engine's functions with good and bad arguments and checks both the
 * value handed back and what the user is told. A failing call generally goes through
 * ReportEngineError, which turns a bit into a text and caption and sends it to the main window's
 * dialog when that window is active, or to an error box otherwise. Tests call bind first, which
 * loads an engine and makes the configuration handle, except where they show what happens without
 * one. Reports and questions from worker threads are carried out on the user-interface thread, so
 * those tests have to run its event queue.
 */
#include "enginefolders.h"
#include "programfixture.h"
#include "recordingmainwindow.h"

#include "app/enginebinding.h"
#include "app/engineerror.h"
#include "app/enginewrappers.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "foundation/networkconfigclassw.h"
#include "foundation_qt/shellopen.h"

#include <QApplication>
#include <QThread>

#include <atomic>
#include <fstream>
#include <thread>

namespace {

class EngineWrappers : public ProgramFixture {
protected:
    void SetUp() override { makeProgram(); }

    // The program bound to the engine file (the built engine when empty).
    void bind(const std::string& engineFile = "")
    {
        // With no name given, the built engine runs from its own folder, next to its companion
        // files. A named engine is copied alone into a new folder, so nothing else lies beside it,
        // which the dialog tests depend on.
        setProgramFolder(engineFile.empty() ? builtEngineFolder()
                                            : programFolderWith(configHome.folder(), engineFile,
                                                                "libzorpvalidatorV140.so"));
        // A failed assertion in a helper ends the helper and not the test that called it.
        ASSERT_EQ(prg->runState->loadDLL(nullptr, 0), 0);
        // Besides checking the handle, this call makes it, so tests can read configHandle directly
        // after bind.
        ASSERT_GE(prg->runState->getConfigHandle(), 0);
    }

    // A validation job of the file; the caller frees it.
    int32_t validationJobOf(const std::u16string& path)
    {
        const int32_t job = GetNewHandle(NewJobHandle);
        // EXPECT and not ASSERT, because an assertion cannot be used in a function that returns a
        // value.
        EXPECT_GE(job, 0);
        SetInteger(job, 5001, 6);
        SetInteger(job, 5000, 1);
        SetStringW(job, 8000, path.c_str());
        return job;
    }

    // Runs the user-interface thread's queue until the condition holds.
    template <typename Condition>
    void processEventsUntil(Condition done)
    {
        while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // One more pass, for events queued while the condition became true. The loop before it has
        // no time limit, so the condition must be one that running the queue will bring about.
        QCoreApplication::processEvents();
    }
};

// One report: the bits passed in, and the content and title expected from them on either route.
struct BitCase {
    unsigned bits;
    const char16_t* text;
    const char16_t* caption;
};

}  // namespace

TEST_F(EngineWrappers, ReportBitTableOnBothRoutes)
{
    // With 0x8 | 0x100, which is 0x108, the text is that of 0x100 and nothing is said of 0x8. The
    // row for 0x1 has an empty pair of quotes, since no file name is passed along with the bit.
    const BitCase cases[] = {
        {0x2, u"The Configuration Editor could not be opened.", u"Zorp: Error Opening Configuration Editor"},
        {0x4, u"ZorpGetNewHandle() or GetNewHandle() failed.", u"Zorp: ZorpGetNewHandle() Failed"},
        {0x8, u"ZorpSetInteger() failed.", u"Zorp: ZorpSetInteger() Failed"},
        {0x10, u"ZorpRunJob() failed.", u"Zorp: ZorpRunJob() Failed"},
        {0x20, u"ZorpFreeHandle() failed.", u"Zorp: ZorpFreeHandle() Failed"},
        {0x40, u"ZorpSetStringW() failed.", u"Zorp: ZorpSetStringW() Failed"},
        {0x80, u"ZorpGetFlag() failed.", u"Zorp: ZorpGetFlag() Failed"},
        {0x100, u"ZorpSetFlag() failed.", u"Zorp: ZorpSetFlag() Failed"},
        {0x200, u"ZorpSetString3() failed.", u"Zorp: ZorpSetString3() Failed"},
        {0x8 | 0x100, u"ZorpSetFlag() failed.", u"Zorp: ZorpSetFlag() Failed"},   // the highest bit decides
        {0x1, u"There was an error opening the configuration file \"\". The configuration could not be loaded.\n\n"
              u"If Zorp was trying to load the default configuration file (for example, at startup) then it may "
              u"have tried to load an incorrect or missing configuration file.\n\nMake sure that the configuration "
              u"file (with a full path) is specified in the 'Config File' page of the Validator Engine Options.",
         u"Zorp: Error Opening Configuration File"},
    };
    // Built from the address function the program itself uses, so the test follows a change of
    // address; just its ending is fixed below.
    const std::u16string footer = u"Please <a href=\"" + std::u16string(contactFormAddress()) +
                                  u"\">contact Morvane</a> if you believe that you've found a bug or need assistance.";
    EXPECT_TRUE(std::u16string(contactFormAddress()).ends_with(u"/zorp/contact.php"));

    // No main window: the error box, owned by the active form.
    for (const BitCase& c : cases) {
        SCOPED_TRACE(c.bits);
        boxes.shown.clear();
        EXPECT_EQ(ReportEngineError(c.bits), 0);
        ASSERT_EQ(boxes.shown.size(), 1u);
        const TaskDialogRequest& box = boxes.last();
        EXPECT_EQ(box.content, c.text);
        EXPECT_EQ(box.title, c.caption);
        EXPECT_EQ(box.instruction, u"Function failure.");
        EXPECT_EQ(box.icon, TaskIcon::Error);
        EXPECT_EQ(box.commonButtons, std::vector<int>{TaskButton::Ok});
        EXPECT_EQ(box.footer, footer);
        EXPECT_EQ(box.footerIcon, TaskIcon::Information);
        EXPECT_TRUE(box.linksActive);
    }
    boxes.shown.clear();
    EXPECT_EQ(ReportEngineError(0), 0);
    EXPECT_TRUE(boxes.shown.empty()) << "no bit, no report";

    // The main window is the active form: its message dialog, as an error without instruction.
    RecordingMainWindow window;
    // Existing is not enough for this route: the window has to be shown and active, as the form
    // that is active decides where the report goes.
    window.window.show();
    QApplication::setActiveWindow(&window.window);
    ASSERT_EQ(QApplication::activeWindow(), &window.window);
    for (const BitCase& c : cases) {
        SCOPED_TRACE(c.bits);
        window.dialogs.clear();
        ReportEngineError(c.bits);
        ASSERT_EQ(window.dialogs.size(), 1u);
        EXPECT_EQ(window.dialogs[0].text, c.text);
        EXPECT_EQ(window.dialogs[0].caption, c.caption);
        EXPECT_EQ(window.dialogs[0].instruction, u"");
        EXPECT_EQ(window.dialogs[0].flags, MainWindowServices::MessageError);
        EXPECT_TRUE(window.dialogs[0].withRecord);
    }
    EXPECT_TRUE(boxes.shown.empty());

    // Another form is active: the box again.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // The main window still exists here, so the change of active form alone moves the report back
    // to the box.
    ReportEngineError(0x10);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(EngineWrappers, FreeHandle)
{
    // Nothing is bound: a call would fail and be reported.
    EXPECT_EQ(FreeHandle(-1, 0), 0);
    // Any value but -1 would do to show the clearing. A negative handle is not passed to the
    // engine and still ends up as -1.
    int32_t handle = -7;
    EXPECT_EQ(FreeHandleAndClear(handle, 0), 0);
    EXPECT_EQ(handle, -1);
    EXPECT_TRUE(boxes.shown.empty()) << "FreeHandle(-1, 0) calls nothing";

    bind();
    handle = GetNewHandle(NewJobHandle);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(FreeHandleAndClear(handle, 0), 0);
    EXPECT_EQ(handle, -1);
    EXPECT_TRUE(boxes.shown.empty());
    // Unlike the negative handles above, a handle number the engine does not know reaches it,
    // fails and is reported.
    EXPECT_LT(FreeHandle(999999, 0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"ZorpFreeHandle() failed.");
}

TEST_F(EngineWrappers, RunJobRefusalsAreSilent)
{
    bind();
    const int32_t configuration = prg->runState->configHandle;
    const int32_t other = GetNewHandle(NewJobHandle);
    SetInteger(other, 5001, 15);
    // -10 is handed back without a report, while the plain failure -1 below produces a box.
    EXPECT_EQ(RunJob(nullptr, configuration, other, 0), -10);
    FreeHandle(other, 0);
    EXPECT_TRUE(boxes.shown.empty());

    const int32_t missing = validationJobOf(fromUtf8(configHome.folder() + "/no-such-page.html"));
    EXPECT_EQ(RunJob(nullptr, configuration, missing, 0), -1);
    FreeHandle(missing, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"ZorpRunJob() failed.");
    EXPECT_EQ(boxes.last().title, u"Zorp: ZorpRunJob() Failed");

    boxes.shown.clear();
    // Binds a different engine within the same test. Handles of the first engine are freed before
    // this point, and the configuration handle is read again from the state afterwards, because
    // the earlier local copy belongs to the old engine.
    bind(ZORP_TEST_ENGINE_REFUSING);
    const int32_t page = validationJobOf(u"/nowhere.html");
    // -20 is the second result that stays silent.
    EXPECT_EQ(RunJob(nullptr, prg->runState->configHandle, page, 0), -20);
    FreeHandle(page, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EngineWrappers, FailedCallsAreReportedAndHandedBack)
{
    bind();
    const int32_t job = GetNewHandle(NewJobHandle);
    EXPECT_LT(SetFlag(job, 12345, 0x1, 1), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"ZorpSetFlag() failed.");
    EXPECT_EQ(boxes.last().title, u"Zorp: ZorpSetFlag() Failed");

    struct Case {
        const char* call;
        int32_t result;
        const char16_t* text;
    };
    // Cleared before the table, because the wrapper calls run while the table is being
    // initialised.
    boxes.shown.clear();
    // Elements in a braced list are evaluated in order, so box i belongs to row i. That is what
    // lets the loop compare the two by index.
    const Case cases[] = {
        {"SetInteger", SetInteger(job, 1, 1), u"ZorpSetInteger() failed."},
        {"SetStringW", SetStringW(job, 1, u"x"), u"ZorpSetStringW() failed."},
        {"GetFlag", GetFlag(-5, 2000, 1), u"ZorpGetFlag() failed."},
        {"GetNewHandle", GetNewHandle(0), u"ZorpGetNewHandle() or GetNewHandle() failed."},
    };
    ASSERT_EQ(boxes.shown.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].result, -1) << cases[i].call;
        EXPECT_EQ(boxes.shown[i].content, cases[i].text) << cases[i].call;
    }
    FreeHandle(job, 0);
}

TEST_F(EngineWrappers, JobCodePage)
{
    EXPECT_EQ(SetJobCodePage(-3, 65001), -3) << "a negative job is handed back without a call";
    bind();
    const int32_t job = GetNewHandle(NewJobHandle);
    // A negative code page is stored as -1, so -5 reads back as -1, while 1250 is stored
    // unchanged.
    EXPECT_EQ(SetJobCodePage(job, -5), 0);
    EXPECT_EQ(zorpDll.ZorpGetIntegerEZ(job, 5008), -1);
    EXPECT_EQ(SetJobCodePage(job, 1250), 0);
    EXPECT_EQ(zorpDll.ZorpGetIntegerEZ(job, 5008), 1250);
    // The failure is handed back but not shown, unlike SetInteger, which reports its own failures.
    EXPECT_LT(SetJobCodePage(999999, 1250), 0);
    EXPECT_TRUE(boxes.shown.empty()) << "nothing is reported";
    FreeHandle(job, 0);
}

TEST_F(EngineWrappers, LogFileCheck)
{
    const std::string log = configHome.folder() + "/validation.log";
    std::ofstream(log) << "log";
    EXPECT_TRUE(CheckLogFileExists(nullptr, fromUtf8(log).c_str()));
    // Made after the successful check. It is neither shown nor activated, yet gets the message:
    // this notice does not depend on the active form as ReportEngineError does.
    RecordingMainWindow window;
    EXPECT_FALSE(CheckLogFileExists(nullptr, fromUtf8(log + ".gone").c_str()));
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].text, u"There is currently no log file on disk.");
    EXPECT_EQ(window.dialogs[0].caption, u"Zorp: No Log File On Disk");
    EXPECT_EQ(window.dialogs[0].instruction, u"No log file.");
    EXPECT_EQ(window.dialogs[0].flags, MainWindowServices::MessageInformation);
}

TEST_F(EngineWrappers, NetworkConfig)
{
    // A null target is refused with -1, here even before an engine is bound.
    EXPECT_EQ(GetNetworkConfig(nullptr, 2), -1);
    bind();
    const int32_t configuration = prg->runState->configHandle;
    // Set on the engine's configuration directly; the loop then checks that the values arrive in
    // the settings object.
    ASSERT_EQ(zorpDll.ZorpSetInteger(configuration, 4003, 1), 0);
    zorpDll.ZorpSetStringW(configuration, 7002, u"proxy.example");
    zorpDll.ZorpSetStringW(configuration, 7003, u"3128");
    zorpDll.ZorpSetStringW(configuration, 7006, u"anna");
    zorpDll.ZorpSetStringW(configuration, 7007, u"secret");

    // Taken from the class itself, so the expected text need not be repeated here.
    StrStoreW defaultAgent;
    NetworkConfigClassW::setDefaultAgent(defaultAgent, 1);
    struct Case {
        int flags;
        std::u16string agent;
    };
    // Bit 0x1 asks for the default agent and 0x2 for the update check's. With both set, 0x3, the
    // default wins, and 0 leaves the agent as it was.
    const Case cases[] = {{0x1, std::u16string(defaultAgent.view())}, {0x2, u"Zorp Update Check"},
                          {0x3, std::u16string(defaultAgent.view())}, {0, u"kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        NetworkConfigClassW settings;
        // A known starting text, so that the row with 0 can show the agent was not touched.
        settings.agent.setString(u"kept");
        EXPECT_EQ(GetNetworkConfig(&settings, c.flags), 0);
        // Masked, because other flag bits are not part of this check.
        EXPECT_EQ(settings.flags & NetworkConfigClassW::UseProxy, NetworkConfigClassW::UseProxy);
        EXPECT_EQ(std::u16string(settings.proxyHost.view()), u"proxy.example");
        EXPECT_EQ(std::u16string(settings.proxyPort.view()), u"3128");
        EXPECT_EQ(std::u16string(settings.proxyUser.view()), u"anna");
        EXPECT_EQ(std::u16string(settings.proxyPassword.view()), u"secret");
        EXPECT_EQ(std::u16string(settings.agent.view()), c.agent);
    }
}

TEST_F(EngineWrappers, EngineDialogs)
{
    RecordingMainWindow window;
    // An exception inside the call (no engine can be loaded) gives the count back.
    setProgramFolder("");
    // Starts at -1, a value the count should not have, so a box that never appears is told apart
    // from a count of 0.
    int32_t countDuringCall = -1;
    // Samples the count while the failure box is up, that is, inside the call. It has to be 1
    // there and 0 again after the exception has left the call.
    boxes.onShow = [&](const TaskDialogRequest&) { countDuringCall = window.dialogCount; };
    EXPECT_THROW(ShowValidatorEngineOptions(nullptr, 0), Exception);
    EXPECT_EQ(countDuringCall, 1);
    EXPECT_EQ(window.dialogCount, 0);

    // The engine answers a failure (its dialogs library is not beside it): not
    // confirmed, and the count is back.
    bind(ZORP_ENGINE_PATH);
    EXPECT_FALSE(ShowValidatorEngineOptions(&window.window, 4));
    EXPECT_EQ(window.dialogCount, 0);
}

TEST_F(EngineWrappers, ConfigurationEditorFailureIsReported)
{
    bind(ZORP_ENGINE_PATH);   // without its dialogs library beside it
    // The negative result is handed back and also reported, as the text of bit 0x2.
    EXPECT_LT(ShowConfigurationEditor(nullptr, 0, 0), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"The Configuration Editor could not be opened.");
}

TEST_F(EngineWrappers, AWorkerThreadsReportShowsOnTheUserInterfaceThread)
{
    QThread* shownOn = nullptr;
    boxes.onShow = [&](const TaskDialogRequest&) { shownOn = QThread::currentThread(); };
    std::thread worker([] { ReportEngineError(EngineErrorRunJob); });
    // Joining before the queue has run proves the point: had the worker waited for its report to
    // be shown, this thread would block here and the report could never appear.
    worker.join();   // the worker did not wait for the report
    EXPECT_TRUE(boxes.shown.empty());
    processEventsUntil([&] { return !boxes.shown.empty(); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"ZorpRunJob() failed.");
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
}

TEST_F(EngineWrappers, AWorkerThreadsQuestionIsAnsweredOnTheUserInterfaceThread)
{
    QThread* askedOn = nullptr;
    boxes.onShow = [&](const TaskDialogRequest&) { askedOn = QThread::currentThread(); };
    // The answer has to be queued before the worker starts, since the question may be asked as
    // soon as the events run.
    boxes.answers.push_back({TaskButton::No, false, u""});
    // Written by the worker and polled by this thread, hence atomic. 0 stands for no answer yet,
    // which works because the expected button is not 0.
    std::atomic<int> answer{0};
    std::thread worker([&] { answer = TaskMessageBox(nullptr, u"Go on?", u"Zorp: Question", 0x10024); });
    processEventsUntil([&] { return answer.load() != 0; });
    // Here the join has to follow the event loop. The worker waits for an answer that is given
    // while this thread processes events, so joining first would lock both.
    worker.join();
    EXPECT_EQ(answer.load(), TaskButton::No) << "the worker gets the answer given on the user-interface thread";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().content, u"Go on?");
    EXPECT_EQ(askedOn, QCoreApplication::instance()->thread());
}
