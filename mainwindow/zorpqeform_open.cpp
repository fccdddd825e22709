// Opening documents into tabs: the one opening path, dropped files, and the
// documents open at the last exit.
#include "mainwindow/zorpqeform.h"
#include "mainwindow/viewstate.h"

#include "app/errorreport.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/registrykeys.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/documentlist.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "documents/fileinfoextraclass.h"
#include "documents/documenttabbar.h"
#include "documents/tabinfoclass.h"
#include "documents/viewrecords.h"
#include "foundation/char16.h"
#include "foundation/jkregistryexw.h"
#include "foundation/leftoversavefiles.h"
#include "foundation/pathjoin.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/recentlists.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTabBar>
#include <QUrl>

#include <string>

namespace {

using Parm = AddNewFileTabParmClass;

constexpr const char16_t* LastOpenFilesRegistryKey = u"Software\\Morvane\\Zorp v4\\Editor\\LastOpenFiles";
// Editor option: reopen the documents of the last exit.
constexpr uint32_t ReopenLastDocuments = 0x400000;

bool closingOrEnding()
{
    // The order matters: prg and its runState are tested for null before the closing flag is read
    // through them.
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

bool startsWithNoCase(std::u16string_view text, std::u16string_view start)
{
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        char16_t a = text[i], b = start[i];
        if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
        if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
        if (a != b) return false;
    }
    return true;
}

// The name must not be null, as it is turned into a string view; AddNewFileTab tests that first.
bool isWebAddress(const char16_t* name)
{
    return startsWithNoCase(name, u"http:") || startsWithNoCase(name, u"https:");
}

// The part of a name after its last separator.
std::u16string_view fileNameOf(std::u16string_view name)
{
    const std::size_t slash = name.rfind(kPathSep);
    // A name without a separator is returned whole, and one that ends in a separator gives an
    // empty result. The view points into the caller's text and must not outlive it.
    return slash == std::u16string_view::npos ? name : name.substr(slash + 1);
}

// Returns the number of the button pressed; the callers compare it with 6 for yes and 7 for no.
int askYesNo(QWidget* owner, const std::u16string& text, const char16_t* caption, const char16_t* instruction)
{
    return TaskMessageBox(owner, text.c_str(), caption, 0x10024, instruction, nullptr);
}

} // namespace

void TZorpQEForm::AddToRecentFiles(const char16_t* path, int codePage, bool preamble)
{
    if (recentLists) recentLists->AddToRecentFiles(path, codePage, preamble);
}

