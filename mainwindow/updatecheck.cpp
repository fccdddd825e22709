/*
 * Runs an update check over HTTP under a time limit and reports how it ended. CheckForUpdates
 * prepares the request, starts it and then the timer; UpdateCheckDone handles the answer and
 * UpdateCheckTimeout the lack of a good one. The counter updateCheckRunning turns away a second
 * start, and the client and timer are members so that these methods can all reach them.
 */
#include "mainwindow/updatecheck.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/accesscontrolw.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/http/curlhttpclient.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr const char16_t* CheckingText = u"Checking for updates...";
constexpr int32_t ConfigurationVersion = 7001;

// A missing run state counts as shutting down, so a late timeout does nothing then.
bool shuttingDown()
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

} // namespace

UpdateCheck::UpdateCheck(MainWindowServices& window, std::function<void()> refreshView)
    : window(window), refreshView(std::move(refreshView))
{
}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::CheckForUpdates(QObject* sender, unsigned flags)
{
    using S = MainWindowServices;
    AccessControlW* check = accessControl();
    if (!check || !prg || !prg->runState) return;
    // 1-2.
    if (updateCheckRunning >= 1) {
        window.ShowStatusText(u"Already checking for updates.", S::StatusGreen | S::StatusBeep | S::StatusTrim);
        return;
    }
    window.ShowStatusText(CheckingText, S::StatusGreen | S::StatusTrim);
    // 3-4. The network settings and the configuration version go with the request.
    volatileclass& state = *prg->runState;
    GetNetworkConfig(&state.networkConfig, NetworkUpdateCheckAgent);
    // The check gets a pointer, so the settings are kept in the run state, which outlives this
    // call.
    check->networkSettings = &state.networkConfig;
    if (zorpDll.ZorpGetStringW) {
        const char16_t* version = zorpDll.ZorpGetStringW(state.getConfigHandle(), ConfigurationVersion);
        if (version) check->configVersion.setString(version);
    }
    // 5-6.
    QWidget* owner = GetOwnerWindowHandle(sender, 1);
    flags |= WindowFlag;
    // The test for a null sender keeps it from matching a menu item that is not set.
    if (sender && sender == helpItem) flags |= HelpItemFlag;
    if (sender && sender == aboutItem) flags |= AboutItemFlag;
    // 7-8.
    updateCheckRunning = 1;
    updateCheckHttpClient.reset();
    // Takes the emptied pointer and fills it with the new client, which the next statement uses.
    check->sendUpdateCheckRequest(updateCheckHttpClient, flags);
    // Set before the start, so that even an early answer finds its handler.
    updateCheckHttpClient->onRequestDone = [this](CurlHttpClient& client, int error) {
        UpdateCheckDone(client, error);
    };
    // 9.
    if (check->startUpdateCheck(owner, updateCheckHttpClient.get(), flags)) {
        updateCheckTimer = std::make_unique<QTimer>();
        updateCheckTimer->setSingleShot(true);
        updateCheckTimer->setInterval(TimeoutMilliseconds);
        QObject::connect(updateCheckTimer.get(), &QTimer::timeout, [this] { UpdateCheckTimeout(); });
        updateCheckTimer->start();
    } else {
        // Nothing was started, so the client, the counter and the status text are all put back.
        updateCheckHttpClient.reset();
        updateCheckRunning = 0;
        window.releaseStatusText(CheckingText);
    }
}

// An error or a 2xx status ends the timer; a status such as 404 does not. The counter is lowered
// only when above zero, since a timeout may already have cleared it.
void UpdateCheck::UpdateCheckDone(CurlHttpClient& client, int error)
{
    // The request is over, whatever its answer.
    window.releaseStatusText(CheckingText);
    if (error != 0) {
        // The update-check object has reported the failure: no second report follows.
        updateCheckTimer.reset();
    } else if (client.statusCode() >= 200 && client.statusCode() <= 299) {
        // Handling the answer may move the focus or delete this widget; the QPointer turns null in
        // that case and the focus is left alone.
        QPointer<QWidget> focused = QApplication::focusWidget();
        // Dropped before the answer is handled, so the failure box cannot come up in the middle of
        // it.
        updateCheckTimer.reset();
        window.ShowStatusText(u"Update check complete.", MainWindowServices::StatusGreen);
        if (AccessControlW* check = accessControl()) check->onUpdateCheckDone(QApplication::activeWindow(), &client);
        if (refreshView) refreshView();
        if (focused) focused->setFocus();
    }
    // Any other status leaves the timer: its failure box comes at the end of the twenty seconds.
    if (updateCheckRunning > 0) --updateCheckRunning;
}

void UpdateCheck::UpdateCheckTimeout()
{
    if (shuttingDown() || !updateCheckTimer) return;
    updateCheckTimer->stop();
    AccessControlW::freeUpdateCheckClient(updateCheckHttpClient);
    // Cleared before the box is shown, so the box does not hold up a new check.
    updateCheckRunning = 0;
    window.ShowMessageDialog(u"Make sure Zorp has Internet access (check your firewall).\n\nIt is also possible "
                             u"that the update check server may be down.",
                             u"Zorp: Update Check Failed", MainWindowServices::MessageError,
                             u"A problem occurred performing the update check.", nullptr);
}

void UpdateCheck::freeClient()
{
    AccessControlW::freeUpdateCheckClient(updateCheckHttpClient);
}

void UpdateCheck::deleteTimer()
{
    // Destroying the timer cancels a pending timeout; without a timer this does nothing.
    updateCheckTimer.reset();
}
