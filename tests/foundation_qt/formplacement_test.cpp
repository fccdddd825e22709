/*
 * Checks how a window's position is stored as comma-separated text and restored, and how windows
 * are kept on the desktop, sized and centred. In the texts used here the second number matches the
 * count of values after it: left, top, width, height and, as a fifth, the maximized state. Most
 * tests set a geometry, call one helper and compare the text or rectangle exactly, so an error of
 * one pixel fails.
 */
#include "foundation_qt/formplacement.h"

#include "foundation/char16.h"

#include <QApplication>
#include <QScreen>
#include <QRect>
#include <QSize>
#include <QWidget>

// GoogleTest finds this through the argument's type, so it stands outside the unnamed namespace
// below; a failed comparison then prints readable text.
void PrintTo(const StrStoreW& text, std::ostream* os)
{
    *os << toUtf8(text.view());
}

namespace {

// Writes the form's placement over the start text with flag 0. A failure is recorded but does not
// end the test, and the text is returned either way.
StrStoreW placementOf(QWidget& form, const char16_t* start = u"")
{
    StrStoreW text(start);
    EXPECT_TRUE(getFormPlacementString(text, &form, 0));
    return text;
}

}  // namespace

TEST(WindowHelpers, PlacementRoundTripsWithoutDrift)
{
    // Normal and maximized entries alternate and some repeat, so a rectangle that shifts on each
    // restore, or one overwritten by the maximized size, shows up as a different text.
    const char16_t* sequence[] = {u"1,5,40,40,650,600,0,", u"1,5,60,30,500,400,1,", u"1,5,60,30,500,400,1,",
                                  u"1,5,40,40,650,600,0,", u"1,5,40,40,650,600,0,", u"1,5,70,20,300,200,1,"};
    for (bool shown : {false, true}) {
        QWidget form;
        if (shown) form.show();
        for (const char16_t* stored : sequence) {
            ASSERT_EQ(setFormPlacementFromString(stored, &form), 1);
            // Pending window events are handled first, because a change of state can reach the
            // widget through them.
            QApplication::processEvents();
            // Each text ends in a comma, so the maximized digit is the last character but one.
            EXPECT_EQ(form.isMaximized(), stored[u16len(stored) - 2] == u'1');
            EXPECT_EQ(placementOf(form), stored) << "shown " << shown;
        }
    }
}

TEST(WindowHelpers, PlacementNeedsFourIntegersAndASize)
{
    struct Case {
        const char16_t* text;
        int result;
    };
    // Texts with another first number, fewer than four values or no closing comma are refused with
    // 0. A width of 0 or a height of -1 still returns 1, but the geometry stays the same in every
    // row.
    const Case cases[] = {
        {u"1,3,10,10,300,", 0}, {u"", 0}, {u"2,4,10,10,300,300,", 0}, {u"1,4,10,10,300", 0},
        {u"1,4,10,10,0,300,", 1}, {u"1,4,10,10,300,-1,", 1},
    };
    for (const Case& c : cases) {
        QWidget form;
        form.setGeometry(100, 100, 200, 150);
        EXPECT_EQ(setFormPlacementFromString(c.text, &form), c.result);
        EXPECT_EQ(form.geometry(), QRect(100, 100, 200, 150));
    }
    EXPECT_EQ(setFormPlacementFromString(u"1,4,10,10,300,300,", nullptr), 0);
}

TEST(WindowHelpers, PlacementTextKeepsWhatIsNotReplaced)
{
    QWidget form;
    form.setGeometry(100, 120, 200, 150);
    // With flag 1 the stored corner 5,6 stays while the size becomes 200,150 and the state 0. The
    // sixth value, 99, is carried over unchanged.
    StrStoreW text(u"1,6,5,6,7,8,1,99,");
    EXPECT_TRUE(getFormPlacementString(text, &form, 1));
    EXPECT_EQ(text, u"1,6,5,6,200,150,0,99,");
    // Text that cannot be read as a list is replaced by a fresh one with five values.
    EXPECT_EQ(placementOf(form, u"not a list"), u"1,5,100,120,200,150,0,");
    EXPECT_FALSE(getFormPlacementString(text, nullptr, 0));

    std::vector<QWidget*> refreshed;
    // The hook refers to a local vector, so it is cleared before the test ends. A single read of
    // the placement must call it exactly once, with the form itself.
    setWindowStateRefreshHook([&](QWidget* w) { refreshed.push_back(w); });
    placementOf(form);
    setWindowStateRefreshHook({});
    EXPECT_EQ(refreshed, std::vector<QWidget*>{&form});
}

TEST(WindowHelpers, KeepRectOnDesktop)
{
    struct Case {
        int left, top;
        int newLeft, newTop;
        bool moved;
    };
    const QRect desktop(0, 0, 1000, 800);
    // A rectangle is moved once too little of it is left on the desktop. At left 951 only 49
    // pixels show, so it goes to 1000 - 300 = 700, while at 949 it stays. At top 750 exactly 50
    // show and it goes to 800 - 200 = 600, while 749 stays. Negative corners go to 0.
    const Case cases[] = {
        {100, 100, 100, 100, false}, {951, 100, 700, 100, true},  {949, 100, 949, 100, false},
        {-5, -10, 0, 0, true},       {100, 750, 100, 600, true},  {100, 749, 100, 749, false},
    };
    for (const Case& c : cases) {
        int left = c.left, top = c.top, width = 300, height = 200;
        EXPECT_EQ(keepRectOnDesktop(left, top, width, height, desktop), c.moved) << c.left << "," << c.top;
        EXPECT_EQ(left, c.newLeft);
        EXPECT_EQ(top, c.newTop);
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 200);
    }
}

TEST(WindowHelpers, FormsStayOnTheDesktop)
{
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    QWidget form;
    // QRect::right() is x + width - 1, so 11 pixels of the form are on the desktop here; the
    // expected left edge below is therefore computed from x and width.
    form.setGeometry(desktop.right() - 10, 10, 300, 200);
    keepFormOnDesktop(&form);
    EXPECT_EQ(form.geometry(), QRect(desktop.x() + desktop.width() - 300, 10, 300, 200));
    const int width = 250;
    // A null pointer keeps that value as it is, so only the width changes.
    fitFormToDesktop(&form, nullptr, nullptr, &width, nullptr);
    EXPECT_EQ(form.geometry(), QRect(desktop.x() + desktop.width() - 300, 10, 250, 200));
}

TEST(WindowHelpers, DefaultDialogSize)
{
    struct Case {
        QSize desktop;
        int width, height;
    };
    // The larger size needs both 1280 in width and 1050 in height; one pixel less in either gives
    // the smaller one.
    const Case cases[] = {{{1279, 1050}, 750, 442}, {{1280, 1049}, 750, 442}, {{1280, 1050}, 850, 650}};
    for (const Case& c : cases) {
        int width = 0, height = 0;
        getDefaultDialogSize(width, height, c.desktop);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(WindowHelpers, CentredPlacementTextCentresOnTheParent)
{
    QWidget owner;
    owner.setGeometry(100, 100, 1000, 800);
    QWidget form(&owner, Qt::Dialog);
    // The corner lies one pixel before the plain centre: 100 + (1000 - 750) / 2 is 225 and becomes
    // 224, and 100 + (800 - 442) / 2 is 279 and becomes 278. Without a parent the corner is 50,50.
    EXPECT_EQ(centredPlacementText(&form, 750, 442).view(), u"1,4,224,278,750,442,");
    QWidget alone;
    EXPECT_EQ(centredPlacementText(&alone, 850, 650).view(), u"1,4,50,50,850,650,");
}