// Opens a named file, a download or, with a null name, a blank document. Returns 0 when the
// document is open, was open already or its download has started; a positive value when it was
// deliberately not opened (1 or 4 declined, 3 closing or passed to the Batch Wizard, 5 all
// cancelled); a negative one on failure. documentOut is written only when a document is created
// here, so callers should set their pointer to null first and test it.
int TZorpQEForm::AddNewFileTab(AddNewFileTabParmClass* parm)
{
    // A request handed in is ours from here on: it goes with the download or is deleted.
    std::unique_ptr<fileinfoextraclass> given;
    if (parm->flags & Parm::FetchRequest) {
        // Taken before the closing test below, so that an early return frees the request as well.
        // The caller's pointer is then cleared, which leaves a single owner.
        given.reset(parm->request);
        parm->request = nullptr;
    }
    // 1-3.
    if (closingOrEnding()) return 3;
    uint32_t flags = parm->flags;
    // Kept in a member, because it is read again after selectTab has run, both for an already open
    // document and at the end.
    focusEditorOnSelect = (flags & Parm::NoFocus) ? 0 : 1;
    int selectFlags = 0;
    if (flags & Parm::SelectQuietly) selectFlags |= SelectNoPreview;
    if (flags & Parm::Quiet) selectFlags |= SelectQuiet;
    if (flags & Parm::BrowserSource) selectFlags |= SelectNoFocus;
    // With a request handed in, the request says what to fetch and a name in parm is ignored.
    const char16_t* name = (flags & Parm::FetchRequest) ? nullptr : parm->name;

    // 4. A temporary file of the program.
    if (name && StrStoreW::findStringNoCase(name, u"/~zorp_") >= 0) {
        std::u16string text = u"This appears to be a Zorp temporary file.\n\nThe file is \"";
        text += name;
        text += u"\".";
        if (askYesNo(this, text, u"Zorp: Open this Document?", u"Open this file anyway?") == 7) return 4;
    }
    // 5. Download first.
    if ((given && (flags & Parm::FetchRequest)) || ((flags & Parm::FetchWebAddress) && name && isWebAddress(name)))
        return startDownload(parm, name, std::move(given));
    // 6. Already open.
    QTabBar* openRow = nullptr;
    // A document that is already open is selected instead of being loaded a second time.
    if (fileinfoclass* open = FindOpenDocument(name, &openRow)) {
        if (!(flags & Parm::DoNotSelect) && selectTab(openRow, open, selectFlags | SelectStopWhenSelected, nullptr) < 0)
            return -3;
        if (focusEditorOnSelect == 1) SafeSetFocus(currentEditView);
        if (!(flags & Parm::Quiet)) {
            StrStoreW text(u"Already opened: "), caption;
            open->getCaption(caption, 1);
            text.append(caption);
            open->getStatusText(text, 11);
            ShowStatusText(text.getText(), StatusGreen);
        }
        return 0;
    }
    // 7. A file of no known type.
    if (!(flags & Parm::NoFileTypeQuestion) && name && *name) {
        const int type = findFileTypeByName(name, nullptr, 0);
        // A name without an extension leads to the question only if no default extension is set in
        // the editor options.
        if (type == fileinfoclass::TypeNotRecognised
            || (type == fileinfoclass::TypeNoExtension && prg->editorOptions->defaultExtension.isEmpty())) {
            // flags goes in by reference: askFileType can add WebDocument, which the steps below
            // then act on. Any answer but 0 ends the opening.
            const int answer = askFileType(name, flags);
            if (answer != 0) return answer;
        }
    }
    // 8.
    QTabBar* row = parm->tabRow ? parm->tabRow : getCurrentTabControl();
    if (!row) return ReportFunctionError(-8, u"AddNewFileTab", u"cannot get TabControl");
    tabinfoclass* tabinfo = tabRecordOfRow(row);
    if (!tabinfo) return ReportFunctionError(-7, u"AddNewFileTab", u"tabinfo is NULL");
    DocumentList* list = tabinfo->documentList;
    // The unique_ptr owns the document until it is handed to the list, so the returns before that
    // point destroy it.
    auto document = std::make_unique<fileinfoclass>(list);
    // 9.
    document->codePageToUse = parm->encoding;
    // Handed out before loading; it therefore has to be cleared again if the load fails.
    if (parm->documentOut) *parm->documentOut = document.get();
    if ((flags & Parm::TakeWebRequest) && pendingWebRequest) document->setExtraInfo(pendingWebRequest, 1);
    if (flags & Parm::BrowserSource) document->setWebBrowserSource(true);
    if (flags & Parm::Placeholder) document->flags |= fileinfoclass::Provisional;
    watchEditDocument(document->editDocument.get());
    if (flags & Parm::WebDocument) {
        // The request's guess decides the type where there is one. Without a request, or when the
        // guess is TypeNotRecognised, the document counts as HTML.
        const int type = document->request ? document->request->guessFileType() : fileinfoclass::TypeHtml;
        document->subtype = type == fileinfoclass::TypeNotRecognised ? fileinfoclass::TypeHtml : type;
    }
    // 10-12.
    fileinfoclass* added = document.get();
    if (name) {
        const int result = loadNamedDocument(document, name, flags);
        if (!added || result != 0) {
            // The document was destroyed by loadNamedDocument, so the caller must not keep its
            // address.
            if (parm->documentOut) *parm->documentOut = nullptr;
            return result;
        }
    } else {
        document->updateFileType();
        list->addPointer(document.release());
        // A new blank document starts out as saved, without changes to ask about.
        SetFileSaved(added);
    }
    // 13.
    {
        // The braces end programChange right after the tab is added, before selectTab runs.
        ScopedCount programChange(programTabChanges);
        if (tabinfoclass::AddNewTabNew(GetTabRecords(*prg->runState), list, added) != 0)
            return ReportFunctionError(-11, u"AddNewFileTab", u"tabinfoclass::AddNewTabNew() failed");
    }
    // 14.
    if (!(flags & Parm::DoNotSelect) && selectTab(row, added, selectFlags, nullptr) < 0) return -3;
    // 15. The blank placeholder gives way to the new document, unless the
    // user wrote in it: then it becomes an ordinary document.
    if (row->count() == 2) {
        // Documents are appended and keep the same places as their tabs, so with two tabs index 0
        // is the one that was there before.
        fileinfoclass* first = list->getPointer(0);
        if (first && (first->flags & fileinfoclass::Provisional)) {
            if (first->editDocument && first->editDocument->isModified()) {
                // Without the flag, later openings no longer treat the document as a placeholder
                // to be closed.
                first->flags &= ~fileinfoclass::Provisional;
            } else {
                // The closing follows the way the new document was opened: a quiet opening must
                // not produce notices through the placeholder's closing.
                int closeFlags = CloseNoNotice;
                if (flags & Parm::SelectQuietly) closeFlags |= CloseSelectOption68;
                if (flags & Parm::Quiet) closeFlags |= CloseQuiet;
                CloseFileTab(row, first, closeFlags);
            }
        }
    }
    // 16.
    RebuildMenus(Rebuild::OpenDocumentsCaption);
    // 17. Validation on open ("Flags2V45" 0x2).
    if (!(flags & (Parm::NoValidation | Parm::BrowserSource)) && (prg->interfaceSettings->flags2V45 & 0x2)
        && added->isValidatable()) {
        // repaint draws the window at once instead of waiting for the event loop, so the new
        // document is visible before validation starts.
        repaint();
        ValidateIt(added, ValidateItGiven, ValidateOwnMode);
    }
    // 18.
    if (prg->runState->startupFinished && focusEditorOnSelect == 1) {
        show();
        activateWindow();
    }
    return 0;
}

