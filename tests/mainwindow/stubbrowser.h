#pragma once
// A scripted browser for the browser panel's tests: it records what it is
// asked, loads nothing, and finishes a page when the test says so.

#include "mainwindow/browserpanel.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

struct StubBrowser : IntegratedBrowser {
    explicit StubBrowser(QWidget* parent) : view(new QWidget(parent)) {}
    ~StubBrowser() override { delete view.data(); }

    bool isBusy() const override { return busy; }
    void stop() override
    {
        ++stops;
        busy = false;
    }
    int readyState() const override { return state; }
    QWidget* widget() override { return view; }
    void navigate(const QString& address) override
    {
        navigations.push_back(address);
        navigatedInSight.push_back(view->isVisibleTo(view->window()));
    }
    void refresh() override { ++refreshes; }
    void goBack() override { ++backs; }
    void goForward() override { ++forwards; }
    QString locationUrl() const override { return url; }
    bool hasDocument() const override { return !url.isEmpty(); }
    void setSilent(bool on) override { silent = on; }
    void pageSource(std::function<void(bool, const QByteArray&)> done) override { done(true, source); }
    void print(QPrinter*, std::function<void(bool)> done) override { done(false); }
    void findText(const QString&, bool) override {}

    // The page at the address is complete, with that source.
    void finish(const QString& address, const QByteArray& text)
    {
        url = address;
        source = text;
        busy = false;
        state = ReadyStateComplete;
        if (events.documentComplete) events.documentComplete();
    }

    QPointer<QWidget> view;
    bool busy = false;
    int state = ReadyStateComplete;
    QString url;
    QByteArray source;
    bool silent = false;
    std::vector<QString> navigations;
    // Whether the view could be seen (its window shown) at each navigation.
    std::vector<bool> navigatedInSight;
    int refreshes = 0;
    int stops = 0;
    int backs = 0;
    int forwards = 0;
};

// Puts a stub in the place of the program's browser while it lives; the last
// one made is `made`.
struct StubBrowserFactory {
    StubBrowserFactory()
    {
        BrowserPanel::browserFactory = [this](QWidget* parent) {
            auto browser = std::make_unique<StubBrowser>(parent);
            made = browser.get();
            return std::unique_ptr<IntegratedBrowser>(std::move(browser));
        };
    }
    ~StubBrowserFactory() { BrowserPanel::browserFactory = nullptr; }
    StubBrowserFactory(const StubBrowserFactory&) = delete;
    StubBrowserFactory& operator=(const StubBrowserFactory&) = delete;

    StubBrowser* made = nullptr;
};
