// The message box's requests shown in the real task dialog, operated as a user would.
#include "app/taskmessagebox.h"

#include "platform/taskdialog/taskdialog.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

namespace {

// Shows each box in a real dialog and lets `operate` act on it; a dialog still
// open afterwards is answered with its default button.
struct RealDialogDriver {
    std::function<void(TaskDialog&)> operate;
    TaskDialogAnswerHook previous;
    bool stayedOpen = false;

    explicit RealDialogDriver(std::function<void(TaskDialog&)> op) : operate(std::move(op))
    {
        previous = setTaskDialogAnswerHook([this](const TaskDialogRequest& r) {
            TaskDialog dialog(r, nullptr);
            dialog.show();
            operate(dialog);
            stayedOpen = dialog.isVisible();
            if (stayedOpen) dialog.button(r.defaultAnswer())->click();
            return dialog.answer();
        });
    }
    ~RealDialogDriver() { setTaskDialogAnswerHook(std::move(previous)); }
};

void pressEscape(TaskDialog& dialog)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
}

}  // namespace

TEST(TaskMessageBox, EscapeInTheShownDialog)
{
    struct Case {
        unsigned type;
        unsigned flags;
        int answer;      // 2 when Escape closed it, else the default button
        bool stayedOpen;
    };
    const Case cases[] = {
        {0x10024, 0, 2, false},                 // Yes/No question: Cancel
        {0x10040, 0, 2, false},                 // OK only
        {0x10005, 0, 2, false},                 // Cancel, Retry
        {0x10024, 0x600, 100, true},            // Yes, No, Save, Don't Save without Cancel
        {0x10024, 0x200, 2, false},             // ... with Cancel
    };
    for (const Case& c : cases) {
        RealDialogDriver driver(pressEscape);
        JkTDInfo info;
        info.flags = c.flags;
        EXPECT_EQ(TaskMessageBox(nullptr, u"text", u"Zorp: Caption", c.type, nullptr, &info), c.answer)
            << std::hex << c.type << " " << c.flags;
        EXPECT_EQ(driver.stayedOpen, c.stayedOpen);
    }
}

TEST(TaskMessageBox, TypedInputComesBackFromTheShownDialog)
{
    RealDialogDriver driver([](TaskDialog& dialog) {
        static_cast<QLineEdit*>(dialog.inputField())->setText(QStringLiteral("typed"));
        dialog.button(TaskButton::Cancel)->click();
    });
    JkTDInfo info;
    info.inputType = JkTDInfo::InputEdit;
    info.inputText.setString(u"start");
    EXPECT_EQ(TaskMessageBox(nullptr, u"Name?", u"Zorp: Name", 0x1, nullptr, &info), TaskButton::Cancel);
    EXPECT_EQ(*info.inputText.getStringValue(), u"typed");
}
