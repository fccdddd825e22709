// The progress window of a web request.
#include "documents/updatecheckform.h"

#include "app/editviewsetup.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/fileinfoextraclass.h"
#include "foundation_qt/formplacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

namespace {

constexpr uint32_t AutoClose = 0x8;          // Flags4
constexpr uint32_t KeepOnTop = 0x200000;     // Flags4
constexpr int LogRole = 32;                  // ConfigureEditView: a log view

interfaceclass* settings()
{
    return prg ? prg->interfaceSettings.get() : nullptr;
}

QString qtext(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The window is built completely here but not shown. Its request is attached later with
// setRequest(), and the state of the buttons and check boxes is set in showEvent().
TUpdateCheckForm::TUpdateCheckForm(QWidget* owner) : QDialog(owner)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(500, 250);
    resize(542, 371);

    mainLabel_ = new QLabel(tr("Checking for updates, please wait..."), this);
    progressBar_ = new QProgressBar(this);
    // A range of 0 to 0 makes QProgressBar show a moving busy bar. markDone() gives it a real
    // range.
    progressBar_->setRange(0, 0);
    progressBar_->setTextVisible(false);
    log_ = new QsciScintilla(this);
    autoClose_ = new QCheckBox(tr("&Automatically close this dialog when done"), this);
    keepOnTop_ = new QCheckBox(tr("&Keep window on top"), this);
    closeButton_ = new QPushButton(tr("Close"), this);
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    closeButton_->setDefault(true);

    auto* checks = new QVBoxLayout;
    checks->addWidget(autoClose_);
    checks->addWidget(keepOnTop_);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(checks);
    bottom->addStretch(1);
    bottom->addWidget(closeButton_);
    bottom->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mainLabel_);
    layout->addWidget(progressBar_);
    layout->addWidget(log_, 1);
    layout->addLayout(bottom);

    connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(autoClose_, &QCheckBox::clicked, this, [this] { AutoCloseCheckBoxClick(); });
    connect(keepOnTop_, &QCheckBox::clicked, this, [this] { KeepOnTopCheckBoxClick(); });

