/*
 * Exercises the start-up tips, the notes with a flag bit and the splash screen through the free
 * functions that open and close them. Those functions work through the global pointers tipForm and
 * SplashForm, so a null pointer is how a test sees that nothing was shown. Closing a tip window
 * writes its check box back into the settings or into the note's flag word. While startupFinished
 * is 0, unforced notes are held back and status texts reach the splash screen, not the main
 * window.
 */
#include "programfixture.h"
#include "recordingmainwindow.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/splashform.h"
#include "app/statustext.h"
#include "app/tipform.h"
#include "app/volatileclass.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

namespace {

// The destructor body runs before main and the program in the base class go, so a tip window that
// stores its index on deletion still finds the settings.
class SplashTips : public ProgramFixture {
protected:
    SplashTips()
    {
        makeProgram();
        state().startupFinished = 1;
    }
    ~SplashTips() override
    {
        delete tipForm;
        CloseSplashScreen();
    }
    volatileclass& state() { return *program->runState; }
    interfaceclass& settings() { return *program->interfaceSettings; }

    RecordingMainWindow main;
};

} // namespace

TEST_F(SplashTips, StoredIndexShowsTheNextTip)
{
    // The stored index is the tip shown last, counted from 0, while the caption counts from 1: a
    // stored 5 shows index 6 as Tip #7. An index past the end, such as 40, and -1 both lead to
    // index 0.
    struct Case {
        int stored;
        int shown;
        const char* caption;
    };
    for (const Case& c : {Case{5, 6, "Tip #7 of 32"}, Case{40, 0, "Tip #1 of 32"}, Case{-1, 0, "Tip #1 of 32"}}) {
        delete tipForm;   // stores its own index
        settings().tipCurrentIndex = c.stored;
        settings().tipFlags |= 0x2;
        ShowStartupTips(0);
        ASSERT_NE(tipForm, nullptr);
        EXPECT_EQ(tipForm->currentTip, c.shown) << c.stored;
        EXPECT_EQ(tipForm->windowTitle().toStdString(), c.caption);
        EXPECT_EQ(tipForm->TipTextBox->toPlainText(), QStringLiteral("\n") + QString::fromUtf16(TJkTipForm::tipTable[c.shown]));
        EXPECT_EQ(tipForm->NotAgainCheckBox->text(), QStringLiteral("&Show tips at startup"));
    }
    // Next wraps past the last tip; previous wraps before the first.
    tipForm->currentTip = 31;
    tipForm->nextTip();
    EXPECT_EQ(tipForm->currentTip, 0);
    tipForm->previousTip();
    EXPECT_EQ(tipForm->currentTip, 31);
    tipForm->NotAgainCheckBox->setChecked(false);
    // Closing writes both the index as it stands, 31, and the state of the box, which is kept as
    // bit 0x2.
    tipForm->close();
    EXPECT_EQ(settings().tipCurrentIndex, 31);
    EXPECT_FALSE(settings().tipFlags & 0x2);
}

TEST_F(SplashTips, QuietStartShowsNoTipsUnlessForced)
{
    state().stateFlags |= volatileclass::QuietStart;
    ShowStartupTips(0);
    EXPECT_EQ(tipForm, nullptr);
    ShowStartupTips(TipFlags::Force);
    EXPECT_NE(tipForm, nullptr);
}

