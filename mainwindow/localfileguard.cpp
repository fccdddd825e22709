/*
 * Lets a page's request pass or blocks it: other than local addresses and main-frame loads pass,
 * the listed resource types pass for a file initiator, and the rest is blocked.
 */
#include "mainwindow/localfileguard.h"

void LocalFileGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    if (!info.requestUrl().isLocalFile() || info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        return;
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        // Asked for by a local document, not by a page from the web.
        if (info.initiator().scheme() == QLatin1String("file")) return;
        break;
    // Script reads such as XMLHttpRequest end here, so even a local document's are blocked.
    default: break;
    }
    info.block(true);
}
