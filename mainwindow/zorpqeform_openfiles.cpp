// The Open command: the Open dialog (or the encoding dialog with it), the
// default extension, the offer to create a missing file, and the opening of
// each chosen file into the current pane.
#include "mainwindow/zorpqeform.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "editortools/fileencodingdlg.h"
#include "foundation/char16.h"
#include "foundation_qt/filedialog.h"
#include "foundation_qt/programfiledialog.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/menucommand.h"
#include "mainwindow/shellpanels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

#include <string>

namespace {

// Drops the last component of a path. The view is copied into a std::u16string first because the
// StrStoreW constructor takes a terminated string, and a view need not end in a null.
StrStoreW folderPart(std::u16string_view path)
{
    StrStoreW folder(std::u16string(path).c_str());
    folder.removeLastPathComponent(1);
    return folder;
}

// The task dialog takes a backslash and "n" for a line break: a name keeps its own.
std::u16string withLiteralBackslashN(std::u16string_view name)
{
    std::u16string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        out += name[i];
        // In "C:\new.htm" the backslash meets an "n", so it is doubled to "C:\\new.htm"; in
        // "C:\old.htm" it stays single. Only the task dialog's text needs this, so the status text
        // further down uses the plain name.
        if (name[i] == u'\\' && i + 1 < name.size() && name[i + 1] == u'n') out += u'\\';
    }
    return out;
}

}  // namespace

QTreeView* TZorpQEForm::getShellTree(int flags)
{
    return shellPanels ? shellPanels->getShellTree(flags) : nullptr;
}

// Picks the first folder that is not empty: the stored one, the folder selected in the shell tree,
// the folder of the current document, then the home directory. A document counts only when it has
// a file and a path.
StrStoreW TZorpQEForm::dialogStartFolder(const StrStoreW& stored)
{
    if (!stored.isEmpty()) return stored;
    if (const QString shell = ShellPanels::selectedFolder(getShellTree(0x1)); !shell.isEmpty())
        return StrStoreW(viewOf(shell));
    const fileinfoclass* current = getCurrentFileInfo();
    if (current && current->hasFile && !current->path.isEmpty()) {
        StrStoreW folder = folderPart(current->path.view());
        // A path with nothing left after its last component is removed falls through to the home
        // directory.
        if (!folder.isEmpty()) return folder;
    }
    return StrStoreW(viewOf(QDir::homePath()));
}

void TZorpQEForm::OpenFiles(QObject* sender, const char16_t* folder, const char16_t* fileName, int encoding,
                            int flags)
{
    if (isShuttingDown() || !prg->runState->startupFinished) return;
    interfaceclass& settings = *prg->interfaceSettings;
    // The sender is tested for null first, so a call without a sender can't match a menu action
    // that is itself null.
    const bool withEncoding =
        (flags & OpenWithEncoding) || (sender && sender == FileOpenWithEncoding) || shiftHeldBeyondCommandKey();
    const bool named = fileName && *fileName;
    // A file name outranks the folder argument. The setting is written before the dialog runs, so
    // it stays even when the dialog is cancelled.
    if (named) settings.lastOpenFileFolder = folderPart(fileName);
    else if (folder && *folder) settings.lastOpenFileFolder.setString(folder);

    openDialog->setFilterText(settings.dialogFilter.getText());
    openDialog->setFilterIndex(fileDialogFilterIndex);
    openDialog->setWindowTitle(QStringLiteral("Select File or Files to Open"));
    setupFileDialog(openDialog, nullptr);
    openDialog->setDirectory(toQString(dialogStartFolder(settings.lastOpenFileFolder)));
    // The dialog object outlives this call, so its multiple selection setting is saved here and
    // put back once the dialog closes, before the return for a cancelled one.
    const bool wasMultiSelect = openDialog->multiSelect();
    openDialog->setMultiSelect(true);
    if (named) {
        setupFileDialog(openDialog, fileName);
        openDialog->setFiles({fileName});
    } else {
        // Clears the names left from an earlier opening.
        openDialog->setFiles({});
    }

    bool chosen = false;
    StrStoreW editedName;
    if (withEncoding) {
        TFileEncodingDlg* dialog = prepareFileEncodingDialog();
        dialog->setWindowTitle(QStringLiteral("Open File with Encoding"));
        int codePage = encoding;
        bool autodetect = false;
        chosen = dialog->ExecuteOpen(openDialog, editedName, codePage, autodetect);
        // The one encoding picked here is used for every file of the selection.
        if (chosen) encoding = codePage;
    } else {
        chosen = openDialog->execute();
    }
    openDialog->setMultiSelect(wasMultiSelect);
    std::vector<std::u16string> names = openDialog->files();
    if (!chosen || names.empty()) return;

    WindowControl busy(WindowControl::KeepScreenCursor, this);
    busy.setBusyCursor();
    showEditorPage();
    fileDialogFilterIndex = openDialog->filterIndex();
    // The edited name can stand for one file only; with several selected, the dialog's own names
    // are kept.
    if (withEncoding && names.size() == 1 && !editedName.isEmpty()) names[0] = editedName.view();
    settings.lastOpenFileFolder = folderPart(names[0]);

    for (std::size_t i = 0; i < names.size(); ++i) {
        // The existence test, the question, the creation and the tab all use the name as completed
        // here, not the name as typed.
        const StrStoreW name =
            StrStoreW::addDefaultExtension(names[i].c_str(), prg->editorOptions->defaultExtension.getText(), 1);
        bool created = false;
        if (!QFileInfo::exists(toQString(name))) {
            std::u16string text = u"Cannot open the file \"";
            text += withLiteralBackslashN(name.view());
            text += u"\".\n\nThe file may not exist. Do you want to create this file?";
            // Any answer but 6 skips this file and goes on with the next one.
            if (TaskMessageBox(this, text.c_str(), u"Zorp: Can't Open File", 0x24, u"Can't open file. Create it?",
                               nullptr) != 6)
                continue;
            QFile file(toQString(name));
            // NewOnly makes the open fail if the file has appeared since the test above, so its
            // contents are not truncated.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                std::u16string error = u"Could not create \"";
                error += name.view();
                error += u"\".";
                ShowStatusText(error.c_str(), StatusRed);
                continue;
            }
            file.close();
            created = true;
        }
        AddNewFileTabParmClass parm;
        parm.name = name.getText();
        parm.encoding = encoding;
        // With three names, the first two carry these flags and the third does not, so the last
        // file is the one left to be selected.
        if (i + 1 < names.size()) parm.flags |= AddNewFileTabParmClass::SelectQuietly | AddNewFileTabParmClass::DoNotSelect;
        if (created) parm.flags |= AddNewFileTabParmClass::NoValidation;
        if (flags & OpenFromRecentList) parm.flags |= AddNewFileTabParmClass::OfferRemoveFromList;
        AddNewFileTab(&parm);
    }
}