// Starts fetching and returns 0 without opening a tab, or -9 if the fetch cannot start. The
// parameters prepared here describe a later opening in which the downloaded body file is loaded as
// an untitled web document.
int TZorpQEForm::startDownload(AddNewFileTabParmClass* parm, const char16_t* name,
                               std::unique_ptr<fileinfoextraclass> given)
{
    const StrStoreW body = bodyFileFor(u"ZorpAddNewHTTP.txt");
    PendingDownload download;
    // A request handed in is used as it is; otherwise a new one is made and gets the web address
    // as its URL.
    download.request = given ? std::move(given) : std::make_unique<fileinfoextraclass>();
    if (name) download.request->url.setString(name);
    download.request->bodyFile = body;
    download.request->state = fileinfoextraclass::HandToFileTab;
    download.parameters = std::make_unique<AddNewFileTabParmClass>();
    // Only the tab row is taken over from the caller's parameters; the name and the flags are set
    // anew for the second opening.
    download.parameters->tabRow = parm->tabRow;
    // The name must live as long as the parameters, which outlast this function, so they own a
    // copy and name points into it. Pointing at the local body would leave a dangling pointer.
    download.parameters->ownedName = std::make_unique<StrStoreW>(body);
    download.parameters->name = download.parameters->ownedName->getText();
    // UntitledCopy keeps the body file's path from becoming the document's path, and
    // TakeWebRequest attaches the pending request. FetchWebAddress and FetchRequest are left out,
    // so opening the body does not start another download.
    download.parameters->flags =
        Parm::UntitledCopy | Parm::WebDocument | Parm::TakeWebRequest | Parm::NoFileTypeQuestion | Parm::CopyCountsAsSaved;
    // Stays valid after the move below, because moving the unique_ptr leaves the parameters at the
    // same address.
    download.request->fileTabParameters = download.parameters.get();
    // On failure the local download goes out of scope and takes the request and its parameters
    // with it.
    if (download.request->fetch() < 0) return -9;
    // From here the list keeps the request and the parameters alive after this function returns.
    pendingDownloads.push_back(std::move(download));
    return 0;
}