TEST_F(SplashTips, NoteTextAndDoNotShowAgain)
{
    // 0x30 holds one bit for each of two notes, 0x10 and 0x20; a set bit means the note may still
    // show. Closing with the box ticked clears just its own: 0x30 becomes 0x20.
    uint32_t word = 0x30;
    ShowTip(nullptr, u"First line", &word, 0, 0x10);
    ASSERT_NE(tipForm, nullptr);
    EXPECT_EQ(tipForm->TipTextBox->toPlainText(), QStringLiteral("\nFirst line"));
    EXPECT_FALSE(tipForm->NextTipButton->isVisibleTo(tipForm));
    EXPECT_EQ(tipForm->NotAgainCheckBox->text(), QStringLiteral("&Do not show this again"));
    ShowTip(nullptr, u"\nLeading line feed", &word, 0, 0x10);
    EXPECT_EQ(tipForm->TipTextBox->toPlainText(), QStringLiteral("\nLeading line feed"));

    tipForm->NotAgainCheckBox->setChecked(true);
    tipForm->close();
    EXPECT_EQ(word, 0x20u);
    // Deleting the window also clears tipForm, so the null checks below prove that no new window
    // came up.
    delete tipForm;
    ShowTip(nullptr, u"Again", &word, 0, 0x10);
    EXPECT_EQ(tipForm, nullptr) << "the bit is clear";
    ShowTip(nullptr, u"Again", nullptr, TipFlags::Force, 0x10);
    EXPECT_EQ(tipForm, nullptr) << "no flag word";

    // Before start-up has finished only a forced note shows.
    state().startupFinished = 0;
    // Bit 0x20 is still set here, so the refusal comes from the start-up state and not from the
    // flag word.
    ShowTip(nullptr, u"Early", &word, 0, 0x20);
    EXPECT_EQ(tipForm, nullptr);
    ShowTip(nullptr, u"Early", &word, TipFlags::Force, 0x20);
    EXPECT_NE(tipForm, nullptr);
}

TEST_F(SplashTips, SplashCarriesTheStatusText)
{
    settings().flags5 &= ~0x100u;
    ShowSplashScreen();
    EXPECT_EQ(SplashForm, nullptr) << "the option is off";
    settings().flags5 |= 0x100;
    state().startupFinished = 0;
    ShowSplashScreen();
    ASSERT_NE(SplashForm, nullptr);
    EXPECT_TRUE(SplashForm->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(SplashForm->LoadingLabel->text(), QStringLiteral("Loading Zorp Vantor v14.0500"));
    EXPECT_EQ(SplashForm->StatusLabel->text(), QStringLiteral("Loading..."));
    SetStatusText(u"Initializing syntax parsers...", 0);
    EXPECT_EQ(SplashForm->StatusLabel->text(), QStringLiteral("Initializing syntax parsers..."));
    EXPECT_TRUE(main.statusTexts.empty()) << "start-up has not finished";
    // The fixture destructor calls this again, so it has to accept that no splash screen is left.
    CloseSplashScreen();
    EXPECT_EQ(SplashForm, nullptr);
}

TEST_F(SplashTips, TheSplashShowsEveryLineWholeAndIsPaintedAtOnce)
{
    settings().flags5 |= 0x100;
    state().startupFinished = 0;
    ShowSplashScreen();
    ASSERT_NE(SplashForm, nullptr);
    // Painted before start-up goes on: the window system shows it already.
    ASSERT_NE(SplashForm->windowHandle(), nullptr);
    EXPECT_TRUE(SplashForm->windowHandle()->isExposed());
    EXPECT_GE(SplashForm->width(), 568);
    EXPECT_GE(SplashForm->height(), 97);
    // At a font twice as large, with a status text longer than any of start-up.
    QFont large = SplashForm->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    SplashForm->setFont(large);
    SetStatusText(u"Initializing editors and other controls... and a little more besides", 0);
    for (QLabel* label : {SplashForm->LoadingLabel, SplashForm->RightsLabel, SplashForm->ZorpHomeLinkLabel,
                          SplashForm->StatusLabel}) {
        SCOPED_TRACE(label->objectName().toStdString());
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_GE(label->contentsRect().width(), needed);
        EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height());
        // Translated into window coordinates, because a label can be wide enough for its text and
        // still reach past the edge of the window.
        const QRect inWindow(label->mapTo(SplashForm, QPoint()), label->size());
        EXPECT_TRUE(SplashForm->rect().contains(inWindow));
    }
}