    // Restoring the placement raises no write-back, because savePlacement() ignores a window that
    // is not visible yet.
    if (const interfaceclass* s = settings()) {
        setFormPlacementFromString(s->openFromWebProgressFormPosition.getText(), this);
        keepOnTopState_ = (s->flags4 & KeepOnTop) != 0;
    }
    // Done before the first show, since changing a window flag in Qt hides a window that is
    // already visible.
    if (keepOnTopState_) setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

TUpdateCheckForm::~TUpdateCheckForm()
{
    // The record may already point to a newer window, so its pointer is cleared only while it
    // still names this one.
    if (request_ && request_->progressWindow == this) request_->progressWindow = nullptr;
}

void TUpdateCheckForm::forgetRequest(const fileinfoextraclass* request)
{
    if (request_ == request) request_ = nullptr;
}

void TUpdateCheckForm::setMainText(const StrStoreW& text)
{
    mainLabel_->setText(qtext(text.view()));
}

// Stays true after the request has ended, because Waiting is a wish of the caller and is not
// cleared with Done. requestFinished() and CloseBtnClick() rely on that.
bool TUpdateCheckForm::callerWaits() const
{
    return request_ && (request_->state & fileinfoextraclass::Waiting);
}

// The log is read-only for the user and an editor in that state takes no appended text, so the
// flag is lifted for the append and put back as it was.
void TUpdateCheckForm::addProgressLine(std::u16string_view line)
{
    const bool readOnly = log_->isReadOnly();
    log_->setReadOnly(false);
    // The line break goes before the new line, not after it, so the log never ends in an empty
    // line of its own making.
    if (log_->length() > 0) log_->append(QStringLiteral("\n"));
    log_->append(qtext(line));
    const int last = log_->lines() - 1;
    log_->setCursorPosition(last, 0);
    log_->ensureLineVisible(last);
    log_->setReadOnly(readOnly);
}

// Runs once. A failed request gets here twice, first before its error message and then through
// requestFinished(), and without the flag the label would end in " DONE DONE".
void TUpdateCheckForm::markDone()
{
    if (done_) return;
    done_ = true;
    log_->setReadOnly(true);
    cancelButton_->setEnabled(false);
    closeButton_->setEnabled(true);
    closeButton_->show();
    closeButton_->setFocus();
    mainLabel_->setText(mainLabel_->text() + QStringLiteral(" DONE"));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(100);
}

// The window closes by itself when the option is set or a caller waits, but only for a result of 0
// or more. After a failure it stays open with its log.
void TUpdateCheckForm::requestFinished()
{
    markDone();
    const interfaceclass* s = settings();
    const bool autoClose = (s && (s->flags4 & AutoClose)) || callerWaits();
    if (autoClose && request_ && request_->result >= 0) CloseBtnClick();
    else if (!closed_) SetWindowTopmost(this, keepOnTopState_, true);
}

void TUpdateCheckForm::loadAutoCloseOption()
{
    const interfaceclass* s = settings();
    autoClose_->setChecked(s && (s->flags4 & AutoClose));
}

// Must run before hide(), since a hidden window is not recorded.
void TUpdateCheckForm::savePlacement()
{
    interfaceclass* s = settings();
    if (s && isVisible()) getFormPlacementString(s->openFromWebProgressFormPosition, this);
}

void TUpdateCheckForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A finished window that is shown again keeps the button states set by markDone().
    if (done_) return;
    cancelButton_->setEnabled(true);
    closeButton_->setEnabled(false);
    ConfigureEditView(log_, LogRole);
    // A fixed-pitch face at the size of the window's own (interface) font.
    QFont logFont = font();
    logFont.setFamilies({QStringLiteral("Courier New")});
    logFont.setStyleHint(QFont::TypeWriter);
    log_->setFont(logFont);
    log_->setMarginsFont(log_->font());
    // Margins 1 to 4 get no width, which leaves margin 0 for the line numbers, as wide as five
    // digits.
    for (int margin = 1; margin < 5; ++margin) log_->setMarginWidth(margin, 0);
    log_->setMarginType(0, QsciScintilla::NumberMargin);
    log_->setMarginWidth(0, QStringLiteral("00000"));
    log_->setReadOnly(true);
    // With a waiting caller the window closes by itself on success, so both options are hidden.
    const bool waits = callerWaits();
    autoClose_->setEnabled(!waits);
    keepOnTop_->setEnabled(!waits);
    autoClose_->setVisible(!waits);
    keepOnTop_->setVisible(!waits);
    if (!waits) keepOnTop_->setChecked(keepOnTopState_);
    loadAutoCloseOption();
}

void TUpdateCheckForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The setting is shared by all these windows, so it is read again whenever this one becomes
    // active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) loadAutoCloseOption();
}

void TUpdateCheckForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    savePlacement();
}

void TUpdateCheckForm::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    savePlacement();
}

// The close event is always refused. reject() decides whether the request is cancelled or the
// window is hidden.
void TUpdateCheckForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

// While the request runs this cancels it, and once it is done this closes the window. Between a
// cancel and markDone() both buttons are disabled and nothing happens.
void TUpdateCheckForm::reject()
{
    if (cancelButton_->isEnabled()) CancelBtnClick();
    else if (closeButton_->isEnabled()) CloseBtnClick();
}

void TUpdateCheckForm::CancelBtnClick()
{
    // Disabled before abort(), so that a markDone() reached from within that call can enable Close
    // without being undone here.
    cancelButton_->setEnabled(false);
    closeButton_->setEnabled(false);
    if (request_) request_->abort();
}

// Deletion is deferred because this can run inside requestFinished(), which is still using the
// window. The closed_ flag keeps a second click from handing the same object to the owner list
// twice.
void TUpdateCheckForm::CloseBtnClick()
{
    if (closed_) return;
    closed_ = true;
    if (prg && prg->runState) prg->runState->ownedObjects.emplace_back(this);
    else deleteLater();
    if (callerWaits()) EnableMainWindows(true);
    savePlacement();
    hide();
}

void TUpdateCheckForm::AutoCloseCheckBoxClick()
{
    interfaceclass* s = settings();
    if (!s) return;
    if (autoClose_->isChecked()) s->flags4 |= AutoClose;
    else s->flags4 &= ~AutoClose;
}

void TUpdateCheckForm::KeepOnTopCheckBoxClick()
{
    keepOnTopState_ = keepOnTop_->isChecked();
    SetWindowTopmost(this, keepOnTopState_, true);
}
