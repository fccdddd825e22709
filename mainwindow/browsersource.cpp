// BrowserPanel: the WB Source document, which holds the source of the page
// the browser finished last.
#include "mainwindow/browserpanel.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "foundation/exception.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <QComboBox>
#include <QFile>

namespace {

constexpr uint32_t AutoValidateBit = 0x100000;   // "Flags2V45"
constexpr int Utf8CodePage = 65001;

bool isBrowserSource(const fileinfoclass* document)
{
    return document && (document->flags & fileinfoclass::BrowserSource);
}

} // namespace

// The first document carrying the BrowserSource flag is the one. Without 0x1 or 0x2, or while
// closing, the result is null and the index -1.
fileinfoclass* BrowserPanel::FindBrowserSourceDocument(int* index, int flags)
{
    if (index) *index = -1;
    if (!(flags & 0x3) || closing() || !prg->runState->documents) return nullptr;
    const DocumentList& list = *prg->runState->documents;
    for (unsigned i = 0; i < list.getUsedRange(); ++i) {
        fileinfoclass* document = list.getPointer(i);
        if (!isBrowserSource(document)) continue;
        if (index) *index = static_cast<int>(i);
        return document;
    }
    if (!(flags & 0x1)) return nullptr;
    using Parm = AddNewFileTabParmClass;
    fileinfoclass* made = nullptr;
    Parm parm;
    parm.documentOut = &made;
    parm.flags = Parm::BrowserSource | Parm::NoValidation | Parm::NotRecent | Parm::NoFileTypeQuestion;
    // In preview mode its tab is not selected; in browse mode it is, with the main page left as it is.
    if (previewMode()) parm.flags |= Parm::DoNotSelect;
    if (w.AddNewFileTab(&parm) != 0 || !made) return nullptr;
    // The position is known only once the document is in the list, so a second search fetches it;
    // with 0x2 that search cannot make another document.
    return index ? FindBrowserSourceDocument(index, 0x2) : made;
}

// Besides the results 1 and 2, -1 means the document could not be made; otherwise the result is
// selectTab's. Flag 0x1 is tested before any search, so a current WB Source document is left
// alone.
int BrowserPanel::SelectBrowserSourceDocument(QObject*, int flags)
{
    if ((flags & 0x1) && isBrowserSource(w.getCurrentFileInfo())) return 1;
    fileinfoclass* document = nullptr;
    int selectFlags = (flags & 0x40) ? TZorpQEForm::SelectNoFocus : 0;
    if (flags & 0x2) {
        document = FindBrowserSourceDocument(nullptr, 0x2);
        if (!document) return 2;
        // Hiding a tab is allowed during another selection.
        if (ViewOption::HideBrowserSourceTab.isOn(*prg->interfaceSettings))
            selectFlags |= TZorpQEForm::SelectHideTab | TZorpQEForm::SelectEvenWhenRunning;
    } else {
        document = FindBrowserSourceDocument(nullptr, 0x1);
        if (!document) return -1;
    }
    return w.selectTab(nullptr, document, selectFlags, nullptr);
}

// An event never waits: a busy or incomplete page is answered with 2 or 1. A forced call waits for
// the browser instead. With both flags the event's rule applies, and with neither the result is 1.
int BrowserPanel::JkWBDocumentComplete(QObject*, int flags)
{
    // 1-2.
    if (closing()) return 4;
    if (!webBrowser) throw Exception(u"TZorpQEForm::JkWBDocumentComplete(): WB is NULL");
    if (!ViewOption::Browser.isOn(*prg->interfaceSettings)) return 3;
    // 3.
    if (flags & SourceFlag::FromEvent) {
        if (webBrowser->isBusy()) return 2;
        if (webBrowser->readyState() != BrowserControl::ReadyStateComplete) return 1;
    } else if (flags & SourceFlag::Forced) {
        waitWhileBusy(false);
        // Events run during the wait and the browser may go away in it, so webBrowserControl is
        // tested before webBrowser is used again.
        if (!webBrowserControl) return 0;
    } else {
        return 1;
    }
    // 4.
    const QString address = webBrowser->locationUrl();
    if (address.isEmpty()) return -3;
    WBOpenCombo->setEditText(address);
    // 5.
    if (!FindBrowserSourceDocument(nullptr, 0x1)) {
        w.ShowMessageDialog(u"JkWBDocumentComplete(): fileinfo is NULL", u"Zorp: Error",
                            MainWindowServices::MessageError, u"fileinfo is NULL", nullptr);
        return -2;
    }
    // 6. The source comes now or later; the rest goes on when it is there.
    waitWhileBusy(false);
    if (!webBrowserControl) return 0;
    if (!webBrowser->hasDocument()) return -4;
    QPointer<BrowserPanel> alive(this);
    // The source may arrive after the panel is gone, hence the guarded pointer. The address is
    // captured now, so the source stays paired with the page it was asked for even if the browser
    // moves on.
    webBrowser->pageSource([alive, address, flags](bool ok, const QByteArray& source) {
        if (alive) alive->takeSource(address, flags, ok, source);
    });
    return 0;
}

