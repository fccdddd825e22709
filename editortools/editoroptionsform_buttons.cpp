// The buttons that reach beyond the dialog: the validator engine's option
// dialogs, the spell checker's live-spelling option and the shell
// integration.
#include "editortools/editoroptionsform.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "editortools/shellintegration.h"
#include "editortools/sourceviewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr uint32_t LiveSpelling = 0x80;   // Flags3

QPushButton* addButton(QVBoxLayout* layout, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout;
    row->addWidget(b);
    row->addStretch(1);
    layout->addLayout(row);
    return b;
}

} // namespace

void TEditorOptionsForm::buildButtons()
{
    QVBoxLayout* spelling = pageLayout("Spell Checking");
    VEOSpellingOptionsButton =
        addButton(spelling, "VEOSpellingOptionsButton", QStringLiteral("Validator Engine &Spelling Options..."));
    MoreSpellingOptionsButton =
        addButton(spelling, "MoreSpellingOptionsButton", QStringLiteral("More Spelling &Options..."));
    MoreLinkCheckingOptionsBtn = addButton(pageLayout("Link Checking"), "MoreLinkCheckingOptionsBtn",
                                           QStringLiteral("More Link Checking &Options..."));
    QVBoxLayout* associations = pageLayout("File Associations");
    FAAddBtn = addButton(associations, "FAAddBtn", QStringLiteral("&Add File Associations"));
    FARemoveBtn = addButton(associations, "FARemoveBtn", QStringLiteral("&Remove File Associations"));
    // The source viewer of Firefox, the browser whose preferences the buttons change.
    QVBoxLayout* viewer = pageLayout("Firefox");
    IEMakeSourceViewerBtn = addButton(viewer, "IEMakeSourceViewerBtn", QStringLiteral("&Make Source Viewer in Firefox"));
    IERestoreSourceViewerBtn =
        addButton(viewer, "IERestoreSourceViewerBtn", QStringLiteral("&Restore Source Viewer in Firefox"));

    connect(VEOSpellingOptionsButton, &QPushButton::clicked, this, &TEditorOptionsForm::VEOSpellingOptionsButtonClick);
    connect(MoreSpellingOptionsButton, &QPushButton::clicked, this, &TEditorOptionsForm::MoreSpellingOptionsButtonClick);
    connect(MoreLinkCheckingOptionsBtn, &QPushButton::clicked, this,
            &TEditorOptionsForm::MoreLinkCheckingOptionsBtnClick);
    // The shell integration asks and reports itself, owned by this dialog.
    connect(FAAddBtn, &QPushButton::clicked, this, [this] { AddFileAssociations(this, false, true); });
    connect(FARemoveBtn, &QPushButton::clicked, this, [this] { RemoveFileAssociations(this, true); });
    connect(IEMakeSourceViewerBtn, &QPushButton::clicked, this, [this] { MakeSourceViewer(this, 1); });
    connect(IERestoreSourceViewerBtn, &QPushButton::clicked, this, [this] { RestoreSourceViewer(this, false); });
}

void TEditorOptionsForm::pushLiveSpellingToAddict()
{
    if (setLiveSpellingOption) setLiveSpellingOption((interfaceFlags[EditorOptionWord::Flags3] & LiveSpelling) != 0);
}

void TEditorOptionsForm::pullLiveSpellingFromAddict()
{
    const bool on = liveSpellingOption ? liveSpellingOption()
                                       : (interfaceFlags[EditorOptionWord::Flags3] & LiveSpelling) != 0;
    setFlag(EditorOptionWord::Flags3, LiveSpelling, on);
    if (prg && prg->interfaceSettings) {
        uint32_t& flags3 = prg->interfaceSettings->flags3;
        flags3 = on ? flags3 | LiveSpelling : flags3 & ~LiveSpelling;
    }
    checkBox("LiveSpellingCheckBox")->setChecked(on);
}

void TEditorOptionsForm::LiveSpellingCheckBoxClick(bool checked)
{
    setFlag(EditorOptionWord::Flags3, LiveSpelling, checked);
    pushLiveSpellingToAddict();
    pullLiveSpellingFromAddict();
}

void TEditorOptionsForm::VEOButtonClick()
{
    pushLiveSpellingToAddict();
    ShowValidatorEngineOptions(this, 4);
    pullLiveSpellingFromAddict();
}

void TEditorOptionsForm::MoreLinkCheckingOptionsBtnClick()
{
    pushLiveSpellingToAddict();
    ShowValidatorEngineOptions(this, 32);
    pullLiveSpellingFromAddict();
}

void TEditorOptionsForm::MoreSpellingOptionsButtonClick()
{
    pushLiveSpellingToAddict();
    if (zorpDll.ZorpSpellCheckW) zorpDll.ZorpSpellCheckW(31000);
    pullLiveSpellingFromAddict();
}

void TEditorOptionsForm::VEOSpellingOptionsButtonClick()
{
    ShowValidatorEngineOptions(this, 1024);
}
