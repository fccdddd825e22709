#include "editortools/editoroptionsform.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/registrysettings.h"
#include "app/volatileclass.h"
#include "editortools/wrappingcheckbox.h"
#include "foundation_qt/formplacement.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/treehelpers.h"
#include "foundation_qt/uvistafuncs.h"
#include "platform/editdoc/editdocument.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The copies' words in the order of interfaceFlags.
constexpr int InterfaceWords = 5;

// Save formats and changed-on-disk actions by radio item.
constexpr int32_t SaveFormatOfItem[] = {prgconfigclass::SaveCrLf, prgconfigclass::SaveCr, prgconfigclass::SaveLf};
constexpr int32_t DocChangeActionOfItem[] = {1, 2, 3};

QString defaultCaption(const EditorOptionsCheck& row)
{
    const bool on = (editorOptionDefault(row.word) & row.bit) != 0;
    return QString::fromUtf16(row.caption) + (on ? QStringLiteral(" (default: checked)") : QStringLiteral(" (default: unchecked)"));
}

std::optional<int32_t> numberOf(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

QLineEdit* labelledEdit(QVBoxLayout* layout, const char* name, const QString& caption)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    auto* label = new QLabel(caption);
    label->setWordWrap(true);
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

QPushButton* button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void selectRadio(QRadioButton* const (&items)[3], const int32_t (&values)[3], int32_t value)
{
    QButtonGroup* group = items[0]->group();
    group->setExclusive(false);
    for (int i = 0; i < 3; ++i) items[i]->setChecked(values[i] == value);
    group->setExclusive(true);
}

void takeRadio(QRadioButton* const (&items)[3], const int32_t (&values)[3], int32_t& value)
{
    for (int i = 0; i < 3; ++i)
        if (items[i]->isChecked()) value = values[i];
}

} // namespace