// Returns 0 to go on opening, 1 when the user declines and 3 when the file was passed to the Batch
// Wizard. It may add WebDocument to the caller's flags.
int TZorpQEForm::askFileType(const char16_t* name, uint32_t& flags)
{
    StrStoreW extension;
    StrStoreW::getFileExtension(extension, name, 0);
    const bool targetList = extension.equalsNoCase(u"lst") != 0;
    if (targetList) {
        // Any answer but yes goes on to the general question below, which then leaves out the
        // sentence about an unknown type.
        if (askYesNo(this,
                     u"The file extension indicates that this may be a Batch Wizard target list.\n\n"
                     u"Would you like to open this file in the Batch Wizard?",
                     u"Zorp: Open in Batch Wizard?", u"Open this file in the Batch Wizard?") == 6) {
            // The quotes keep a path with spaces together as one argument: -b0x "/my lists/a.lst".
            std::u16string command = u"-b0x \"";
            command += name;
            command += u"\"";
            prg->runState->postCommand(command.c_str(), 0);
            return 3;
        }
    } else if (StrStoreW::findStringNoCase(name, u"temporary internet files") >= 0
               && StrStoreW::textEndsWithNoCase(name, u"]")) {
        // A browser's cache copy opens as a web document without a question.
        flags |= Parm::WebDocument;
        return 0;
    }
    std::u16string text;
    JkTDInfo info;
    if (!targetList) {
        text = u"The file \"";
        text += fileNameOf(name);
        text += u"\" does not have a recognizable file type.\n\n";
        info.setFooterInfo(u"You can add your own recognizable file types using the 'File Types' page at "
                           u"'Options->Editor Options' to avoid this message in the future.");
    }
    text += u"Would you like to open this file in the editor anyway?";
    info.verificationText = std::make_unique<StrStoreW>(u"Open 'File Types' options page");
    const int answer = TaskMessageBox(this, text.c_str(), u"Zorp: Open in Editor?", 0x10024, u"Open in editor?", &info);
    // The check box is honoured whichever button was pressed, so a user can decline the file and
    // still get the options page.
    if (info.results & JkTDInfo::VerificationResult)
        prg->runState->postCommand(u"-EditorOptionsOpenFileTypesPage", 0);
    // Only 7 declines; every other result opens the file.
    return answer == 7 ? 1 : 0;
}

// Loads the file and passes the document to its list, or destroys it on failure; in both cases
// document is empty on return. Returns 0 when loaded, 5 when the user cancels all openings and -6
// when this file is given up.
int TZorpQEForm::loadNamedDocument(std::unique_ptr<fileinfoclass>& document, const char16_t* name, uint32_t flags)
{
    // An untitled copy gets no path: the name is merely where its text is read from.
    if (!(flags & Parm::UntitledCopy)) {
        document->path.setString(name);
        document->hasFile = *name ? 1 : 0;
    }
    StrStoreW status;
    int result = 0;
    // Only "Try Again" starts another round; a successful load and the other answers leave the
    // loop.
    for (;;) {
        if (document->loadFile(name) >= 0) {
            // Must be read before release() empties the unique_ptr.
            fileinfoclass* added = document.get();
            // Appended: a document's place in the list stays its tab's place.
            document->documentList->addPointer(document.release());
            if (flags & Parm::UntitledCopy) {
                // Marks the document as having no file of its own, so SaveLastOpenFiles passes
                // over it.
                added->hasFile = 0;
                added->updateFileType();
                // A downloaded page starts out as saved; other untitled copies count as changed
                // from the beginning.
                if (flags & Parm::CopyCountsAsSaved) SetFileSaved(added);
                else SetFileChanged(added);
                status.setString(u"Opened");
            } else {
                added->hasFile = 1;
                added->setFileTime(name);
                SetFileSaved(added);
                added->updateFileType();
                // Done after loading, with the encoding and preamble that the document holds by
                // then.
                if (!(flags & Parm::NotRecent)) AddToRecentFiles(name, added->codePageToUse, added->preambleToUse);
                StrStoreW caption;
                added->getCaption(caption, 1);
                status.setString(u"Opened ");
                status.append(caption);
            }
            added->getStatusText(status, 11);
            break;
        }
        // Reached only after a failed load. The document still belongs to this function, so its
        // lastError can be read for the message.
        std::u16string text = u"An error occurred trying to open \"";
        text += name;
        text += u"\".\n\nThe document may not exist or it may have been renamed, deleted, moved, or temporarily "
                u"locked by an anti-virus program.";
        if (!document->lastError.isEmpty()) {
            text += u"\n\nMore info: ";
            text += document->lastError.view();
        }
        status.setString(text.c_str());
        JkTDInfo info;
        // The buttons added below take the place of OK, next to Cancel.
        info.flags |= JkTDInfo::AddCancel | JkTDInfo::RemoveOk;
        // Answers to added buttons are numbered from 100 in the order they are added, so the order
        // of these calls has to match the comparisons below.
        info.addButton(u"&Try Again");
        const bool offerRemove = (flags & Parm::OfferRemoveFromList) && recentLists && recentLists->isRecentFile(name);
        if (offerRemove) info.addButton(u"&Remove from List");
        // "Remove from List" takes 101 when it is offered and moves "Cancel Opening All" to 102;
        // otherwise that button is 101 itself.
        const int cancelAll = offerRemove ? 102 : 101;
        if (flags & Parm::OneOfSeveral) info.addButton(u"Cancel Opening &All");
        const int answer =
            TaskMessageBox(this, text.c_str(), u"Zorp: Error Opening File", 0x10020,
                           offerRemove ? u"Can't open document from the recent files list." : u"Can't open document.",
                           &info);
        if (answer == 100) continue;
        if (offerRemove && answer == 101) recentLists->removeRecentFile(name);
        // The flag is tested too, since the button exists only when several documents are being
        // opened.
        if (answer == cancelAll && (flags & Parm::OneOfSeveral)) {
            status.setString(u"Cancelled opening all documents.");
            // Tells the loop in reopenLastOpenFiles to stop; -6 lets it go on with the next
            // document.
            result = 5;
        } else {
            result = -6;
        }
        document.reset();
        SafeSetFocus(currentEditView);
        break;
    }
    if (!(flags & Parm::Quiet) && !status.isEmpty()) ShowStatusText(status.getText(), StatusGreen);
    return result;
}

