#pragma once
// TGoToLineForm: asks for a line number and a character position, digits
// only. The Go to Line command fills the line label with the document's line
// range, shows the form and reads both fields after OK.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TGoToLineForm : public QDialog {
public:
    explicit TGoToLineForm(QWidget* owner);

    QLabel* GoToLineLabel = nullptr;
    QLineEdit* GoToLineEdit = nullptr;
    QLabel* GoToCharLabel = nullptr;
    QLineEdit* GoToCharEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};