void BrowserPanel::takeSource(const QString& address, int flags, bool ok, const QByteArray& source)
{
    if (closing() || !webBrowser || !ok) return;
    // 6. The page source file, in UTF-8.
    const StrStoreW& path = prg->runState->browserPreviewBaseName;
    QFile file(toQString(path));
    // A short write counts as failure, and the flush brings out errors that buffering would hold
    // back. The document is loaded from this file below, so a failure ends here with the old text
    // kept.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(source) != source.size() || !file.flush()) {
        StrStoreW text(u"Failed to save browser source to \"");
        text.append(path.getText());
        text.append(u"\".");
        w.ShowStatusText(text.getText(), MainWindowServices::StatusRed);
        return;
    }
    file.close();
    // 7.
    const StrStoreW taken(viewOf(address));
    // A page that reports completion twice at one address is loaded into the document once; the
    // second event stops here, after the file was rewritten. A forced call goes on, so a reload
    // brings the new source.
    if (!(flags & SourceFlag::Forced) && lastBrowserSourceAddress.view() == taken.view()) return;
    // 8. A WB Source document the user changed is kept as an untitled one.
    lastBrowserSourceAddress = taken;
    fileinfoclass* document = FindBrowserSourceDocument(nullptr, 0x2);
    if (document && document->editDocument && document->editDocument->isModified()) {
        const StrStoreW name = document->sourceAddress;
        document->setBrowserUrl(name.getText(), 2);
        document->path.setString(u"");
        document->hasFile = 0;
        document->flags |= fileinfoclass::CannotReload;
        // The document must lose its mark here. Otherwise the search below would find it again and
        // load the new page over the user's changes, instead of making a fresh document.
        document->setWebBrowserSource(false);
        document->updateTab(0);
        document->updateOpenedList(0x4);
        document = nullptr;
    }
    if (!document) document = FindBrowserSourceDocument(nullptr, 0x1);
    if (!document) {
        w.ShowMessageDialog(u"JkWBDocumentComplete(): fileinfo is NULL", u"Zorp: Error",
                            MainWindowServices::MessageError, u"fileinfo is NULL", nullptr);
        return;
    }
    // 9. Read as UTF-8 whatever charset the page names.
    document->flags &= ~fileinfoclass::DetectCodePageAtLoad;
    // The code page is fixed and detection switched off before loadFile, because both steer how
    // the file is read.
    document->codePageToUse = Utf8CodePage;
    document->loadFile(path.getText());
    document->setBrowserUrl(taken.getText(), 1);
    w.SetFileSaved(document);
    document->updateOpenedList(0x4 | 0x8);
    w.UpdateCaption(nullptr, nullptr);
    // 10. In browse mode the page is validated: the WB Source document
    // itself, even when its tab cannot be selected now.
    pause(0);
    // Tested after the pause, since the events it runs may have changed the mode or begun closing
    // the program.
    if (!(prg->interfaceSettings->flags2V45 & AutoValidateBit) || previewMode() || closing()) return;
    // 0x41 is 0x1 with 0x40: nothing happens when the document is current already, otherwise it is
    // selected without taking the focus. The result is not needed, as validation is given the
    // document directly.
    SelectBrowserSourceDocument(nullptr, 0x41);
    pause(0);
    // Searched for again rather than using the earlier pointer: the events run by the pauses may
    // have closed the document. With 0x2 a closed one is not made anew, and validation is skipped.
    if (fileinfoclass* source = FindBrowserSourceDocument(nullptr, 0x2))
        w.ValidateIt(source, TZorpQEForm::ValidateItGiven | TZorpQEForm::ValidateItKeepFocus, ValidateOwnMode);
}