// One local file among the URLs is enough to accept the drag; dropEvent picks out the local ones
// later. Anything else goes to the base class.
void TZorpQEForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
    QMainWindow::dragEnterEvent(event);
}

void TZorpQEForm::dropEvent(QDropEvent* event)
{
    if (closingOrEnding() || !event->mimeData()->hasUrls()) return;
    QStringList names;
    // Web addresses are left out here. Folders still pass, and WMDropFiles skips them.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) names << url.toLocalFile();
    event->acceptProposedAction();
    WMDropFiles(names);
}

void TZorpQEForm::WMDropFiles(const QStringList& names)
{
    if (closingOrEnding()) return;
    WindowControl busy(WindowControl::KeepScreenCursor, this);
    busy.setBusyCursor();
    raise();
    activateWindow();
    // Only the last file opened is selected and focused, also when folders follow it.
    int lastFile = -1;
    // For a.htm, b.htm and a folder this gives 1, so b.htm is the one selected. It stays -1 if
    // only folders were dropped.
    for (int i = 0; i < names.size(); ++i)
        if (!QFileInfo(names[i]).isDir()) lastFile = i;
    const QString before = StatusTextStatusBarLabel->text();
    const int n = static_cast<int>(names.size());
    // The closing state is tested again in each round, because opening a file can show a message
    // box and the program may begin to close meanwhile.
    for (int i = 0; i < n && !closingOrEnding(); ++i) {
        if (QFileInfo(names[i]).isDir()) continue;
        // Must outlive the call below, as parm.name only points into it.
        const std::u16string name(viewOf(names[i]));
        // The position counts all dropped names, folders included: the second of three shows as
        // "[2<>3] b.htm".
        std::u16string progress = u"[" + std::u16string(viewOf(QString::number(i + 1))) + u"<>"
                                  + std::u16string(viewOf(QString::number(n))) + u"] ";
        progress += fileNameOf(name);
        SetStatusBarLabel(progress.c_str());
        AddNewFileTabParmClass parm;
        parm.name = name.c_str();
        // The other files are opened without being selected, which avoids switching the editor for
        // each one.
        parm.flags = i == lastFile ? 0 : Parm::SelectQuietly | Parm::DoNotSelect;
        AddNewFileTab(&parm);
    }
    // Puts back the text that the progress messages replaced.
    StatusTextStatusBarLabel->setText(before);
    UpdateCaption(nullptr, nullptr);
}

