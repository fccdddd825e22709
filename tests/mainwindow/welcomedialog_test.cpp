// The welcome dialog: its timer starts at the tenth idle pass when the
// dialog is wanted or Shift is held, it waits until an editor pane has the
// focus, the check box keeps or drops the dialog for later starts, and each
// answer leads to its command.
#include "documentcommandsfixture.h"
#include "stubbrowser.h"
#include "tests/support/urlrecorder.h"

#include "app/recordingbatchwizard.h"
#include "documents/openfromwebform.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/welcomedialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

// Plays the welcome dialog with prepared answers: a test queues them in boxes.answers, and
// boxes.shown keeps each box that came up. The first tests follow the timer from its creation in
// an idle pass to the moment the dialog is shown. The others call ShowWelcomeDialog directly and
// check the stored option and the command each answer leads to. The bit below, in flags5, is the
// option behind the dialog's check box.
constexpr uint32_t ShowAtStartup = 0x40000;

class WelcomeDialog : public DocumentCommandsFixture {
protected:
    // keyboardModifiersNow is shared beyond this fixture. Its value is kept here and put back by
    // the destructor, so a Shift held in one test does not reach the next.
    WelcomeDialog() : previousModifiers(keyboardModifiersNow) {}
    ~WelcomeDialog() override { keyboardModifiersNow = previousModifiers; }

    // The timer is looked up by name on each call, as it does not exist before the tenth pass and
    // changes when a test makes a new window. The result is null until then.
    QTimer* timer() const { return window->findChild<QTimer*>(QStringLiteral("welcomeTimer")); }
    // The idle passes up to the tenth.
    void reachTenthPass() { idle(10 - window->idleTickCount); }
    void holdShift(bool held)
    {
        // held is captured by value, because the function is called long after holdShift has
        // returned.
        keyboardModifiersNow = [held] { return held ? Qt::ShiftModifier : Qt::NoModifier; };
    }
    void focusEditorPane()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        window->LMDEdit1->setFocus();
    }

    std::function<Qt::KeyboardModifiers()> previousModifiers;
};

TEST_F(WelcomeDialog, TimerStartsAtTheTenthPassWhenWantedOrShiftHeld)
{
    const struct {
        bool wanted;
        bool shift;
    } cases[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wanted << c.shift);
        // Each case needs a start-up of its own. The window goes first, then the flag, the option
        // and the Shift key are set, and only then is the new window made.
        window.reset();
        state().startupFinished = 0;
        settings().flags5 = c.wanted ? settings().flags5 | ShowAtStartup : settings().flags5 & ~ShowAtStartup;
        holdShift(c.shift);
        makeWindow();
        // Nine passes must not create the timer, and the next one must. This pins the start to
        // exactly the tenth.
        idle(9);
        EXPECT_EQ(timer(), nullptr);
        idle();
        // With neither reason present the timer is not even created, so there is nothing to stop
        // later.
        if (!c.wanted && !c.shift) {
            EXPECT_EQ(timer(), nullptr);
            continue;
        }
        ASSERT_NE(timer(), nullptr);
        EXPECT_TRUE(timer()->isActive());
        EXPECT_EQ(timer()->interval(), 10);
    }
}

TEST_F(WelcomeDialog, WaitsForAnEditorPaneThenShowsOnce)
{
    settings().flags5 |= ShowAtStartup;
    reachTenthPass();
    ASSERT_NE(timer(), nullptr);
    // Another window has the focus (a dialog, say): ten seconds more.
    QLineEdit other;
    other.show();
    QApplication::setActiveWindow(&other);
    other.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &other);
    // The handler is called directly, so the test does not have to wait for the interval to pass.
    window->welcomeDialog->WelcomeTimer(timer());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(timer()->isActive());
    // The interval went from 10 to 10000 milliseconds, and the timer keeps running for another
    // try.
    EXPECT_EQ(timer()->interval(), 10000);

    focusEditorPane();
    ASSERT_EQ(QApplication::focusWidget(), window->LMDEdit1);
    window->welcomeDialog->WelcomeTimer(timer());
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& shown = boxes.last();
    EXPECT_EQ(shown.title, u"Zorp: Welcome!");
    EXPECT_EQ(shown.instruction, u"What would you like to do?");
    EXPECT_TRUE(shown.commandLinks);
    EXPECT_EQ(shown.customButtons.size(), 5u);
    EXPECT_EQ(shown.buttonIds(), (std::vector<int>{100, 101, 102, 103, 104, TaskButton::Cancel}));
    EXPECT_EQ(shown.verificationText, u"&Show this at startup");
    EXPECT_TRUE(shown.verificationChecked);
    // The timer stops once the dialog was shown, or it would come up again.
    EXPECT_FALSE(timer()->isActive());
}

