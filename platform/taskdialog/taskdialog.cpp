/*
 * Builds a message box from a request and turns the user's choice into an answer. showTaskDialog
 * is the way in: it moves to the user-interface thread where needed, takes a ready answer if there
 * is one, and otherwise constructs the dialog and runs it. Each button closes the dialog with its
 * own id as the result, and after exec returns, answer collects that id with the check box state
 * and the input field's text. A plain request gets only the icon, the content text and the
 * buttons.
 */
#include "platform/taskdialog/taskdialog.h"

#include "platform/taskdialog/taskdialoganswers.h"
#include "platform/taskdialog/taskdialogtext.h"
#include "platform/uithread/uithread.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString qtext(const std::u16string& text)
{
    // The length is passed along, so the text needs no terminator and may hold null characters.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string utext(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// The "&" marks the letter Qt uses as the button's keyboard shortcut.
const char* commonCaption(int id)
{
    switch (id) {
    case TaskButton::Ok: return "OK";
    case TaskButton::Cancel: return "Cancel";
    case TaskButton::Abort: return "&Abort";
    case TaskButton::Retry: return "&Retry";
    case TaskButton::Ignore: return "&Ignore";
    case TaskButton::Yes: return "&Yes";
    case TaskButton::No: return "&No";
    case TaskButton::TryAgain: return "&Try Again";
    case TaskButton::Continue: return "&Continue";
    default: return "?";
    }
}

QLabel* iconLabel(QStyle* style, TaskIcon icon, int size)
{
    QStyle::StandardPixmap pixmap;
    switch (icon) {
    case TaskIcon::Warning: pixmap = QStyle::SP_MessageBoxWarning; break;
    case TaskIcon::Question: pixmap = QStyle::SP_MessageBoxQuestion; break;
    case TaskIcon::Error: pixmap = QStyle::SP_MessageBoxCritical; break;
    case TaskIcon::Information: pixmap = QStyle::SP_MessageBoxInformation; break;
    case TaskIcon::Shield: pixmap = QStyle::SP_VistaShield; break;
    // Null means no icon; the callers then add nothing to the layout.
    default: return nullptr;
    }
    auto* label = new QLabel;
    label->setPixmap(style->standardIcon(pixmap).pixmap(size, size));
    label->setAlignment(Qt::AlignTop);
    return label;
}

constexpr const char* DateFormat = "yyyy-MM-dd";
constexpr const char* TimeFormat = "HH:mm:ss";

}  // namespace

