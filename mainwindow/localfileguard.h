#pragma once
// LocalFileGuard: what a local page in the program's browser may load from
// local files. The page itself and every page it links to load; the files a
// page uses (style sheets, images, fonts, scripts, frames) load from its own
// folder and the folders below it; nothing else on the disk does, and a
// page's scripts read no local file (no XMLHttpRequest to a file address).
// Requests to other addresses pass unchanged.

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    // The folder of the page shown, with its closing "/"; empty for a web page.
    QString pageFolder;
};
