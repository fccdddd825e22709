// Zorp: the program's entry point. The process exit codes are those of
// app/startup.h.

#include "app/commandlineconventions.h"
#include "app/prgclass.h"
#include "app/quitsignals.h"
#include "app/splashform.h"
#include "app/startup.h"
#include "app/statustext.h"
#include "app/taskmessagebox.h"
#include "app/messagewindow.h"
#include "app/registrysettings.h"
#include "app/volatileclass.h"
#include "batchjob/tbatchjobthread.h"
#include "batchwizard/batchwizardform.h"
#include "editortools/shellintegration.h"
#include "foundation/allowedchars.h"
#include "foundation/char16.h"
#include "foundation/exception.h"
#include "mainwindow/startupshutdown.h"
#include "mainwindow/zorpqeform.h"
#include "platform/memory/processmemory.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <QApplication>
#include <QPointer>

#include <csignal>
#include <exception>
#include <memory>

namespace {

// The application's exception display: what escapes an event handler is
// shown in an error box, and the program goes on.
void ShowException(const std::u16string& text)
{
    TaskMessageBox(mainWindowServices ? mainWindowServices->widget() : nullptr, text.c_str(), u"Zorp Vantor",
                   0x10010, u"An error occurred.");
}

void ShowCurrentException()
{
    try {
        throw;
    } catch (const Exception& e) {
        ShowException(std::u16string(e.className()) + u": " + e.message());
    } catch (const std::exception& e) {
        ShowException(fromUtf8(e.what()));
    } catch (...) {
        ShowException(u"An unknown error occurred.");
    }
}

class ZorpApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ShowCurrentException();
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ProcessMemory::configureAllocator();
    // A write past the file-size limit must fail like any other write (the
    // save keeps the old file and says why) instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const int code = HandleCommandLineConventions(argc, argv); code >= 0) return code;
    ZorpApplication app(argc, argv);
    // The program ends when the main window is gone, not when its last
    // visible window closes (the splash window, a failed start's hidden form).
    app.setQuitOnLastWindowClosed(false);

    std::unique_ptr<prgclass> program;
    try {
        program = std::make_unique<prgclass>();
    } catch (...) {
        ShowCurrentException();
        return ExitCode::StartFailed;
    }
    volatileclass& state = *program->runState;
    // The batch wizard window is made on first use and starts its runs here.
    batchWizardMaker = [](QWidget* owner) -> BatchWizardServices* { return new TBatchWizardForm(owner); };
    installBatchRunStarter();
    // "-x" and "-6" reach the desktop integration.
    InstallShellIntegrationHooks();
    state.commandLine = JoinCommandLine(QCoreApplication::arguments().mid(1));
    ParseCommandLine();
    // A run nobody watches answers its boxes unseen and copies its batch
    // errors to the standard error.
    setTaskDialogsUnattended(state.unattended);
    if (!dialogsCanShow()) state.unattended = true;
    InstallQuitSignals();

    int result = ExitCode::Normal;
    bool loopEntered = false;
    QPointer<TZorpQEForm> window;
    try {
        initAllowedCharTable();
        ReadInterfaceFlags();
        QCoreApplication::setApplicationName(QStringLiteral("Zorp Vantor"));
        bool stop = true;
        result = PreStartup(stop);
        if (!stop) {
            window = new TZorpQEForm();
            window->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
            PostCreateSetup(*window);
            SetStatusText(u"Running...", 0);
            loopEntered = true;
            QApplication::exec();
        }
    } catch (...) {
        ShowCurrentException();
    }

    CloseSplashScreen();
    if (!loopEntered) {
        // Pending window messages are still processed.
        try {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } catch (...) {
            ShowCurrentException();
        }
    }
    // A start that failed (no usable engine) must not look like a normal run.
    if (result == ExitCode::Normal && (state.stateFlags & volatileclass::StartFailed)) result = ExitCode::StartFailed;
    if (result == ExitCode::Normal && state.batchCommandFailures > 0) result = ExitCode::BatchRunFailed;
    delete window.data();
    delete ZorpEditorMessageWindow;
    program.reset();
    return result;
}