TaskDialog::TaskDialog(const TaskDialogRequest& request, QWidget* parent)
    : QDialog(parent), request(request)
{
    setWindowTitle(qtext(request.title));
    // Without an escape button there is no answer that closing could give, so the close button is
    // taken away; reject ignores Escape for the same reason.
    if (request.escapeButton == 0) setWindowFlag(Qt::WindowCloseButtonHint, false);

    // The widgets are made without a parent. Adding them to a layout installed on the dialog makes
    // them its children, and it deletes them with itself.
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    if (QLabel* icon = iconLabel(style(), request.icon, 32)) top->addWidget(icon);
    auto* texts = new QVBoxLayout;
    top->addLayout(texts, 1);

    if (!request.plain && !request.instruction.empty()) {
        instructionText = textLabel(request.instruction, request.linksActive);
        QFont font = instructionText->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        instructionText->setFont(font);
        texts->addWidget(instructionText);
    }
    contentText = textLabel(request.content, request.linksActive && !request.plain);
    texts->addWidget(contentText);

    if (!request.plain) {
        if ((input = makeInputField())) texts->addWidget(input);
        if (request.marquee) {
            auto* bar = new QProgressBar;
            // An empty range makes Qt show a busy bar without a percentage.
            bar->setRange(0, 0);
            texts->addWidget(bar);
        }
        if (!request.expandedText.empty()) {
            expanded = textLabel(request.expandedText, request.linksActive);
            // Hidden explicitly, or the text would appear together with the dialog.
            expanded->setVisible(false);
            expander = new QPushButton(qtext(request.collapsedCaption));
            expander->setFlat(true);
            // A push button in a dialog is otherwise an automatic default, and Enter would press
            // it when it has the focus.
            expander->setAutoDefault(false);
            connect(expander, &QPushButton::clicked, this, [this] {
                // isVisibleTo leaves the dialog's own visibility out, so the toggle also works
                // before the dialog is shown.
                const bool show = !expanded->isVisibleTo(this);
                expanded->setVisible(show);
                // The lambda captures only `this` and so reads the member; the constructor's
                // parameter of the same name may be gone when the click comes.
                expander->setText(qtext(show ? this->request.expandedCaption : this->request.collapsedCaption));
            });
            texts->addWidget(expander, 0, Qt::AlignLeft);
            texts->addWidget(expanded);
        }
    }

    auto* commandLinkColumn = new QVBoxLayout;
    outer->addLayout(commandLinkColumn);
    auto* buttonRow = new QHBoxLayout;
    outer->addLayout(buttonRow);
    if (!request.plain && !request.verificationText.empty()) {
        verification = new QCheckBox(qtext(request.verificationText));
        verification->setChecked(request.verificationChecked);
        connect(verification, &QCheckBox::clicked, this, [this](bool checked) {
            // The callback is set after construction, so it is looked up at the time of the click
            // and may be empty.
            if (onVerificationClicked) onVerificationClicked(checked);
        });
        buttonRow->addWidget(verification);
    }
    // The stretch takes the spare width, keeping the check box at the left and the buttons at the
    // right.
    buttonRow->addStretch(1);
    addButtons(commandLinkColumn, buttonRow);

    if (!request.plain && !request.footer.empty()) {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        outer->addWidget(line);
        auto* footer = new QHBoxLayout;
        outer->addLayout(footer);
        if (QLabel* icon = iconLabel(style(), request.footerIcon, 16)) footer->addWidget(icon);
        footerText = textLabel(request.footer, request.linksActive);
        footer->addWidget(footerText, 1);
    }
}

QLabel* TaskDialog::textLabel(const std::u16string& text, bool links)
{
    auto* label = new QLabel;
    label->setWordWrap(true);
    if (links) {
        label->setTextFormat(Qt::RichText);
        label->setText(taskDialogRichText(text));
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(label, &QLabel::linkActivated, this, [](const QString& address) {
            // The label only reports the click and opens nothing itself, so an address
            // isOpenableLink refuses has no effect.
            if (isOpenableLink(address)) QDesktopServices::openUrl(QUrl(address));
        });
    } else {
        // Fixed to plain text, because QLabel would otherwise guess the format and could take
        // "<b>" in a message for markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(qtext(text));
    }
    return label;
}

