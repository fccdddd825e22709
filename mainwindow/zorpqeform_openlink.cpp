// Opening a document named elsewhere: the file name selected in the editor,
// and a link of the Links page (a local file, or an address fetched with the
// page's credentials when the link lies under the page's address).
#include "mainwindow/zorpqeform.h"

#include "documents/editorlinkstore.h"
#include "documents/fileinfoclass.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/pathprocessorw.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/addnewfiletabparmclass.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

using Parm = AddNewFileTabParmClass;

// The local path a link's address names ("/..." or a file URL on this host),
// still percent-encoded; empty for any other address.
QString localPathOf(const QString& address)
{
    if (address.startsWith(u'/') && !address.startsWith(QStringLiteral("//"))) return address;
    for (const QString& prefix : {QStringLiteral("file:///"), QStringLiteral("file://localhost/")})
        if (address.startsWith(prefix, Qt::CaseInsensitive)) return address.mid(prefix.size() - 1);
    return {};
}

QString decoded(QString path, bool plusAsBlank)
{
    if (plusAsBlank) path.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(path.toUtf8());
}

} // namespace

void TZorpQEForm::EditorPopupOpenFileClick()
{
    if (!currentEditView) return;
    // 1.
    QString text = currentEditView->selectedText();
    if (const qsizetype lineBreak = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))); lineBreak >= 0)
        text.truncate(lineBreak);
    if (text.isEmpty()) return;
    std::u16string name(viewOf(text));
    // 2.
    fileinfoclass* current = getCurrentFileInfo();
    if (current && current->hasFile && !current->path.isEmpty()) {
        StrStoreW resolved;
        if (PathProcessorW::resolveRelativeUrl(resolved, current->path.getText(), name.c_str(),
                                               PathProcessorW::PathMode | PathProcessorW::BaseIsDocument) == 0
            && !resolved.isEmpty())
            name = std::u16string(resolved.view());
    }
    // 3.
    AddNewFileTabParmClass parm;
    parm.name = name.c_str();
    AddNewFileTab(&parm);
}

std::unique_ptr<fileinfoextraclass> TZorpQEForm::linkRequest(const EditorLinkStore_Main& link, const StrStoreW& address)
{
    auto request = std::make_unique<fileinfoextraclass>();
    request->url = address;
    if (link.flags & EditorLinkStore_Main::SendsCredentials) {
        request->flags |= fileinfoextraclass::SendCredentials;
        if (link.userName) request->userName = *link.userName;
        if (link.password) request->password = *link.password;
    }
    if (const char16_t* agent = EditorLinkStore_Main::getUserAgent(&link); agent && *agent)
        request->agent = fileinfoextraclass::findAgent(agent);
    return request;
}

void TZorpQEForm::OpenLinkItemClick(QAction* item)
{
    const auto* location = item ? static_cast<const EditorLinkStore_Loc*>(item->data().value<void*>()) : nullptr;
    if (!location || !location->main) return;
    const EditorLinkStore_Main& link = *location->main;
    // 1.
    QString address = toQString(link.absoluteUrl.view());
    if (const qsizetype fragment = address.indexOf(u'#'); fragment >= 0) address.truncate(fragment);
    if (address.isEmpty()) return;
    // 2. A "+" is first taken for a blank, as a form would have encoded it.
    if (const QString local = localPathOf(address); !local.isEmpty()) {
        QString path = decoded(local, true);
        if (!QFileInfo::exists(path)) path = decoded(local, false);
        const std::u16string name(viewOf(path));
        AddNewFileTabParmClass parm;
        parm.name = name.c_str();
        parm.flags = Parm::FetchWebAddress;
        AddNewFileTab(&parm);
        return;
    }
    // 3.
    AddNewFileTabParmClass parm;
    parm.request = linkRequest(link, StrStoreW(viewOf(address))).release();
    parm.flags = Parm::FetchRequest;
    AddNewFileTab(&parm);
}
