// Options > Editor Options: the one editor options dialog of the run, and
// what OK brings to the settings and the views.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/registrysettings.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "editortools/editoroptionsform.h"
#include "foundation_qt/formplacement.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/viewstate.h"

void TZorpQEForm::OptionsEditorOptionsClick()
{
    ShowEditorOptions(nullptr, 0);
}

void TZorpQEForm::ShowEditorOptions(QObject*, int flags)
{
    if (!prg || !prg->runState || !prg->runState->startupFinished) return;
    if (!EditorOptionsForm) {
        EditorOptionsForm = new TEditorOptionsForm(this);
        // The spell checker's own copy of the live spelling option, which its
        // options dialogs change.
        EditorOptionsForm->liveSpellingOption = [this] { return (AddictSpell.options() & SpellChecker::LiveSpelling) != 0; };
        EditorOptionsForm->setLiveSpellingOption = [this](bool on) {
            const uint32_t options = AddictSpell.options();
            AddictSpell.setOptions(on ? options | SpellChecker::LiveSpelling : options & ~SpellChecker::LiveSpelling);
        };
    }
    TEditorOptionsForm& dialog = *EditorOptionsForm;
    if (dialog.isVisible()) {
        dialog.raise();
        dialog.activateWindow();
        return;
    }
    keepFormOnDesktop(&dialog);
    if (flags & 1) dialog.openPageRequest = TEditorOptionsForm::OpenFileTypesPage;
    const uint32_t liveSpellingBefore = prg->interfaceSettings->flags3 & 0x80;
    dialog.FormShow();
    if (dialog.exec() != QDialog::Accepted) {
        // Live spelling changes at once, also when the dialog is cancelled.
        if ((prg->interfaceSettings->flags3 & 0x80) != liveSpellingBefore) RebuildMenus(Rebuild::LiveSpelling);
        return;
    }
    WindowControl busy(WindowControl::KeepScreenCursor, this);
    busy.setBusyCursor();
    SaveSettings();
    applyMaxLineLengthToParse(LMDScratchPad1EditDoc.get(), nullptr, 1);
    applyMaxLineLengthToParse(LMDScratchPad2EditDoc.get(), nullptr, 1);
    updateAllDocuments(prg->runState->documents, 0);
    UpdateViewState(ViewUpdate::RebuildAll | ViewUpdate::KeepFileType);
    ResultsListRefreshClick();
}
