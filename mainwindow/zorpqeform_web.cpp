// Documents from the web: the Open from the Web command, the fetch it
// starts, and the hand-over of every finished download the window started
// (its own, and those AddNewFileTab starts for a web address).
#include "mainwindow/zorpqeform.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoclass.h"
#include "documents/fileinfoextraclass.h"
#include "documents/openfromwebform.h"
#include "foundation/char16.h"
#include "foundation/pathjoin.h"
#include "foundation_qt/formplacement.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "platform/editdoc/editdocument.h"

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

using Parm = AddNewFileTabParmClass;

bool fileHasBytes(const StrStoreW& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(toUtf8(path.view()), error);
    return !error && size > 0;
}

void removeFile(const StrStoreW& path)
{
    if (path.isEmpty()) return;
    std::error_code ignored;
    std::filesystem::remove(toUtf8(path.view()), ignored);
}

} // namespace

void TZorpQEForm::FileOpenFromTheWebClick()
{
    if (!prg || !prg->runState || !prg->runState->startupFinished) return;
    TOpenFromWebForm form(this);
    form.mode = TOpenFromWebForm::OpenFromWeb;
    keepFormOnDesktop(&form);
    if (form.exec() != QDialog::Accepted) return;
    OpenWebDocument(form.getRequest().release(), u"ZorpOpenFromWeb.txt", 0);
}

int TZorpQEForm::OpenWebDocument(fileinfoextraclass* request, const char16_t* bodyFileName, int flags)
{
    if (!request) return -1;
    PendingDownload download;
    if (flags & OpenWebCopy) {
        download.request = std::make_unique<fileinfoextraclass>();
        download.request->assign(*request);
    } else {
        download.request.reset(request);
    }
    download.request->bodyFile = bodyFileFor(bodyFileName);
    download.request->state = fileinfoextraclass::OpenAsDocument;
    if (download.request->fetch() < 0) return -2;
    pendingDownloads.push_back(std::move(download));
    return 0;
}

StrStoreW TZorpQEForm::bodyFileFor(const char16_t* name) const
{
    // Downloads run side by side: each writes a body file of its own.
    const std::u16string_view whole(name);
    const std::size_t dot = whole.rfind(u'.');
    const std::u16string_view stem = whole.substr(0, dot), extension = dot == whole.npos ? u"" : whole.substr(dot);
    for (int n = 1;; ++n) {
        std::u16string candidate(stem);
        if (n > 1) candidate += u"-" + fromUtf8(std::to_string(n));
        candidate += extension;
        StrStoreW path = joinPath(prg->runState->tempFolder.view(), candidate);
        const bool taken = std::any_of(pendingDownloads.begin(), pendingDownloads.end(),
                                       [&](const PendingDownload& d) { return d.request->bodyFile == path; });
        if (!taken) return path;
    }
}

void TZorpQEForm::WebDocumentLoaded(fileinfoextraclass* request)
{
    const auto found = std::find_if(pendingDownloads.begin(), pendingDownloads.end(),
                                    [request](const PendingDownload& d) { return d.request.get() == request; });
    if (found == pendingDownloads.end()) return;
    // The download is released here, whatever comes of it (the record, its
    // client inside its own event, and the completion record).
    PendingDownload download = std::move(*found);
    pendingDownloads.erase(found);
    const StrStoreW body = request->bodyFile;
    struct RemoveBody {
        const StrStoreW& path;
        ~RemoveBody() { removeFile(path); }
    } removeBody{body};
    if (!prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown()) return;
    // A refused media type (the fetch said so) opens nothing, nor does a
    // failed or cut-off transfer (its body file is empty).
    if ((request->state & fileinfoextraclass::BinaryRefused) || !fileHasBytes(body)) return;

    if (request->state & fileinfoextraclass::OpenAsDocument) {
        pendingWebRequest = std::move(download.request);
        fileinfoclass* document = nullptr;
        AddNewFileTabParmClass parm;
        parm.name = body.getText();
        parm.documentOut = &document;
        parm.flags = Parm::UntitledCopy | Parm::WebDocument | Parm::TakeWebRequest | Parm::NoFileTypeQuestion |
                     Parm::NotRecent | Parm::CopyCountsAsSaved | Parm::Quiet | Parm::NoFocus;
        AddNewFileTab(&parm);
        if (document && document->editDocument) document->editDocument->setReadOnly(false);
    } else if ((request->state & fileinfoextraclass::HandToFileTab) && download.parameters) {
        pendingWebRequest = std::move(download.request);
        download.parameters->flags |= Parm::NoFocus;
        AddNewFileTab(download.parameters.get());
    }
    // The slot served this opening only.
    pendingWebRequest.reset();
}
