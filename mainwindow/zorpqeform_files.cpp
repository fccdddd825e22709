// The document half of the File menu that works on document records: saving
// (plain, Save As, Save Copy/Backup, with the encoding dialog), the saved and
// changed state, copying a document's path and opening its folder.
#include "mainwindow/zorpqeform.h"

#include "app/errorreport.h"
#include "app/interfaceclass.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/saveerror.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "editortools/fileencodingdlg.h"
#include "foundation/char16.h"
#include "foundation/exception.h"
#include "foundation/pathjoin.h"
#include "foundation/pathprocessorw.h"
#include "foundation_qt/filedialog.h"
#include "foundation_qt/programfiledialog.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/browserpanel.h"
#include "mainwindow/menucommand.h"
#include "platform/editdoc/editdocument.h"
#include "platform/taskdialog/taskdialogrequest.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

#include <sys/stat.h>

namespace {

bool fileExists(const StrStoreW& name)
{
    struct stat info {};
    return ::stat(toUtf8(name.view()).c_str(), &info) == 0;
}

// The folder part of a path ("/" for a file in the root folder).
StrStoreW folderOf(const char16_t* path)
{
    StrStoreW folder(path);
    folder.removeLastPathComponent(1);
    if (folder.isEmpty() && path && *path == u'/') folder.setString(u"/");
    return folder;
}

// The name a page from the web is proposed to be saved under: the last
// segment of its address's path, decoded, without query and fragment; empty
// for an address that names a folder.
StrStoreW webPageFileName(const fileinfoclass& document)
{
    QString name = QUrl(toQString(std::u16string_view(document.getLocation()))).fileName(QUrl::FullyDecoded);
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (name == u"." || name == u"..") name.clear();
    return StrStoreW(viewOf(name));
}

}  // namespace

bool TZorpQEForm::isShuttingDown() const
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

TFileEncodingDlg* TZorpQEForm::prepareFileEncodingDialog()
{
    if (!fileEncodingDialog) {
        fileEncodingDialog = new TFileEncodingDlg(this);
    } else {
        QRect frame = fileEncodingDialog->frameGeometry();
        frame.moveCenter(frameGeometry().center());
        fileEncodingDialog->move(frame.topLeft());
    }
    return fileEncodingDialog;
}

int TZorpQEForm::documentIndex(const fileinfoclass* document) const
{
    DocumentList* list = prg && prg->runState ? prg->runState->documents : nullptr;
    return list && document ? list->findIndex(document) : -1;
}

int TZorpQEForm::SaveFileTab(fileinfoclass* document, const char16_t* folder, int flags)
{
    if (isShuttingDown()) return -5;
    if (!document) document = getCurrentFileInfo();
    if (!document) return ReportFunctionError(-1, u"SaveFileTab", u"ficptr is NULL, bad index?");
    interfaceclass& settings = *prg->interfaceSettings;
    // No automatic preview refresh while the file is written.
    BrowserPanel::SavePause refreshPaused(*browserPanel);

    // Shift asks for the encoding dialog (not the Shift of the command's own
    // key); an inner save never asks again.
    TFileEncodingDlg* encodingDialog = nullptr;
    if ((flags & SaveWithEncoding) || (!(flags & (SaveInner | SaveCopyNow)) && shiftHeldBeyondCommandKey())) {
        encodingDialog = prepareFileEncodingDialog();
        encodingDialog->edPath->setReadOnly(false);
        encodingDialog->setWindowTitle((flags & SaveCopyBackup) ? QStringLiteral("Save Copy/Backup with Encoding")
                                                                : QStringLiteral("Save File with Encoding"));
        flags |= SaveAs;
    }
    if (flags & SaveCopyBackup) flags |= SaveAs;
    if (folder && *folder) settings.lastSaveFileFolder.setString(folder);
    WindowControl busy(WindowControl::KeepScreenCursor, this);
    busy.setBusyCursor();

    if (documentIndex(document) < 0) return ReportFunctionError(-7, u"SaveFileTab", u"tabindex<0");

    const bool modified = document->editDocument && document->editDocument->isModified();
    int result = 0;
    if (((flags & SaveIfChanged) && document->hasFile && !modified) ||
        ((flags & SaveSkipReadOnly) && !document->isEditable())) {
        result = 0;
    } else {
        if (!(flags & (SaveNoDiskCheck | SaveAs)) && document->hasFile && fileExists(document->path) &&
            document->checkFileChanged(0) == 1 && !confirmOverwriteChangesOnDisk(document))
            return 1;
        if (flags & SaveCopyNow)
            result = writeCopy(document, document->diskCodePage, document->diskPreamble);
        else if (!document->hasFile || (flags & SaveAs))
            result = saveUnderNewName(document, folder, flags, encodingDialog);
        else
            result = savePlain(document);
    }
    // 10. The previewed document shows again as saved.
    if (result == 0 && !(flags & (SaveCopyBackup | SaveCopyNow | SaveInner))) browserPanel->documentSaved(document);
    if (result == 1) ShowStatusText(u"Save cancelled.", StatusGreen);
    return result;
}