TEditorOptionsForm::TEditorOptionsForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EditorOptionsForm"));
    setWindowTitle(QStringLiteral("Zorp Editor Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(744, 414);

    buildTree();
    buildPages();

    auto* right = new QVBoxLayout;
    right->addWidget(EOTopLabel);
    right->addWidget(EditorOptionsPageControl, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(EditorOptionsTreeView);
    body->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    VEOButton = button("VEOButton", QStringLiteral("Validator Engine Options"));
    OKBtn = button("OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = button("CancelBtn", QStringLiteral("Cancel"));
    HelpBtn = button("HelpBtn", QStringLiteral("Help"));
    bottom->addWidget(VEOButton);
    bottom->addStretch(1);
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);

    connect(VEOButton, &QPushButton::clicked, this, &TEditorOptionsForm::VEOButtonClick);
    connect(OKBtn, &QPushButton::clicked, this, &TEditorOptionsForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TEditorOptionsForm::HelpBtnClick);
    connect(EditorOptionsTreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { EditorOptionsTreeViewChange(node); });

    EditorOptionsTreeView->expandAll();
    SetVistaFonts(this);
    // Never so small that a page cuts its captions short, also where they
    // take more lines: the height the tallest page needs at the least width.
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    int height = least.height();
    for (const auto& [node, sheet] : sheets) {
        EditorOptionsPageControl->setCurrentWidget(sheet);
        layout->invalidate();
        layout->activate();   // every nested layout asked afresh
        height = std::max(height, layout->heightForWidth(least.width()));
    }
    setMinimumSize(least.width(), height);
    selectTreeNodeByText(EditorOptionsTreeView, u"Editor");
    placeFirstTime();
}

TEditorOptionsForm::~TEditorOptionsForm()
{
    if (prg && prg->interfaceSettings) getFormPlacementString(prg->interfaceSettings->editorOptionsFormPosition, this);
}

void TEditorOptionsForm::buildTree()
{
    EditorOptionsTreeView = new QTreeWidget;
    EditorOptionsTreeView->setObjectName(QStringLiteral("EditorOptionsTreeView"));
    EditorOptionsTreeView->header()->hide();
    EditorOptionsTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EditorOptionsTreeView->setFixedWidth(180);
    std::map<std::string, QTreeWidgetItem*> nodes;
    for (const EditorOptionsPage& entry : editorOptionsPages()) {
        const QStringList caption(QString::fromLatin1(entry.node));
        nodes[entry.node] = entry.parent ? new QTreeWidgetItem(nodes.at(entry.parent), caption)
                                         : new QTreeWidgetItem(EditorOptionsTreeView, caption);
    }

    EOTopLabel = new QLabel(QStringLiteral("Editor Options"));
    EOTopLabel->setObjectName(QStringLiteral("EOTopLabel"));
    QFont bold = EOTopLabel->font();
    bold.setBold(true);
    EOTopLabel->setFont(bold);
}

QWidget* TEditorOptionsForm::page(const char* node)
{
    const auto found = sheets.find(node);
    if (found != sheets.end()) return found->second;
    auto* sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(node));
    new QVBoxLayout(sheet);
    EditorOptionsPageControl->addWidget(sheet);
    sheets[node] = sheet;
    return sheet;
}

QVBoxLayout* TEditorOptionsForm::pageLayout(const char* node)
{
    return static_cast<QVBoxLayout*>(page(node)->layout());
}

void TEditorOptionsForm::buildPages()
{
    EditorOptionsPageControl = new QStackedWidget;
    EditorOptionsPageControl->setObjectName(QStringLiteral("EditorOptionsPageControl"));
    BlankSheet = new QWidget;
    BlankSheet->setObjectName(QStringLiteral("BlankSheet"));
    auto* blank = new QVBoxLayout(BlankSheet);
    blank->addWidget(new QLabel(QStringLiteral("Please select a page that contains options to configure.")));
    blank->addStretch(1);
    EditorOptionsPageControl->addWidget(BlankSheet);
    for (const EditorOptionsPage& entry : editorOptionsPages())
        if (!entry.blank) page(entry.node);

    buildCheckBoxes();
    buildNumberFields();
    buildRadioGroups();
    buildTextFields();
    buildFileTypesPage();
    buildFontsPage();
    buildButtons();
    for (auto& [node, sheet] : sheets) static_cast<QVBoxLayout*>(sheet->layout())->addStretch(1);
}

void TEditorOptionsForm::buildCheckBoxes()
{
    for (const EditorOptionsCheck& row : editorOptionsChecks()) {
        auto* box = new WrappingCheckBox(defaultCaption(row));
        box->setObjectName(QString::fromLatin1(row.name));
        pageLayout(row.page)->addWidget(box);
        checks.push_back({box, row.word, row.bit});
        if (row.word == EditorOptionWord::Flags3 && row.bit == 0x80) {
            connect(box, &QCheckBox::clicked, this, &TEditorOptionsForm::LiveSpellingCheckBoxClick);
            continue;
        }
        connect(box, &QCheckBox::clicked, this,
                [this, which = row.word, bit = row.bit](bool on) { setFlag(which, bit, on); });
    }
}

void TEditorOptionsForm::buildNumberFields()
{
    QVBoxLayout* other = pageLayout("Other Editor");
    RightMarginEdit = labelledEdit(other, "RightMarginEdit", QStringLiteral("&Right margin (default: 80)"));
    RightMarginEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), RightMarginEdit));
    TabWidthEdit = labelledEdit(other, "TabWidthEdit", QStringLiteral("&Tab width (default: 4)"));
    IndentWidthEdit = labelledEdit(other, "IndentWidthEdit", QStringLiteral("I&ndent width (default: 1)"));
    MaxLineLengthEdit =
        labelledEdit(other, "MaxLineLengthEdit",
                     QStringLiteral("Ma&ximum line length to parse for syntax highlighting (minimum: 256) (default: 2000)"));
    FocusTimeEdit = labelledEdit(pageLayout("Line Highlighting"), "FocusTimeEdit",
                                 QStringLiteral("Focus line highlighting &time in milliseconds (default: 500)"));
}

void TEditorOptionsForm::buildRadioGroups()
{
    auto group = [this](const char* name, const QString& caption, const char16_t* const (&items)[3],
                        QRadioButton* (&radios)[3]) {
        auto* box = new QGroupBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(box);
        auto* buttons = new QButtonGroup(box);
        for (int i = 0; i < 3; ++i) {
            radios[i] = new QRadioButton(QString::fromUtf16(items[i]));
            radios[i]->setObjectName(QString::fromLatin1(name) + QString::number(i));
            buttons->addButton(radios[i], i);
            layout->addWidget(radios[i]);
        }
        pageLayout("File Options")->addWidget(box);
    };
    const char16_t* const formats[3] = {u"&DOS/Windows (CR/LF)", u"&Macintosh (CR)", u"UNI&X (LF)"};
    group("SaveFileFormatRadioGroup", QStringLiteral("Save Documents With These Line Breaks (default: UNIX (LF))"),
          formats, SaveFileFormatRadioGroup);
    const char16_t* const actions[3] = {u"&Prompt to reload from disk",
                                        u"&Automatically reload from disk without prompting",
                                        u"Do not prompt and do &not reload from disk"};
    group("DocumentChangesRadioGroup", QStringLiteral("If the Document Being Edited Changes on Disk (default: Prompt)"),
          actions, DocumentChangesRadioGroup);
}

