#pragma once
// IntegratedBrowser: what the window's browser panel needs of an embedded web
// browser. The panel's logic talks only to this; the program's browser is a
// web engine view (webenginebrowser.h), and tests put a scripted one in its
// place. Every call and event runs on the user-interface thread.

#include "foundation_qt/browserwait.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

class IntegratedBrowser : public BrowserControl {
public:
    // Codes of the command-state event.
    static constexpr int CommandsAll = -1;   // the Stop button follows the busy state
    static constexpr int CommandForward = 1;
    static constexpr int CommandBack = 2;

    // The browser's events; each may be empty.
    struct Events {
        std::function<void(int code, bool enabled)> commandStateChange;
        std::function<void(const QString& text)> statusTextChange;
        std::function<void(const QString& title)> titleChange;
        std::function<void()> documentComplete;
        // The page asked to close the browser; the browser stays.
        std::function<void()> closeRequested;
    };

    // The widget that shows the pages.
    virtual QWidget* widget() = 0;
    // A web address or a local absolute path.
    virtual void navigate(const QString& address) = 0;
    virtual void refresh() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    // The address of the page shown ("file:///..." for a local file), empty
    // when none.
    virtual QString locationUrl() const = 0;
    // Whether a page is loaded at all.
    virtual bool hasDocument() const = 0;
    // Silent: the pages' own dialogs do not show.
    virtual void setSilent(bool silent) = 0;
    // The source text of the page shown, as UTF-8, handed to done later or at
    // once; ok false when there is none.
    virtual void pageSource(std::function<void(bool ok, const QByteArray& source)> done) = 0;
    // Prints the page shown; done tells whether it was printed.
    virtual void print(QPrinter* printer, std::function<void(bool ok)> done) = 0;
    // Finds the text on the page (backward: the previous match); empty ends the search.
    virtual void findText(const QString& text, bool backward) = 0;

    Events events;
};