bool TZorpQEForm::confirmOverwriteChangesOnDisk(fileinfoclass* document)
{
    StrStoreW text;
    document->getCaption(text, 1);
    text.append(u" has changed on disk. Are you sure that you want to save this file and overwrite the changes on "
                u"disk?");
    JkTDInfo info;
    info.flags |= JkTDInfo::SaveButtons | JkTDInfo::NoCancel;
    const int answer = TaskMessageBox(this, text.getText(), u"Zorp: Overwrite Changes?", 0x20,
                                      u"Overwrite changes on disk?", &info);
    return answer == TaskButton::FirstCustom;
}

int TZorpQEForm::writeCopy(fileinfoclass* document, int codePage, bool preamble)
{
    StrStoreW notice;
    if (document->saveFile(document->copyPath.getText(), codePage, preamble, fileinfoclass::SaveCopy) != 0) {
        notice.setString(u"Error saving copy to \"");
        notice.append(document->copyPath);
        notice.append(u"\".");
        ShowStatusText(notice.getText(), StatusRed);
        return -6;
    }
    notice.setString(u"Saved copy to \"");
    notice.append(document->copyPath);
    notice.append(u"\"");
    StrStoreW encoding;
    // The copy's code page decides the name shown.
    const int savedCodePage = document->codePageToUse;
    document->codePageToUse = codePage;
    document->getStatusText(encoding, 1 | 8);
    document->codePageToUse = savedCodePage;
    notice.append(encoding);
    ShowStatusText(notice.getText(), StatusGreen);
    return 0;
}

int TZorpQEForm::savePlain(fileinfoclass* document)
{
    if (document->save() == 0) {
        SetFileSaved(document);
        document->flags &= ~fileinfoclass::Provisional;
        StrStoreW notice(u"Saved \"");
        notice.append(document->path);
        notice.append(u"\"");
        StrStoreW encoding;
        document->getStatusText(encoding, 1 | 8);
        notice.append(encoding);
        ShowStatusText(notice.getText(), StatusGreen);
        UpdateCaption(nullptr, document);
        return 0;
    }
    SetFileChanged(document);
    StrStoreW caption;
    document->getCaption(caption, 1);
    JkTDInfo info;
    StrStoreW text;
    const Exception reason{std::u16string(document->lastError.view())};
    buildSaveErrorMessage(text, caption.getText(), &info, document->lastError.isEmpty() ? nullptr : &reason);
    ShowMessageDialog(text.getText(), u"Zorp: Error", MessageError, u"Can't save document.", &info);
    return -6;
}

