/*
 * Builds the find or replace dialog from a set of search options and reports the user's choice
 * through the dialog's result code. The constructor fills the controls and ties the buttons to
 * that result, while updateButtons keeps their enabled state in step with the input. Closing the
 * dialog saves nothing by itself: store must be called to write the controls back into an options
 * object. Controls that belong to replacing are created only in Replace mode, and later code tests
 * their pointers for null instead of asking for the mode again.
 */
#include "editortools/searchdialog.h"

#include "editortools/textsearch.h"
#include "foundation_qt/qtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Entries a history keeps.
constexpr std::size_t HistoryLength = 20;

// The first entry added to an empty combo box becomes its current text, so the newest history
// entry is already in the edit field.
QComboBox* historyCombo(QWidget* parent, const std::vector<std::u16string>& history)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Enter adds nothing to the list. The history changes only through putFirst.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(30);
    // Sizing by the minimum length keeps a long history entry from widening the dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const std::u16string& text : history) combo->addItem(toQString(text));
    return combo;
}

// Keeps the history newest first and without duplicates: "b" put into a, b, c gives b, a, c. The
// comparison is exact, so texts differing only in case are separate entries. An empty text is
// stored like any other.
void putFirst(std::vector<std::u16string>& history, const QString& text)
{
    const std::u16string entry(viewOf(text));
    history.erase(std::remove(history.begin(), history.end(), entry), history.end());
    history.insert(history.begin(), entry);
    // A new text put into a full history makes 21 entries, and the oldest, at the end, drops out.
    if (history.size() > HistoryLength) history.resize(HistoryLength);
}

