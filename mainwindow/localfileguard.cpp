#include "mainwindow/localfileguard.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The file's path with "." and ".." resolved.
QString cleanPath(const QUrl& address)
{
    return QDir::cleanPath(address.toLocalFile());
}

} // namespace

void LocalFileGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl address = info.requestUrl();
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
        pageFolder.clear();
        if (address.isLocalFile()) {
            pageFolder = QFileInfo(cleanPath(address)).absolutePath();
            if (!pageFolder.endsWith(u'/')) pageFolder += u'/';
        }
        return;
    }
    if (!address.isLocalFile()) return;
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        if (!pageFolder.isEmpty() && cleanPath(address).startsWith(pageFolder)) return;
        break;
    default: break;
    }
    info.block(true);
}