int TZorpQEForm::saveUnderNewName(fileinfoclass* document, const char16_t* folder, int flags,
                                  TFileEncodingDlg* encodingDialog)
{
    interfaceclass& settings = *prg->interfaceSettings;
    const bool copy = (flags & SaveCopyBackup) != 0;
    selectTab(nullptr, document, 0, nullptr);
    SaveDialog->setDefaultSuffix(QString());
    SaveDialog->setFilterText(settings.dialogFilter.getText());
    SaveDialog->setFilterIndex(fileDialogFilterIndex);
    SaveDialog->setWindowTitle(copy ? QStringLiteral("Save Copy/Backup As") : QStringLiteral("Save As"));
    int codePage = copy ? document->diskCodePage : document->codePageToUse;
    bool preamble = copy ? document->diskPreamble : document->preambleToUse;

    if (document->hasFile) {
        StrStoreW name;
        PathProcessorW::getFileNamePart(name, document->path.getText(), false);
        const StrStoreW start = folder && *folder ? StrStoreW(folder) : folderOf(document->path.getText());
        const StrStoreW proposed = joinPath(start.view(), name.view());
        setupFileDialog(SaveDialog, proposed.getText());
        if (encodingDialog)
            encodingDialog->edPath->setText(toQString(folder && *folder ? proposed : document->path));
    } else {
        // A page from the web proposes its own name.
        const StrStoreW start = dialogStartFolder(settings.lastSaveFileFolder);
        const StrStoreW name = document->isUnsavedWebDocument() ? webPageFileName(*document) : StrStoreW();
        setupFileDialog(SaveDialog, nullptr);
        SaveDialog->setDirectory(toQString(start));
        if (!name.isEmpty()) SaveDialog->selectFile(toQString(name));
        if (encodingDialog)
            encodingDialog->edPath->setText(toQString(name.isEmpty() ? start : joinPath(start.view(), name.view())));
    }

    for (;;) {
        const bool chosen = encodingDialog ? encodingDialog->ExecuteSave(SaveDialog, codePage, preamble)
                                           : SaveDialog->execute();
        if (!chosen) return 1;
        if (encodingDialog && !copy) {
            document->codePageToUse = codePage;
            document->preambleToUse = preamble;
        }
        StrStoreW name(encodingDialog ? std::u16string(viewOf(encodingDialog->edPath->text()))
                                      : SaveDialog->fileName());
        fileDialogFilterIndex = SaveDialog->filterIndex();
        if (name.isEmpty()) continue;
        name = StrStoreW::addDefaultExtension(name.getText(), prg->editorOptions->defaultExtension.getText(), 1);

        fileinfoclass* open = FindOpenDocument(name.getText());
        if (open && (copy || open != document)) {
            StrStoreW text(u"Cannot save");
            if (copy) text.append(u" copy/backup");
            text.append(u" as \"");
            text.append(name);
            text.append(u"\" because that document is open in the editor.");
            JkTDInfo info;
            info.flags |= JkTDInfo::AddCancel;
            info.setFooterInfo(u"Please choose another filename or first close the open document with the same "
                               u"filename.");
            if (ShowMessageDialog(text.getText(), u"Zorp: Cannot Save", MessageError | BoxResult,
                                  u"Can't save document.", &info) == TaskButton::Cancel)
                return 1;
            continue;
        }
        if (fileExists(name) && (!document->hasFile || name.view() != document->path.view())) {
            StrStoreW text(u"Document \"");
            text.append(name);
            text.append(u"\" already exists.\n\nOverwrite it?");
            JkTDInfo info;
            info.setFooterWarning(u"If overwritten, then the contents of the overwritten file will be lost.");
            const int answer = TaskMessageBox(this, text.getText(), u"Zorp: Document Already Exists", 0x33,
                                              u"Overwrite document?", &info);
            if (answer == TaskButton::No) continue;
            if (answer != TaskButton::Yes) return 1;
        }
        if (copy) {
            document->copyPath = name;
            return writeCopy(document, codePage, preamble);
        }
        return saveAs(document, name);
    }
}

int TZorpQEForm::saveAs(fileinfoclass* document, const StrStoreW& name)
{
    // The document takes the new name only for the write: a failed write
    // gives it back its old name, file flag and modified state.
    const StrStoreW oldPath = document->path;
    const int oldHasFile = document->hasFile;
    const bool wasModified = document->editDocument && document->editDocument->isModified();
    document->path = name;
    document->hasFile = 1;
    prg->interfaceSettings->lastSaveFileFolder = folderOf(name.getText());
    const int result = SaveFileTab(document, nullptr, SaveNoDiskCheck | SaveInner);
    if (result < 0) {
        document->path = oldPath;
        document->hasFile = oldHasFile;
        if (wasModified) SetFileChanged(document);
        else SetFileSaved(document);
    } else {
        document->updateFileType();
        AddToRecentFiles(name.getText(), document->codePageToUse, document->preambleToUse);
    }
    // The caption names the document as it is called now.
    UpdateCaption(nullptr, document);
    return result;
}

void TZorpQEForm::CopyPathToClipboard(fileinfoclass* document)
{
    StrStoreW name;
    if (document) document->getName(name, 0x40A);
    if (name.isEmpty()) {
        ShowStatusText(u"Path NOT copied. Is a full path available?", StatusRed | StatusBeep);
        return;
    }
    QApplication::clipboard()->setText(toQString(name));
    ShowStatusText(u"Path copied.", StatusGreen);
}

void TZorpQEForm::OpenFileLocation(fileinfoclass* document)
{
    StrStoreW name;
    if (document) document->getName(name, 0x40A);
    if (name.isEmpty()) {
        ShowStatusText(u"Can't get the path. Is a full path available?", StatusRed | StatusBeep);
        return;
    }
    if (name.view().front() != u'/') {
        ShowStatusText(u"Not a local file.", StatusRed | StatusBeep);
        return;
    }
    const StrStoreW folder = folderOf(name.getText());
    QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(folder)));
    StrStoreW notice(u"Opened \"");
    notice.append(folder);
    notice.append(u"\".");
    ShowStatusText(notice.getText(), 0);
}