// Both buttons have the group box as parent, which makes them exclusive with each other and
// independent of the other pairs. One is checked from the start, so reading a single button of a
// pair is enough to know the choice. The pointers are passed by reference to set the dialog's
// members.
QGroupBox* radioPair(QWidget* parent, const QString& title, QRadioButton*& first, const QString& firstText,
                     QRadioButton*& second, const QString& secondText, bool secondChecked)
{
    auto* box = new QGroupBox(title, parent);
    first = new QRadioButton(firstText, box);
    second = new QRadioButton(secondText, box);
    (secondChecked ? second : first)->setChecked(true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

} // namespace

TSearchDialog::TSearchDialog(QWidget* owner, Mode mode, const QString& caption, const SearchDialogOptions& options,
                             const QString& initialText)
    : QDialog(owner), mode(mode)
{
    setObjectName(mode == Find ? QStringLiteral("FindDialog") : QStringLiteral("ReplaceDialog"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* texts = new QFormLayout;
    SearchTextCombo = historyCombo(this, options.searches);
    // An empty initial text leaves the newest search in the field.
    if (!initialText.isEmpty()) SearchTextCombo->setEditText(initialText);
    texts->addRow(QStringLiteral("&Text to find:"), SearchTextCombo);
    if (mode == Replace) {
        ReplaceTextCombo = historyCombo(this, options.replaces);
        texts->addRow(QStringLiteral("Replace &with:"), ReplaceTextCombo);
    }

    auto* optionBox = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionLayout = new QVBoxLayout(optionBox);
    // Creates a box, stores it in the member passed by reference and checks it if its bit is set
    // in the options.
    auto check = [&](QCheckBox*& box, const QString& text, unsigned bit) {
        box = new QCheckBox(text, optionBox);
        box->setChecked(options.options & bit);
        optionLayout->addWidget(box);
    };
    check(CaseSensitiveCheck, QStringLiteral("&Case sensitive"), SearchOption::CaseSensitive);
    check(WholeWordsCheck, QStringLiteral("W&hole words only"), SearchOption::WholeWords);
    check(RegexCheck, QStringLiteral("Regular e&xpression"), SearchOption::RegularExpression);
    if (mode == Replace) {
        check(RegexSubstitutionCheck, QStringLiteral("Regular expression &substitution ($1, ${name})"),
              SearchOption::RegexSubstitution);
        check(PromptOnReplaceCheck, QStringLiteral("&Prompt on replace"), SearchOption::PromptOnReplace);
    }

    auto* places = new QGridLayout;
    places->addWidget(radioPair(this, QStringLiteral("Direction"), ForwardRadio, QStringLiteral("F&orward"),
                                BackwardRadio, QStringLiteral("&Backward"), options.direction == SearchBackward),
                      0, 0);
    places->addWidget(radioPair(this, QStringLiteral("Origin"), FromCaretRadio, QStringLiteral("From c&aret"),
                                FromTextStartRadio, QStringLiteral("&Entire text"),
                                options.start == SearchFromTextStart),
                      0, 1);
    if (mode == Replace)
        places->addWidget(radioPair(this, QStringLiteral("Replace all in"), WholeTextRadio,
                                    QStringLiteral("Whole te&xt"), SelectionRadio, QStringLiteral("Se&lected text"),
                                    options.replaceAllBounds == ReplaceInSelection),
                          1, 0);

    FindBtn = new QPushButton(mode == Find ? QStringLiteral("&Find") : QStringLiteral("&Replace"), this);
    FindBtn->setDefault(true);
    if (mode == Replace) ReplaceAllBtn = new QPushButton(QStringLiteral("Replace &All"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // Without this, Cancel would become the default button on receiving focus, and Enter would
    // then press it.
    CancelBtn->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FindBtn);
    if (ReplaceAllBtn) buttons->addWidget(ReplaceAllBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(texts);
    left->addWidget(optionBox);
    left->addLayout(places);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // done closes the dialog with the given code, which lets the caller tell finding from
    // replacing all and from a cancel.
    connect(FindBtn, &QPushButton::clicked, this, [this] { done(FindChosen); });
    if (ReplaceAllBtn) connect(ReplaceAllBtn, &QPushButton::clicked, this, [this] { done(ReplaceAllChosen); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SearchTextCombo, &QComboBox::editTextChanged, this, [this] { updateButtons(); });
    if (RegexSubstitutionCheck) connect(RegexCheck, &QCheckBox::toggled, this, [this] { updateButtons(); });
    // The signals above report only later changes, so the state for the initial text and options
    // is set here.
    updateButtons();
    // With the text selected, typing replaces the suggested search at once.
    SearchTextCombo->lineEdit()->selectAll();
    SearchTextCombo->setFocus();
}

void TSearchDialog::updateButtons()
{
    const bool hasText = !SearchTextCombo->currentText().isEmpty();
    FindBtn->setEnabled(hasText);
    if (ReplaceAllBtn) ReplaceAllBtn->setEnabled(hasText);
    // Disabling the box leaves its check mark alone, so the choice is still there when regular
    // expressions are turned on again, and store reads it in either state.
    if (RegexSubstitutionCheck) RegexSubstitutionCheck->setEnabled(RegexCheck->isChecked());
}

// Writes the controls into the options, whichever button closed the dialog. In Find mode the
// replace history, the replace bounds and the two replace-only option bits keep their earlier
// values.
void TSearchDialog::store(SearchDialogOptions& options) const
{
    putFirst(options.searches, SearchTextCombo->currentText());
    if (ReplaceTextCombo) putFirst(options.replaces, ReplaceTextCombo->currentText());
    // Starting from the existing bits preserves those that have no box here. With bits 101, an
    // unchecked box for 001 gives 100, and a missing box leaves 101.
    unsigned bits = options.options;
    auto take = [&bits](const QCheckBox* box, unsigned bit) {
        if (!box) return;
        bits = box->isChecked() ? bits | bit : bits & ~bit;
    };
    take(CaseSensitiveCheck, SearchOption::CaseSensitive);
    take(WholeWordsCheck, SearchOption::WholeWords);
    take(RegexCheck, SearchOption::RegularExpression);
    take(RegexSubstitutionCheck, SearchOption::RegexSubstitution);
    take(PromptOnReplaceCheck, SearchOption::PromptOnReplace);
    options.options = bits;
    options.direction = BackwardRadio->isChecked() ? SearchBackward : SearchForward;
    options.start = FromTextStartRadio->isChecked() ? SearchFromTextStart : SearchFromCaret;
    if (SelectionRadio) options.replaceAllBounds = SelectionRadio->isChecked() ? ReplaceInSelection : ReplaceWholeText;
}
