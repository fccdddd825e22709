/*
 * Lets the user pick the tool for dropped files and whether this dialog comes up at a drop. The
 * dialog edits its own copy of the tool settings, `tools`: FormShow() fills it and sets the
 * controls, and only OKBtnClick() leads to writing it back, so Cancel leaves the program's
 * settings as they were. ShowDragDropToolDialog() runs it modally and returns 1 for OK, 2 when it
 * closes otherwise, and -1 when memory runs out while it is built.
 */
#include "editortools/dragdroptoolform.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "documents/enginejobs.h"
#include "foundation_qt/uvistafuncs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>
#include <memory>
#include <new>

namespace {

// The buttons in their order, with the tool kind each stands for.
struct ToolButton {
    const char* caption;
    int32_t kind;
};
// The row index doubles as the button's id in the group, so the captions, the check marks and the
// stored kind all follow from this table; for a further tool the dialog needs only another row.
constexpr ToolButton toolButtonTable[] = {
    {"Quick &Lowercase", JobKind::LowercaseTags},
    {"Quick &Uppercase", JobKind::UppercaseTags},
    {"Quick &Quote", JobKind::QuoteAttributeValues},
    {"Quick &Strip HTML Tags", JobKind::RemoveTags},
    {"&Template", JobKind::Template},
    {"&Convert File Format", JobKind::ConvertFileFormat},
    {"HTML Ti&dy (with dialog)", JobKind::TidyWithDialog},
    {"HTML Tidy (&no dialog)", JobKind::Tidy},
};

// Used in both directions, to load and to save; a field not named here is not carried by the
// dialog.
void copyToolSettings(toolsclass& to, const toolsclass& from)
{
    to.lastToolFile = from.lastToolFile;
    to.lastValidateToolFile = from.lastValidateToolFile;
    to.defaultDragAndDropTool = from.defaultDragAndDropTool;
    to.toolFlags = from.toolFlags;
}

}  // namespace

TDragDropToolForm::TDragDropToolForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DragDropToolForm"));
    setWindowTitle(QStringLiteral("Drag and Drop Default Tool Select"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    ToolSelectRadioGroup = new QGroupBox(QStringLiteral("Default Tool for Drag and Drop"), this);
    toolButtons = new QButtonGroup(this);
    auto* toolLayout = new QVBoxLayout(ToolSelectRadioGroup);
    for (int i = 0; i < static_cast<int>(std::size(toolButtonTable)); ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(toolButtonTable[i].caption), ToolSelectRadioGroup);
        toolButtons->addButton(button, i);
        toolLayout->addWidget(button);
    }
    DragDropToolOptionsGroupBox = new QGroupBox(QStringLiteral("Other"), this);
    ShowDragDropToolDialogCheckBox =
        new QCheckBox(QStringLiteral("S&how this when files are dropped for tool processing"), DragDropToolOptionsGroupBox);
    auto* optionsLayout = new QVBoxLayout(DragDropToolOptionsGroupBox);
    optionsLayout->addWidget(ShowDragDropToolDialogCheckBox);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // Without this a focused Cancel would become the default button and take the Enter key from
    // OK.
    CancelBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ToolSelectRadioGroup);
    layout->addWidget(DragDropToolOptionsGroupBox);
    layout->addLayout(buttons);

    // clicked stands for the user's action; the setChecked() in FormShow() does not emit it, so
    // loading never writes to the flags.
    connect(ShowDragDropToolDialogCheckBox, &QCheckBox::clicked, this,
            [this](bool checked) { ShowDragDropToolDialogCheckBoxClick(checked); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    SetVistaFonts(this);
    // Done last, since the size hint depends on the fonts and the finished layout.
    setFixedSize(sizeHint());
}

void TDragDropToolForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TDragDropToolForm::FormShow()
{
    if (prg && prg->toolSettings) copyToolSettings(tools, *prg->toolSettings);
    ShowDragDropToolDialogCheckBox->setChecked(tools.toolFlags & ShowToolDialogOnDrop);
    // An unknown kind checks no button; an exclusive group only lets go of
    // its check while it is not exclusive.
    toolButtons->setExclusive(false);
    for (int i = 0; i < static_cast<int>(std::size(toolButtonTable)); ++i)
        toolButtons->button(i)->setChecked(toolButtonTable[i].kind == tools.defaultDragAndDropTool);
    toolButtons->setExclusive(true);
}

// checkedId() gives -1 while no button is checked; the range test turns that into the result -1
// instead of an access before the table.
int32_t TDragDropToolForm::getSelectedToolType() const
{
    const int index = toolButtons->checkedId();
    return index >= 0 && index < static_cast<int>(std::size(toolButtonTable)) ? toolButtonTable[index].kind : -1;
}

// Leaves the other bits of the word alone: 0x5 with mask 0x4 becomes 0x1 when off and stays 0x5
// when on.
void TDragDropToolForm::setFlag(uint32_t& word, uint32_t mask, bool on)
{
    if (on) word |= mask;
    else word &= ~mask;
}

// The radio buttons do not write to `tools` when clicked, unlike the check box, so the choice is
// read here before the copy goes back.
void TDragDropToolForm::saveToolSettings()
{
    tools.defaultDragAndDropTool = getSelectedToolType();
    if (prg && prg->toolSettings) copyToolSettings(*prg->toolSettings, tools);
}

void TDragDropToolForm::ShowDragDropToolDialogCheckBoxClick(bool checked)
{
    setFlag(tools.toolFlags, ShowToolDialogOnDrop, checked);
}

void TDragDropToolForm::HelpBtnClick()
{
    // The engine's function table may lack this entry, and the button then does nothing.
    if (zorpDll.ZorpDisplayHelpW)
        zorpDll.ZorpDisplayHelpW(engineOwner(this), 35002, u"draganddrop_defaulttool_dialog.htm", 0);
}

void TDragDropToolForm::OKBtnClick()
{
    saveToolSettings();
    accept();
}

int ShowDragDropToolDialog(QObject*, int, int flags)
{
    QWidget* owner = ownerWindowOf(flags);
    std::unique_ptr<TDragDropToolForm> dialog;
    try {
        dialog = std::make_unique<TDragDropToolForm>(owner);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // Publishes the dialog in DragDropToolForm for the time of exec(). Declared after the
    // unique_ptr, it is destroyed first, so the global pointer is cleared before the dialog goes,
    // also when an exception leaves the function.
    struct Showing {
        explicit Showing(TDragDropToolForm* form) { DragDropToolForm = form; }
        ~Showing() { DragDropToolForm = nullptr; }
    } showing(dialog.get());
    return dialog->exec() == QDialog::Accepted ? 1 : 2;
}
