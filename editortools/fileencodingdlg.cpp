/*
 * Runs as a modal dialog in one of two modes: ExecuteOpen and ExecuteSave each store the caller's
 * file dialog, fill the encoding list, preselect a code page, and write results back only after
 * OK. The combo box and codePages are parallel, with one number for each row, separators included,
 * so rows must be added to both together. Browsing runs the stored file dialog and refreshes the
 * path field. When the user picks another encoding, cbEncodingsChange steps off separators and
 * enables the signature box for Unicode code pages only.
 */
#include "editortools/fileencodingdlg.h"

#include "app/encodinglist.h"
#include "foundation_qt/programfiledialog.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/uvistafuncs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// First text of the path field: ExecuteOpen replaces it before the dialog shows, whereas a save
// leaves it until a browse succeeds.
constexpr char16_t ReadOnlyPathText[] = u"(read only - to change use browse button or double-click)";
constexpr char16_t MultipleFilesText[] = u"(multiple files selected - use browse button or double-click to change)";

}  // namespace

TFileEncodingDlg::TFileEncodingDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FileEncodingDlg"));
    setMinimumWidth(500);
    setMinimumHeight(150);
    setMaximumHeight(157);
    resize(500, 150);

    Label1 = new QLabel(QStringLiteral("&File path:"), this);
    edPath = new QLineEdit(toQString(std::u16string_view(ReadOnlyPathText)), this);
    edPath->setReadOnly(true);
    edPath->installEventFilter(this);
    Label1->setBuddy(edPath);
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setAutoDefault(false);
    Label2 = new QLabel(QStringLiteral("&Encoding:"), this);
    cbEncodings = new QComboBox(this);
    cbEncodings->setMaxVisibleItems(20);
    Label2->setBuddy(cbEncodings);
    cbPreamble = new QCheckBox(QStringLiteral("&Use encoding signature"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setAutoDefault(false);
    TipPanel = new QFrame(this);
    Label3 = new QLabel(QStringLiteral("TIP: To use this dialog, hold 'Shift' while selecting most Open/Save commands."),
                        TipPanel);
    auto* tipLayout = new QHBoxLayout(TipPanel);
    tipLayout->setContentsMargins(4, 2, 4, 2);
    tipLayout->addWidget(Label3);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edPath, 0, 1);
    grid->addWidget(btnBrowse, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cbEncodings, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbPreamble);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(TipPanel);
    setTabOrder(edPath, btnBrowse);
    setTabOrder(btnBrowse, cbEncodings);
    setTabOrder(cbEncodings, cbPreamble);
    setTabOrder(cbPreamble, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(cbEncodings, &QComboBox::currentIndexChanged, this, [this] { cbEncodingsChange(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    SetVistaFonts(this);
    FormCreate();
}

void TFileEncodingDlg::FormCreate()
{
    mode = OpenMode;
}

// Makes a double-click on the path field act as the browse button; returning true keeps the event
// from the line edit.
bool TFileEncodingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edPath && event->type() == QEvent::MouseButtonDblClick) {
        btnBrowseClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFileEncodingDlg::ExecuteOpen(ProgramFileDialog* dialog, StrStoreW& fileName, int& codePage, bool& autodetect)
{
    mode = OpenMode;
    openDialog = dialog;
    saveDialog = nullptr;
    cbPreamble->setVisible(false);
    fillEncodings();
    selectCodePage(codePage);
    updatePathText();
    if (exec() != Accepted) return false;
    // With two or more files chosen, this is the placeholder text, not a path.
    fileName = StrStoreW(viewOf(edPath->text()));
    const int chosen = selectedCodePage();
    // Code page 65001 comes back as 65001 with autodetect false; the autodetect entry, -1 in the
    // list, comes back as 0 with autodetect true.
    codePage = chosen < 0 ? 0 : chosen;
    autodetect = chosen == Autodetect;
    return true;
}

bool TFileEncodingDlg::ExecuteSave(ProgramFileDialog* dialog, int& codePage, bool& preamble)
{
    saveDialog = dialog;
    openDialog = nullptr;
    mode = SaveMode;
    // The box must be made visible before selectCodePage, which doesn't update the enabled state
    // of a hidden box.
    cbPreamble->setVisible(true);
    fillEncodings();
    selectCodePage(codePage);
    cbPreamble->setChecked(preamble);
    if (exec() != Accepted) return false;
    codePage = selectedCodePage();
    preamble = cbPreamble->isChecked();
    return true;
}

int TFileEncodingDlg::selectedCodePage() const
{
    const int index = cbEncodings->currentIndex();
    return index >= 0 && index < static_cast<int>(codePages.size()) ? codePages[index] : Autodetect;
}

void TFileEncodingDlg::fillEncodings()
{
    if (filledFor == mode) return;
    // Clearing and adding rows would emit index changes while the box and codePages disagree, so
    // signals stay off until the function ends.
    const QSignalBlocker quiet(cbEncodings);
    cbEncodings->clear();
    codePages.clear();
    if (mode == OpenMode) {
        cbEncodings->addItem(QStringLiteral("Unicode (autodetect)"));
        codePages.push_back(Autodetect);
    }
    int group = -1;
    for (const EncodingDescription& entry : EncodingList()) {
        // A separator goes in only between two groups, so it never comes first and an entry stands
        // directly above it. Groups 1, 1, 2 in open mode give autodetect, entry, entry, separator,
        // entry.
        if (group >= 0 && entry.group != group) {
            cbEncodings->insertSeparator(cbEncodings->count());
            codePages.push_back(Separator);
        }
        group = entry.group;
        cbEncodings->addItem(toQString(entry.displayName));
        codePages.push_back(entry.codePage);
    }
    filledFor = mode;
    cbEncodings->setCurrentIndex(0);
}

// Selects the first entry with this code page; one that isn't in the list leaves the selection as
// it is. Signals are blocked, so the signature box is updated explicitly.
void TFileEncodingDlg::selectCodePage(int codePage)
{
    for (std::size_t i = 0; i < codePages.size(); ++i) {
        if (codePages[i] != codePage) continue;
        const QSignalBlocker quiet(cbEncodings);
        cbEncodings->setCurrentIndex(static_cast<int>(i));
        break;
    }
    // The dialog isn't shown yet at this point, so isVisible would be false; isVisibleTo asks
    // whether the box will show along with the dialog.
    if (cbPreamble->isVisibleTo(this)) updatePreambleCheckBox();
}

void TFileEncodingDlg::updatePreambleCheckBox()
{
    if (!cbPreamble->isVisibleTo(this)) return;
    cbPreamble->setEnabled(IsUnicodeCodePage(selectedCodePage()));
}

void TFileEncodingDlg::cbEncodingsChange()
{
    const int index = cbEncodings->currentIndex();
    if (index > 0 && selectedCodePage() == Separator) {
        cbEncodings->setCurrentIndex(index - 1);
        return;   // the change to the entry above updates the box
    }
    updatePreambleCheckBox();
}

void TFileEncodingDlg::updatePathText()
{
    // Undoes the lock left by the constructor or by an earlier multiple selection.
    edPath->setReadOnly(false);
    const std::vector<std::u16string> none;
    const std::vector<std::u16string>& files = openDialog ? openDialog->files() : none;
    if (files.size() >= 2) {
        edPath->setText(toQString(std::u16string_view(MultipleFilesText)));
        edPath->setReadOnly(true);
    } else {
        edPath->setText(files.size() == 1 ? toQString(files.front()) : QString());
    }
}

void TFileEncodingDlg::btnBrowseClick()
{
    // When the stored file dialog is null or its execute returns false, the path field keeps its
    // text.
    if (mode == OpenMode) {
        if (openDialog && openDialog->execute()) updatePathText();
    } else if (saveDialog && saveDialog->execute()) {
        edPath->setText(toQString(saveDialog->fileName()));
    }
}