void TEditorOptionsForm::buildTextFields()
{
    PreviewExtensionsEdit =
        labelledEdit(pageLayout("Web Browser"), "PreviewExtensionsEdit",
                     QStringLiteral("&Extensions of documents the browser previews (comma-separated, no dots):"));
    QVBoxLayout* results = pageLayout("Results Window");
    ResultsFontComboBox = new QFontComboBox;
    ResultsFontComboBox->setObjectName(QStringLiteral("ResultsFontComboBox"));
    ResultsFontComboBox->setFontFilters(QFontComboBox::ScalableFonts);
    auto* label = new QLabel(QStringLiteral("Results window &font:"));
    label->setBuddy(ResultsFontComboBox);
    results->addWidget(label);
    results->addWidget(ResultsFontComboBox);
}

void TEditorOptionsForm::placeFirstTime()
{
    interfaceclass* settings = prg ? prg->interfaceSettings.get() : nullptr;
    if (!settings) return;
    if (settings->editorOptionsFormPosition.length == 0) {
        int width = 0;
        int height = 0;
        getDefaultDialogSize(width, height);
        const QSize size = QSize(width, height).expandedTo(minimumSize());
        settings->editorOptionsFormPosition.setString(
            centredPlacementText(this, size.width(), size.height()).getText());
    }
    setFormPlacementFromString(settings->editorOptionsFormPosition.getText(), this);
}

uint32_t& TEditorOptionsForm::word(int which)
{
    if (which == EditorOptionWord::TipFlags) return tipFlags;
    if (which == EditorOptionWord::Options) return editorOptions.optionFlags;
    return interfaceFlags[which];
}

void TEditorOptionsForm::setFlag(int which, uint32_t mask, bool on)
{
    uint32_t& w = word(which);
    w = on ? w | mask : w & ~mask;
}

QCheckBox* TEditorOptionsForm::checkBox(const char* name) const
{
    for (const BoundCheck& check : checks)
        if (check.box->objectName() == QLatin1String(name)) return check.box;
    return nullptr;
}

void TEditorOptionsForm::FormShow()
{
    if (!prg || !prg->editorOptions || !prg->interfaceSettings) return;
    const interfaceclass& settings = *prg->interfaceSettings;
    editorOptions.assign(*prg->editorOptions);
    const uint32_t words[InterfaceWords] = {settings.flags40, settings.flags2V45, settings.flags3, settings.flags4,
                                            settings.flags5};
    std::copy(std::begin(words), std::end(words), interfaceFlags);
    tipFlags = settings.tipFlags;
    resultsFontName = settings.resultsWindowFontName;
    maxParseLength = settings.editorMaxLineLengthToParse;

    setControlsFromCopies();

    raise();
    activateWindow();
    if (openPageRequest == OpenFileTypesPage) {
        selectTreeNodeByText(EditorOptionsTreeView, u"File Types");
        openPageRequest = -1;
    }
    EditorOptionsTreeViewChange();
    const volatileclass* state = prg->runState.get();
    if (!state || (!state->closing && !(state->stateFlags & volatileclass::QuietStart)))
        EditorOptionsTreeView->setFocus();
}

void TEditorOptionsForm::setControlsFromCopies()
{
    for (const BoundCheck& check : checks) check.box->setChecked((word(check.word) & check.bit) != 0);
    RightMarginEdit->setText(QString::number(editorOptions.rightMargin));
    TabWidthEdit->setText(QString::number(editorOptions.tabWidth));
    IndentWidthEdit->setText(QString::number(editorOptions.indentWidth));
    FocusTimeEdit->setText(QString::number(editorOptions.focusTime));
    MaxLineLengthEdit->setText(QString::number(maxParseLength));
    PreviewExtensionsEdit->setText(toQString(editorOptions.browserPreviewExtensions));
    if (resultsFontName.length)
        ResultsFontComboBox->setCurrentFont(QFont(toQString(resultsFontName)));
    else
        ResultsFontComboBox->setCurrentIndex(-1);
    selectRadio(SaveFileFormatRadioGroup, SaveFormatOfItem, editorOptions.saveFileFormat);
    selectRadio(DocumentChangesRadioGroup, DocChangeActionOfItem, editorOptions.docChangeAction);
    // Pages built at an earlier show take this copy's values, so that an edit
    // cancelled then is not applied by a later OK.
    if (pagesFilled & FileTypesFilled) setFileTypesControls();
    if (pagesFilled & FontsFilled) {
        setPreviewLook();
        updateFontPreview();
    }
}

