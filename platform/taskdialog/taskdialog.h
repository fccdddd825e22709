#pragma once
// The task dialog window: icon, instruction, content, input field, progress
// bar, expander, command links, verification box, button row and footer, laid
// out from one request. Each button closes the dialog with its id as result;
// Escape and the close box answer the request's escape button, or nothing.

#include "platform/taskdialog/taskdialogrequest.h"

#include <QDialog>

#include <functional>
#include <map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;

class TaskDialog : public QDialog {
public:
    // The version of this dialog layer, as the program's information names it.
    static constexpr const char16_t* Version = u"1.0";

    TaskDialog(const TaskDialogRequest& request, QWidget* parent);

    // Called with the box's new state each time the user clicks the verification box.
    std::function<void(bool checked)> onVerificationClicked;

    // The button pressed (0 before one was), the verification box and the input text.
    TaskDialogAnswer answer() const;

    QAbstractButton* button(int id) const;
    QCheckBox* verificationBox() const { return verification; }
    QWidget* inputField() const { return input; }
    QPushButton* expanderButton() const { return expander; }
    QLabel* expandedLabel() const { return expanded; }
    QLabel* instructionLabel() const { return instructionText; }
    QLabel* contentLabel() const { return contentText; }
    QLabel* footerLabel() const { return footerText; }

    void reject() override;

private:
    QLabel* textLabel(const std::u16string& text, bool links);
    QWidget* makeInputField();
    void addButtons(class QBoxLayout* commandLinkColumn, class QBoxLayout* buttonRow);
    std::u16string inputFieldText() const;

    TaskDialogRequest request;
    std::map<int, QAbstractButton*> buttons;
    QCheckBox* verification = nullptr;
    QWidget* input = nullptr;
    QPushButton* expander = nullptr;
    QLabel* expanded = nullptr;
    QLabel* instructionText = nullptr;
    QLabel* contentText = nullptr;
    QLabel* footerText = nullptr;
};

// Shows the request modally over `parent` (may be null) and answers, unless one
// of the routes of taskdialoganswers.h answers it without a dialog. Asked by
// a thread other than the user-interface thread, the request is handed to
// that thread (routes and dialog alike) and the asking thread waits for the
// answer (in a window program; without one the routes answer on the asking
// thread).
TaskDialogAnswer showTaskDialog(const TaskDialogRequest& request, QWidget* parent,
                                std::function<void(bool checked)> onVerificationClicked = {});
