/*
 * Turns termination signals into an orderly quit on the event loop. The handler only writes a byte
 * to a pipe; a socket notifier wakes on it and calls QuitOnSignal, which may use Qt and program
 * state as a handler may not. A second signal ends the process at once.
 */
#include "app/quitsignals.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwizardservices.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace {

constexpr int QuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

int signalPipe[2] = {-1, -1};
std::atomic<int> signalsReceived{0};

void onQuitSignal(int number)
{
    if (signalsReceived.fetch_add(1) > 0) {
        // The program did not end after the first: it ends now.
        std::signal(number, SIG_DFL);
        // The signal is blocked while its handler runs, so the default action strikes when the
        // handler returns.
        std::raise(number);
        return;
    }
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    (void)!::write(signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void QuitOnSignal()
{
    if (!prg || !prg->runState) return;
    volatileclass& state = *prg->runState;
    state.stateFlags |= volatileclass::QuitReceived | volatileclass::QuietStart | volatileclass::QuitBySignal;
    if (batchWizardServices) batchWizardServices->stopProcessingUnasked();
    // The idle pass that closes the window comes once the loop is free.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {});
}

void InstallQuitSignals()
{
    // An open pipe marks the handlers as installed, so a second call does nothing. O_NONBLOCK
    // keeps the handler from hanging on a full pipe and lets the read loop below end.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QuitOnSignal();
    });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Comes last, so a signal finds the pipe and its notifier ready.
    for (const int number : QuitSignals) ::sigaction(number, &action, nullptr);
}
