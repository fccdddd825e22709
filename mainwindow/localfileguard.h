#pragma once
// LocalFileGuard: what a page in the program's browser may load from local
// files. A local page loads the pages it links to and the files it uses
// (style sheets, images, fonts, scripts, frames, media) from any local
// folder, as a browser opening the file does; its scripts read no local file
// (no XMLHttpRequest or fetch to a file address). A page from the web reaches
// no local file at all. Requests to other addresses pass unchanged.

#include <QWebEngineUrlRequestInterceptor>

class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};
