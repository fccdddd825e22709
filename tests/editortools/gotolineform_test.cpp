// The go-to-line form.
#include "editortools/gotolineform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each character goes out as its own key press with key code 0, so the event's text is what
// carries it. sendEvent delivers at once, and the field has handled the whole text when this
// returns.
void type(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

}  // namespace

TEST(GoToLineForm, TakesOnlyDigitsAndBothFieldsAreReadAfterOk)
{
    TGoToLineForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), "Go To Line");
    EXPECT_EQ(form.GoToLineLabel->text(), "Go to &line (1-1000):");
    EXPECT_EQ(form.GoToCharLabel->text(), "Go to &char position:");
    form.GoToLineLabel->setText("Go to &line (1-37):");   // as the command sets it
    // Queued before exec(), which blocks until the form closes; the timer fires inside its event
    // loop, and the click on OK ends that loop.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.GoToLineLabel->text(), "Go to &line (1-37):");
        // Refused characters drop out one by one: "1x2-" leaves "12", " 7a" leaves "7".
        type(form.GoToLineEdit, "1x2-");
        type(form.GoToCharEdit, " 7a");
        form.OKBtn->click();
    });
    ASSERT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.GoToLineEdit->text(), "12");
    EXPECT_EQ(form.GoToCharEdit->text(), "7");
}

TEST(GoToLineForm, CancelRejects)
{
    TGoToLineForm form(nullptr);
    QTimer::singleShot(0, &form, [&] { form.CancelBtn->click(); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
}