// Opens the documents that SaveLastOpenFiles stored, in the same order, then selects one tab in
// each row. Without a registry or a stored list it does nothing.
void TZorpQEForm::reopenLastOpenFiles()
{
    StringArrayStoreW last;
    JkRegistryExW* registry = prg->folders.registry.get();
    if (!registry || !last.loadFromRegistry(registry, registry::Root::CurrentUser, LastOpenFilesRegistryKey, -2, 0))
        return;
    const unsigned n = last.getCount();
    if (n > 0) {
        StrStoreW text(u"Reopening ");
        text.append(StrStoreW(static_cast<int>(n)));
        text.append(u" last opened ");
        text.append(StrStoreW::pluralize(u"document", static_cast<int>(n)));
        text.append(u"...");
        ShowStatusText(text.getText(), StatusGreen);
    }
    for (unsigned i = 0; i < n; ++i) {
        const StringArrayStoreObject* entry = last.getPointer(i);
        if (!entry) continue;
        // A save that never ended (a crash, a kill) may have left its temporary file beside it.
        removeLeftoverSaveFiles(toUtf8(entry->view()));
        AddNewFileTabParmClass parm;
        parm.name = entry->getText();
        // The code page is in integer slot 0 of the entry, where SaveLastOpenFiles puts it.
        parm.encoding = last.getIntAt(i, 0);
        // Reopening asks no file type questions, validates nothing and leaves the recent files
        // list alone. OneOfSeveral adds the button that cancels the remaining documents.
        parm.flags = Parm::NoFileTypeQuestion | Parm::NoValidation | Parm::SelectQuietly | Parm::DoNotSelect |
                     Parm::NotRecent | Parm::OneOfSeveral;
        // Only 5 ends the loop; a file that fails in another way does not keep the rest from being
        // opened.
        if (AddNewFileTab(&parm) == 5) break;
    }
    // The documents were opened without being selected, so the first tab of each row that has tabs
    // is selected now.
    TabRecords& records = *GetTabRecords(*prg->runState);
    for (unsigned i = 0; i < records.getUsedRange(); ++i) {
        tabinfoclass* tabinfo = records.getPointer(i);
        if (tabinfo && tabinfo->tabControl && tabinfo->tabControl->count() > 0)
            selectTabWithIndex(tabinfo->tabControl, 0, SelectNoPreview, nullptr);
    }
    if (n > 0) ShowStatusText(u"Done reopening documents.", StatusGreen);
    RebuildMenus(Rebuild::Fonts | Rebuild::FontKind3);
}

// Stores the paths and code pages of the open files for reopenLastOpenFiles. Returns 0 when they
// were saved or nothing had to be done, and -1 when the registry is missing or the write fails.
// With the option off, the stored list is left as it is.
int TZorpQEForm::SaveLastOpenFiles(int flags)
{
    if (!prg || !(prg->editorOptions->optionFlags & ReopenLastDocuments) || !prg->runState->documents) return 0;
    StringArrayStoreW files;
    const DocumentList& list = *prg->runState->documents;
    for (unsigned i = 0; i < list.getUsedRange(); ++i) {
        const fileinfoclass* document = list.getPointer(i);
        // Untitled documents have no file to reopen and are left out.
        if (!document || !document->hasFile || document->path.isEmpty()) continue;
        int index = -1;
        files.addStringEx2(&document->path, StringArrayStoreW::StoreText, &index,
                           StringArrayStoreW::Append | StringArrayStoreW::NoMaximum);
        // index stays -1 if no entry was reported back. A code page of 0 or below is not stored.
        if (index >= 0 && document->codePageToUse > 0) files.setIntAt(static_cast<unsigned>(index), 0, document->codePageToUse);
    }
    // An unchanged list is not written again, so repeated calls cost little.
    if (lastSavedOpenFiles && *lastSavedOpenFiles == files) return 0;
    JkRegistryExW* registry = prg->folders.registry.get();
    if (!registry || !files.saveToRegistry(registry, registry::Root::CurrentUser, LastOpenFilesRegistryKey, -2,
                                           (flags & 0x2) ? 2u : 0u))
        return -1;
    // Remembered only after a successful write, so a failed one is tried again at the next call.
    lastSavedOpenFiles = std::make_unique<StringArrayStoreW>();
    lastSavedOpenFiles->copyFrom(files, &StringArrayStoreObject::clone);
    return 0;
}
