#include "mainwindow/webenginebrowser.h"

#include "mainwindow/localfileguard.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// A page whose own dialogs keep quiet in silent mode.
class PanelPage : public QWebEnginePage {
public:
    PanelPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    bool silent = false;

protected:
    void javaScriptAlert(const QUrl& origin, const QString& message) override
    {
        if (!silent) QWebEnginePage::javaScriptAlert(origin, message);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override
    {
        return !silent && QWebEnginePage::javaScriptConfirm(origin, message);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& value, QString* result) override
    {
        return !silent && QWebEnginePage::javaScriptPrompt(origin, message, value, result);
    }
};

// A "view-source:" page shows each line of the source in a cell of its own,
// beside the line's number and below the line-wrap control.
constexpr char SourceLines[] =
    "Array.from(document.querySelectorAll('td.line-content')).map(cell => cell.textContent).join('\\n')";

// A local file's bytes as UTF-8; bytes that are not UTF-8 are read as Latin-1.
QByteArray asUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes).toUtf8() : bytes;
}

// The address as the engine takes it. A local path may end in "#fragment":
// then it is the file up to the mark with that fragment.
QUrl addressUrl(const QString& address)
{
    const qsizetype mark = address.lastIndexOf(u'#');
    if (mark > 0 && QDir::isAbsolutePath(address) && !QFileInfo::exists(address)
        && QFileInfo(address.left(mark)).isFile()) {
        QUrl url = QUrl::fromLocalFile(address.left(mark));
        url.setFragment(address.mid(mark + 1));
        return url;
    }
    return QUrl::fromUserInput(address);
}

// The page's own editing keys (Ctrl+A selects the page, Ctrl+C copies from
// it) reach the page before any window command of the same key.
class PageKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        for (QKeySequence::StandardKey own : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                              QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo}) {
            if (key->matches(own)) {
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class WebEngineBrowser : public IntegratedBrowser {
public:
    explicit WebEngineBrowser(QWidget* parent)
    {
        view = new QWebEngineView(parent);
        view->setObjectName(QStringLiteral("WebBrowser"));
        view->installEventFilter(new PageKeys(view));
        // The profile outlives every page of it: it goes after the view.
        profile = new QWebEngineProfile;
        // A local page loads the pages it links and the files it uses; the
        // guard keeps its scripts and every web page from the disk.
        profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        page = new PanelPage(profile, view);
        page->setUrlRequestInterceptor(new LocalFileGuard(page));
        view->setPage(page);
        QObject::connect(page, &QWebEnginePage::loadStarted, view, [this] {
            busy = true;
            state = 1;
            if (events.commandStateChange) events.commandStateChange(CommandsAll, true);
        });
        QObject::connect(page, &QWebEnginePage::loadProgress, view, [this](int progress) {
            if (busy && progress > 0) state = 3;
        });
        QObject::connect(page, &QWebEnginePage::loadFinished, view, [this](bool) {
            busy = false;
            state = ReadyStateComplete;
            loaded = true;
            if (events.commandStateChange) events.commandStateChange(CommandsAll, false);
            if (events.documentComplete) events.documentComplete();
        });
        QObject::connect(page, &QWebEnginePage::linkHovered, view, [this](const QString& url) {
            if (events.statusTextChange) events.statusTextChange(url);
        });
        QObject::connect(page, &QWebEnginePage::titleChanged, view, [this](const QString& title) {
            if (events.titleChange) events.titleChange(title);
        });
        QObject::connect(page, &QWebEnginePage::windowCloseRequested, view, [this] {
            if (events.closeRequested) events.closeRequested();
        });
        // Certificate errors are refused, without a question.
        QObject::connect(page, &QWebEnginePage::certificateError, view,
                         [](QWebEngineCertificateError error) { error.rejectCertificate(); });
        auto watch = [this](QWebEnginePage::WebAction action, int code) {
            QAction* item = page->action(action);
            QObject::connect(item, &QAction::changed, view, [this, item, code] {
                if (events.commandStateChange) events.commandStateChange(code, item->isEnabled());
            });
        };
        watch(QWebEnginePage::Back, CommandBack);
        watch(QWebEnginePage::Forward, CommandForward);
        QObject::connect(view, &QWebEngineView::printFinished, view, [this](bool ok) {
            if (printDone) std::exchange(printDone, nullptr)(ok);
        });
    }
    ~WebEngineBrowser() override
    {
        // The view (with its pages) goes with its parent when that goes first.
        delete view.data();
        delete profile;
    }

    bool isBusy() const override { return busy; }
    void stop() override { page->triggerAction(QWebEnginePage::Stop); }
    int readyState() const override { return state; }
    QWidget* widget() override { return view; }
    void navigate(const QString& address) override { view->load(addressUrl(address)); }
    void refresh() override { page->triggerAction(QWebEnginePage::Reload); }
    void goBack() override { page->triggerAction(QWebEnginePage::Back); }
    void goForward() override { page->triggerAction(QWebEnginePage::Forward); }
    QString locationUrl() const override { return loaded ? page->url().toString() : QString(); }
    bool hasDocument() const override { return loaded; }
    void setSilent(bool silent) override { page->silent = silent; }

    void pageSource(std::function<void(bool, const QByteArray&)> done) override
    {
        const QUrl address = page->url();
        if (address.isLocalFile()) {
            QFile file(address.toLocalFile());
            if (!file.open(QIODevice::ReadOnly)) return done(false, {});
            return done(true, asUtf8(file.readAll()));
        }
        // The source as the server sent it: the same address in a hidden page
        // of the same profile, shown as source.
        auto* source = new QWebEnginePage(profile, view);
        QObject::connect(source, &QWebEnginePage::loadFinished, source, [source, done](bool ok) {
            if (!ok) {
                source->deleteLater();
                return done(false, {});
            }
            source->runJavaScript(QString::fromLatin1(SourceLines), QWebEngineScript::ApplicationWorld,
                                  [source, done](const QVariant& lines) {
                                      source->deleteLater();
                                      if (lines.userType() != QMetaType::QString) return done(false, {});
                                      done(true, lines.toString().toUtf8());
                                  });
        });
        source->load(QUrl(QStringLiteral("view-source:") + address.toString()));
    }

    void print(QPrinter* printer, std::function<void(bool)> done) override
    {
        printDone = std::move(done);
        view->print(printer);
    }

    void findText(const QString& text, bool backward) override
    {
        page->findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
    }

private:
    QPointer<QWebEngineView> view;
    QWebEngineProfile* profile = nullptr;
    PanelPage* page = nullptr;
    bool busy = false;
    bool loaded = false;
    int state = ReadyStateComplete;
    std::function<void(bool)> printDone;
};

} // namespace

std::unique_ptr<IntegratedBrowser> makeWebEngineBrowser(QWidget* parent)
{
    return std::make_unique<WebEngineBrowser>(parent);
}