QWidget* TaskDialog::makeInputField()
{
    const QString text = qtext(request.inputText);
    switch (request.inputType) {
    case TaskInputType::None:
        return nullptr;
    case TaskInputType::Memo: {
        auto* memo = new QPlainTextEdit(text);
        return memo;
    }
    case TaskInputType::ComboEdit:
    case TaskInputType::ComboList: {
        auto* combo = new QComboBox;
        // Both kinds share one widget; only ComboEdit lets the user type. The request's text, if
        // there is any, is the only entry.
        combo->setEditable(request.inputType == TaskInputType::ComboEdit);
        if (!text.isEmpty()) combo->addItem(text);
        return combo;
    }
    case TaskInputType::Date: {
        // The same format reads the request's text here, shows the value and writes it back in
        // inputFieldText, so the three must stay in step.
        auto* date = new QDateEdit(QDate::fromString(text, QLatin1String(DateFormat)));
        date->setDisplayFormat(QLatin1String(DateFormat));
        return date;
    }
    case TaskInputType::Time: {
        auto* time = new QTimeEdit(QTime::fromString(text, QLatin1String(TimeFormat)));
        time->setDisplayFormat(QLatin1String(TimeFormat));
        return time;
    }
    default: {
        auto* edit = new QLineEdit(text);
        if (request.inputType == TaskInputType::Password) edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    }
}

void TaskDialog::addButtons(QBoxLayout* commandLinkColumn, QBoxLayout* buttonRow)
{
    const int defaultId = request.defaultAnswer();
    for (int id : request.buttonIds()) {
        QAbstractButton* button;
        if (id >= TaskButton::FirstCustom) {
            // Custom ids count up from FirstCustom, so FirstCustom + 2 is the third caption.
            // buttonIds must give no id beyond the captions, since the index is not checked here.
            const QString caption = qtext(request.customButtons[static_cast<std::size_t>(id - TaskButton::FirstCustom)]);
            if (request.commandLinks) {
                auto* link = new QCommandLinkButton(caption);
                link->setDefault(id == defaultId);
                commandLinkColumn->addWidget(link);
                button = link;
            } else {
                auto* push = new QPushButton(caption);
                push->setDefault(id == defaultId);
                buttonRow->addWidget(push);
                button = push;
            }
        } else {
            auto* push = new QPushButton(QString::fromLatin1(commonCaption(id)));
            push->setDefault(id == defaultId);
            buttonRow->addWidget(push);
            button = push;
        }
        // done closes the dialog with the id as its result, which answer reads through result().
        // The id is captured by value because the loop variable is gone by the time of the click.
        connect(button, &QAbstractButton::clicked, this, [this, id] { done(id); });
        if (id == defaultId) button->setFocus();
        buttons[id] = button;
    }
}

QAbstractButton* TaskDialog::button(int id) const
{
    const auto it = buttons.find(id);
    return it == buttons.end() ? nullptr : it->second;
}

void TaskDialog::reject()
{
    // Qt sends Escape and the window's close button here, so both answer as the escape button
    // would. With none set, nothing happens and the dialog stays open.
    if (request.escapeButton != 0) done(request.escapeButton);
}

std::u16string TaskDialog::inputFieldText() const
{
    // A null `input` fails each cast and the request's text comes back unchanged. QTimeEdit and
    // QDateEdit are siblings, so their order does not matter.
    if (auto* edit = dynamic_cast<QLineEdit*>(input)) return utext(edit->text());
    if (auto* memo = dynamic_cast<QPlainTextEdit*>(input)) return utext(memo->toPlainText());
    if (auto* combo = dynamic_cast<QComboBox*>(input)) return utext(combo->currentText());
    if (auto* time = dynamic_cast<QTimeEdit*>(input)) return utext(time->time().toString(QLatin1String(TimeFormat)));
    if (auto* date = dynamic_cast<QDateEdit*>(input)) return utext(date->date().toString(QLatin1String(DateFormat)));
    return request.inputText;
}

TaskDialogAnswer TaskDialog::answer() const
{
    // Without a check box, the state given in the request is returned as it came.
    return {result(), verification ? verification->isChecked() : request.verificationChecked, inputFieldText()};
}

TaskDialogAnswer showTaskDialog(const TaskDialogRequest& request, QWidget* parent,
                                std::function<void(bool checked)> onVerificationClicked)
{
    if (!isUiThread() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Asked by another thread of a window program: the box is the
        // user-interface thread's, and this thread waits for the answer.
        TaskDialogAnswer answer;
        // The call repeats itself on the user-interface thread, where the test above is false. The
        // lambda refers to this function's locals, so they must live until it has run.
        runOnUiThread([&] { answer = showTaskDialog(request, parent, onVerificationClicked); });
        return answer;
    }
    // Tried before any widget exists, so an answer given this way needs no window.
    if (std::optional<TaskDialogAnswer> answer = answerWithoutDialog(request)) return *answer;
    TaskDialog dialog(request, parent);
    // Set before exec, since clicks arrive while exec runs its event loop.
    dialog.onVerificationClicked = std::move(onVerificationClicked);
    dialog.exec();
    return dialog.answer();
}
