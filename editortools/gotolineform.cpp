/*
 * Builds a fixed-size dialog with two number fields; OK and Cancel only close it, and the caller
 * reads the fields as text afterwards. Nothing here checks a number against the document, so range
 * and empty input are the caller's to handle.
 */
#include "editortools/gotolineform.h"

#include "foundation_qt/uvistafuncs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The pattern accepts the empty string and digits of any length, so converting the text to an int
// can fail on blank input or on 99999999999. The validator is a child of the edit and is deleted
// with it.
QLineEdit* digitsEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

}  // namespace

TGoToLineForm::TGoToLineForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GoToLineForm"));
    setWindowTitle(QStringLiteral("Go To Line"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    GoToLineEdit = digitsEdit(this);
    // The Alt shortcut comes from the '&' in the text, so a caller that replaces the range needs
    // to keep one.
    GoToLineLabel = new QLabel(QStringLiteral("Go to &line (1-1000):"), this);
    GoToLineLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GoToLineLabel->setBuddy(GoToLineEdit);
    GoToCharEdit = digitsEdit(this);
    GoToCharLabel = new QLabel(QStringLiteral("Go to &char position:"), this);
    GoToCharLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GoToCharLabel->setBuddy(GoToCharEdit);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(GoToLineLabel, 0, 0);
    grid->addWidget(GoToLineEdit, 0, 1);
    grid->addWidget(GoToCharLabel, 1, 0);
    grid->addWidget(GoToCharEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setTabOrder(GoToLineEdit, GoToCharEdit);
    setTabOrder(GoToCharEdit, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    SetVistaFonts(this);
    // Each side grows to its minimum separately: a hint of 180 by 120 gives 216 by 120.
    setFixedSize(sizeHint().expandedTo(QSize(216, 104)));
}