TEST_F(WelcomeDialog, TheCheckBoxDecidesLaterStarts)
{
    settings().flags5 |= ShowAtStartup;
    // Each round starts from the opposite setting: the bit is on when the first answer clears the
    // box, and off when the second ticks it. This is why the box is expected to open as !checked.
    for (bool checked : {false, true}) {
        // The answer is Cancel, yet the check box still counts. It has to be queued before the
        // dialog is called.
        boxes.answers.push_back({TaskButton::Cancel, checked, {}});
        window->welcomeDialog->ShowWelcomeDialog();
        EXPECT_EQ((settings().flags5 & ShowAtStartup) != 0, checked);
        EXPECT_EQ(boxes.last().verificationChecked, !checked) << "shown as it was";
    }
}

TEST_F(WelcomeDialog, EachAnswerLeadsToItsCommand)
{
    UrlRecorder browser;
    RecordingBatchWizard wizard;
    // The browser page makes the stub in the place of the program's browser.
    StubBrowserFactory stubs;
    const std::u16string f6 = u"Zorp: Press F6 to Validate";
    // The first answer goes to the welcome dialog and a second one to the box that follows it. For
    // {102, 100} the box about validating a URL comes up, and its own button 100 leads on to the
    // browser tab. A case without a function needs no check beyond the common ones.
    const struct {
        std::vector<int> answers;
        std::vector<std::u16string> boxesAfter;
        std::function<bool(TZorpQEForm&)> done;
    } cases[] = {
        {{100}, {}, nullptr},
        {{TaskButton::Cancel}, {}, nullptr},
        {{101}, {}, nullptr},
        {{102, 100}, {u"Zorp: Validate a URL", u"Zorp: Switching to Browser Tab"},
         [](TZorpQEForm& w) { return w.MainPageControl->currentWidget()->objectName() == QStringLiteral("BrowserSheet"); }},
        {{102, 101}, {u"Zorp: Validate a URL", f6}, nullptr},
        {{102, TaskButton::Cancel}, {u"Zorp: Validate a URL"}, nullptr},
        {{103}, {f6}, nullptr},
        {{104}, {}, [&wizard](TZorpQEForm&) { return wizard.shown == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers[0]);
        boxes.shown.clear();
        browser.opened.clear();
        fileRequests.clear();
        for (int answer : c.answers) boxes.answers.push_back({answer, true, {}});
        // Gone with the case, so that it never fires in a later one.
        bool openFromWebShown = false;
        // Open from the Web is modal and would keep ShowWelcomeDialog from returning. With a delay
        // of 0 the timer fires in that dialog's event loop, notes that it was shown and closes it.
        QTimer rejecter;
        rejecter.setSingleShot(true);
        QObject::connect(&rejecter, &QTimer::timeout, [&openFromWebShown] {
            if (auto* form = dynamic_cast<TOpenFromWebForm*>(QApplication::activeModalWidget())) {
                openFromWebShown = true;
                form->reject();
            }
        });
        rejecter.start(0);
        // Every case begins on the first page, so a switch to the browser page must come from the
        // case itself.
        window->MainPageControl->setCurrentIndex(0);
        window->welcomeDialog->ShowWelcomeDialog();
        // The welcome dialog is always the first box recorded, so the boxes that follow start at
        // index 1.
        ASSERT_EQ(boxes.shown.size(), 1 + c.boxesAfter.size());
        for (std::size_t i = 0; i < c.boxesAfter.size(); ++i) EXPECT_EQ(boxes.shown[i + 1].title, c.boxesAfter[i]);
        const bool gettingStarted = c.answers[0] == 101;
        ASSERT_EQ(browser.opened.size(), gettingStarted ? 1u : 0u);
        if (gettingStarted) {
            EXPECT_TRUE(browser.opened[0].path().endsWith(QStringLiteral("/getting_started.htm")));
        }
        // The same number means different things in the two boxes: 101 in the first opens the
        // getting started page, while 101 after 102 opens Open from the Web.
        EXPECT_EQ(openFromWebShown, (c.answers == std::vector<int>{102, 101}));
        EXPECT_EQ(fileRequests.size(), c.answers[0] == 103 ? 1u : 0u) << "the open dialog";
        if (c.done) {
            EXPECT_TRUE(c.done(*window));
        }
    }
}

} // namespace