void TEditorOptionsForm::EditorOptionsTreeViewChange(QTreeWidgetItem* node)
{
    if (!node) node = EditorOptionsTreeView->currentItem();
    if (!node) return;
    const QString caption = node->text(0);
    if (caption == QLatin1String("Editor")) {
        EditorOptionsPageControl->setCurrentWidget(BlankSheet);
        EOTopLabel->setText(QStringLiteral("Please select an options page"));
    } else {
        const EditorOptionsPage* entry = nullptr;
        for (const EditorOptionsPage& row : editorOptionsPages())
            if (caption == QLatin1String(row.node)) entry = &row;
        if (!entry) return;
        EditorOptionsPageControl->setCurrentWidget(entry->blank ? BlankSheet : sheets.at(entry->node));
        StrStoreW path;
        getTreeNodePath(path, node);
        EOTopLabel->setText(toQString(path));
    }
    EditorOptionsPageControlChange();
}

void TEditorOptionsForm::EditorOptionsPageControlChange()
{
    QWidget* shown = EditorOptionsPageControl->currentWidget();
    if (shown == sheets.at("File Types") && !(pagesFilled & FileTypesFilled)) {
        pagesFilled |= FileTypesFilled;
        fillFileTypesPage();
    } else if (shown == sheets.at("Fonts and Colors") && !(pagesFilled & FontsFilled)) {
        pagesFilled |= FontsFilled;
        fillFontsPage();
    }
}

const char16_t* TEditorOptionsForm::currentHelpPage() const
{
    QWidget* shown = EditorOptionsPageControl->currentWidget();
    for (const EditorOptionsPage& entry : editorOptionsPages())
        if (!entry.blank && sheets.at(entry.node) == shown) return entry.help;
    return u"editor_options.htm";
}

void TEditorOptionsForm::HelpBtnClick()
{
    if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(engineOwner(this), 35002, currentHelpPage(), 0);
}

void TEditorOptionsForm::applyChanges()
{
    if (!prg || !prg->editorOptions || !prg->interfaceSettings) return;
    interfaceclass& settings = *prg->interfaceSettings;

    // 1-2.
    editorOptions.browserPreviewExtensions = StrStoreW(viewOf(PreviewExtensionsEdit->text()));
    auto take = [](const QLineEdit* edit, int32_t& field, int32_t limit) {
        const std::optional<int32_t> value = numberOf(edit);
        if (value && *value > limit) field = *value;
    };
    take(RightMarginEdit, editorOptions.rightMargin, 1);
    take(TabWidthEdit, editorOptions.tabWidth, 0);
    take(IndentWidthEdit, editorOptions.indentWidth, 0);
    take(FocusTimeEdit, editorOptions.focusTime, 0);

    // 3.
    if (const std::optional<int32_t> length = numberOf(MaxLineLengthEdit))
        settings.editorMaxLineLengthToParse = *length < 256 ? 256 : *length;

    // 4.
    if (pagesFilled & FileTypesFilled) applyFileTypes();

    // 5.
    resultsFontName = StrStoreW(viewOf(ResultsFontComboBox->currentText()));
    settings.resultsWindowFontName = resultsFontName;

    // 6.
    takeRadio(SaveFileFormatRadioGroup, SaveFormatOfItem, editorOptions.saveFileFormat);
    takeRadio(DocumentChangesRadioGroup, DocChangeActionOfItem, editorOptions.docChangeAction);

    // 7.
    settings.flags40 = interfaceFlags[0];
    settings.flags2V45 = interfaceFlags[1];
    settings.flags3 = interfaceFlags[2];
    settings.flags4 = interfaceFlags[3];
    settings.flags5 = interfaceFlags[4];
    settings.tipFlags = tipFlags;
    prg->editorOptions->assign(editorOptions);

    // 8.
    if (settings.flags3 & 0x40) DeleteOpenFromWebCredentials(this, DeletePasswordsOnly, 0);
}

void TEditorOptionsForm::OKBtnClick()
{
    applyChanges();
    done(QDialog::Accepted);
}
