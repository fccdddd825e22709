/*
 * Checks two kinds of guard: a scope object that saves a widget's cursor and text and puts them
 * back when it ends, and timed entry into a lock. The scope checks stand after the closing brace
 * because the destructor does the restoring. The polling test uses a fake lock and a counting
 * sleep, while the real lock is tried from a second thread because its holder may always enter
 * again.
 */
#include "foundation_qt/criticalsection.h"
#include "foundation_qt/windowcontrol.h"

#include <QGuiApplication>
#include <QLabel>

#include <future>

TEST(WindowHelpers, BusyScopePutsBackCursorAndText)
{
    QLabel label(QStringLiteral("Ready"));
    label.setCursor(Qt::IBeamCursor);
    {
        WindowControl busy(WindowControl::KeepScreenCursor | WindowControl::KeepControlText |
                               WindowControl::KeepControlCursor,
                           &label);
        busy.setBusyCursor();
        EXPECT_EQ(screenCursor(), Qt::WaitCursor);
        label.setText(QStringLiteral("Working..."));
        label.setCursor(Qt::ForbiddenCursor);
    }
    EXPECT_EQ(screenCursor(), Qt::ArrowCursor);
    // No override may be left on Qt's cursor stack, or it would go on hiding the widgets' own
    // cursors.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(label.text(), QStringLiteral("Ready"));
    EXPECT_EQ(label.cursor().shape(), Qt::IBeamCursor);
}

TEST(WindowHelpers, NestedBusyScopesAndFlagsLeftOut)
{
    QWidget form;
    form.setWindowTitle(QStringLiteral("Form"));
    {
        WindowControl outer(WindowControl::KeepScreenCursor, &form);
        outer.setBusyCursor();
        {
            WindowControl inner(WindowControl::KeepScreenCursor | WindowControl::KeepControlText, &form);
            inner.setBusyCursor();
            form.setWindowTitle(QStringLiteral("Busy"));
        }
        // The inner scope puts back the title it saved, but the wait cursor stays because the
        // outer scope still needs it.
        EXPECT_EQ(screenCursor(), Qt::WaitCursor);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Form"));
        form.setWindowTitle(QStringLiteral("Changed"));
    }
    EXPECT_EQ(screenCursor(), Qt::ArrowCursor);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Changed"));   // flag 0x2 not asked for

    auto* gone = new QLabel(QStringLiteral("x"));
    {
        WindowControl busy(WindowControl::KeepControlText | WindowControl::KeepControlCursor, gone, nullptr);
        // The widget dies before the scope does, so the destructor must notice this and leave the
        // label alone.
        delete gone;
    }
    WindowControl none(WindowControl::KeepControlText, nullptr);
}

TEST(WindowHelpers, TryEnterPollsEvery50Milliseconds)
{
    // Refuses the first 1000 attempts, far more than any row makes, so each call ends through its
    // time limit.
    struct HeldLock {
        int attempts = 0;
        bool try_lock() { return ++attempts > 1000; }
    };
    struct Case {
        int limit;
        int attempts;
    };
    // The lock is tried once at the start and again after each sleep of 50, until the sleeps reach
    // the limit. A limit of 120 takes three sleeps, 150 in all, and so four attempts; 151 takes a
    // fourth sleep and a fifth attempt.
    for (const Case c : {Case{0, 1}, Case{49, 2}, Case{50, 2}, Case{120, 4}, Case{150, 4}, Case{151, 5}}) {
        HeldLock lock;
        int slept = 0;
        EXPECT_FALSE(tryEnterPolling(lock, c.limit, [&](int ms) { slept += ms; }));
        EXPECT_EQ(lock.attempts, c.attempts) << c.limit;
        EXPECT_EQ(slept, 50 * (c.attempts - 1));
    }
}

TEST(WindowHelpers, CriticalSectionIsReentrantAndBoundedForOthers)
{
    CriticalSection section;
    ASSERT_TRUE(tryEnterCriticalSection(section, 0));
    EXPECT_TRUE(tryEnterCriticalSection(section, 0));   // the holder enters again
    // Another thread has to ask, since the holder would simply get in again; get() waits for its
    // answer.
    EXPECT_FALSE(std::async(std::launch::async, [&] { return tryEnterCriticalSection(section, 0); }).get());
    // Two entries were made, so two unlocks are needed before another thread can enter.
    section.unlock();
    section.unlock();
    EXPECT_TRUE(std::async(std::launch::async, [&] {
                    const bool entered = tryEnterCriticalSection(section, 0);
                    // Only the thread that entered may leave, so the unlock happens here and not
                    // in the test's own thread.
                    if (entered) section.unlock();
                    return entered;
                }).get());
}
