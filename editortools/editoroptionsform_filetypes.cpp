// The File Types page: the list of file-type schemes, each edited in place
// with TEditParserForm, the type of files without extension and the default
// extension.
#include "editortools/editoroptionsform.h"

#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "editortools/editparserform.h"
#include "foundation_qt/qtext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column 0 of a row carries the address of its parserclass under this role. It goes in as a void*
// and EditRowBtnClick must read it back as the same type.
constexpr int RecordRole = Qt::UserRole;

// Null until both prg and its runState exist, so callers test the result before use. The pointer
// is borrowed; the run state keeps the list.
ParserSchemeList* schemeList()
{
    return prg && prg->runState ? prg->runState->schemes.get() : nullptr;
}

} // namespace

void TEditorOptionsForm::buildFileTypesPage()
{
    QVBoxLayout* layout = pageLayout("File Types");
    FileTypesListView = new QTreeWidget;
    FileTypesListView->setObjectName(QStringLiteral("FileTypesListView"));
    FileTypesListView->setRootIsDecorated(false);
    FileTypesListView->setHeaderLabels({QStringLiteral("Document Type"), QStringLiteral("Syntax Highlighting"),
                                        QStringLiteral("File Extensions")});
    FileTypesListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileTypesListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FileTypesListView->setSelectionMode(QAbstractItemView::SingleSelection);
    EditRowBtn = new QPushButton(QStringLiteral("&Edit Selected Row"));
    EditRowBtn->setObjectName(QStringLiteral("EditRowBtn"));
    NoExtensionFileTypeComboBox = new QComboBox;
    NoExtensionFileTypeComboBox->setObjectName(QStringLiteral("NoExtensionFileTypeComboBox"));
    NoExtensionFileTypeComboBox->setEditable(true);
    DefaultExtEdit = new QLineEdit;
    DefaultExtEdit->setObjectName(QStringLiteral("DefaultExtEdit"));

    layout->addWidget(FileTypesListView, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(EditRowBtn);
    row->addStretch(1);
    layout->addLayout(row);
    auto* noExtension = new QLabel(QStringLiteral("Assume files &without an extension are this type:"));
    // The buddy takes the focus when the label's mnemonic is pressed; a plain label could not take
    // it itself.
    noExtension->setBuddy(NoExtensionFileTypeComboBox);
    layout->addWidget(noExtension);
    layout->addWidget(NoExtensionFileTypeComboBox);
    auto* defaultExtension =
        new QLabel(QStringLiteral("&Default extension for new documents saved without an extension (default: html):"));
    defaultExtension->setWordWrap(true);
    defaultExtension->setBuddy(DefaultExtEdit);
    layout->addWidget(defaultExtension);
    layout->addWidget(DefaultExtEdit);

    connect(EditRowBtn, &QPushButton::clicked, this, &TEditorOptionsForm::EditRowBtnClick);
    connect(FileTypesListView, &QTreeWidget::itemDoubleClicked, this, &TEditorOptionsForm::FileTypesListViewDblClick);
}

// Writes the three texts and leaves the RecordRole data alone, so it serves a new row as well as
// one that was just edited.
void TEditorOptionsForm::setRow(QTreeWidgetItem* row, const parserclass& scheme)
{
    row->setText(0, toQString(scheme.description));
    row->setText(1, (scheme.flags & parserclass::SwitchedOn) ? QStringLiteral("On") : QStringLiteral("Off"));
    row->setText(2, toQString(scheme.extensions));
}

// Both widgets are cleared first, so a second call does not double the entries. Without a scheme
// list the tree stays empty and the combo box keeps its single fixed entry.
void TEditorOptionsForm::fillFileTypesPage()
{
    FileTypesListView->clear();
    NoExtensionFileTypeComboBox->clear();
    // This entry must stay at index 0, because setFileTypesControls falls back to 0 when no scheme
    // fits.
    NoExtensionFileTypeComboBox->addItem(QStringLiteral("Unrecognized"));
    if (ParserSchemeList* list = schemeList()) {
        for (unsigned i = 0; i < list->getCount(); ++i) {
            parserclass* scheme = list->getPointer(i);
            if (!scheme) continue;
            // The two filters differ: a scheme with NoExtensionLookup gets no row but is still
            // offered in the combo box, while a ColourScheme appears in neither. A scheme without
            // a description can have a row but no combo box entry.
            if (!(scheme->flags & (parserclass::ColourScheme | parserclass::NoExtensionLookup))) {
                auto* row = new QTreeWidgetItem(FileTypesListView);
                setRow(row, *scheme);
                row->setData(0, RecordRole, QVariant::fromValue(static_cast<void*>(scheme)));
            }
            if (!(scheme->flags & parserclass::ColourScheme) && scheme->description.length)
                NoExtensionFileTypeComboBox->addItem(toQString(scheme->description));
        }
    }
    // Sorting happens once, after filling. The scheme pointer moves with its item, so the row
    // order need not match the list order.
    FileTypesListView->sortItems(0, Qt::AscendingOrder);
    for (int column = 0; column < 3; ++column) FileTypesListView->resizeColumnToContents(column);
    setFileTypesControls();
}

void TEditorOptionsForm::setFileTypesControls()
{
    int selected = 0;
    if (ParserSchemeList* list = schemeList(); list && editorOptions.noExtensionFileTypeId.length) {
        const parserclass* scheme = FindParserScheme(list, 1, 0, editorOptions.noExtensionFileTypeId.getText());
        // findText gives -1 when the description is not among the entries, and max turns that into
        // 0, the fallback entry. Qt::MatchFixedString compares without regard to case.
        if (scheme && !(scheme->flags & parserclass::ColourScheme) && scheme->description.length)
            selected = std::max(0, NoExtensionFileTypeComboBox->findText(toQString(scheme->description),
                                                                          Qt::MatchFixedString));
    }
    NoExtensionFileTypeComboBox->setCurrentIndex(selected);
    DefaultExtEdit->setText(toQString(editorOptions.defaultExtension));
}

// The reverse of setFileTypesControls: the description shown becomes the scheme's short name,
// which is what gets stored. The combo box is editable, so its text may match no scheme; then, as
// with empty text or no scheme list, the stored id becomes empty.
void TEditorOptionsForm::applyFileTypes()
{
    const StrStoreW description(viewOf(NoExtensionFileTypeComboBox->currentText()));
    const char16_t* shortName = nullptr;
    if (ParserSchemeList* list = schemeList(); list && description.length)
        shortName = FindParserSchemeShortName(list, 1, description.getText(), 0);
    editorOptions.noExtensionFileTypeId.setString(shortName ? shortName : u"");
    editorOptions.defaultExtension = StrStoreW(viewOf(DefaultExtEdit->text()));
}

void TEditorOptionsForm::EditRowBtnClick()
{
    QTreeWidgetItem* row = FileTypesListView->currentItem();
    // An item can be current without being selected, so both are tested; otherwise a row that is
    // not highlighted could be opened.
    if (!row || !row->isSelected()) {
        TaskMessageBox(this, u"Please select a row to edit.", u"Zorp: Select Row", 0x40, u"");
        return;
    }
    auto* scheme = static_cast<parserclass*>(row->data(0, RecordRole).value<void*>());
    TEditParserForm editor(this);
    // The parser has to be set before loadFromParser, which takes no argument and depends on it.
    editor.parser = scheme;
    editor.loadFromParser();
    // The form was given the scheme itself, so the row is rewritten from the same pointer. After a
    // cancel the old texts stay.
    if (editor.exec() == QDialog::Accepted && scheme) setRow(row, *scheme);
}

// The double click has already made the row current and selected, so the button's handler finds it
// without the signal's item and column.
void TEditorOptionsForm::FileTypesListViewDblClick()
{
    EditRowBtnClick();
}
