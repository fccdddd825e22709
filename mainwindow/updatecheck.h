#pragma once
// The main window's update check: one check at a time, the client of the
// current check, and its 20-second time-out. The request and the reply's
// commands are the update-check object's (documents/accesscontrolw.h); this
// side starts it, reports progress on the status line, and ends it when the
// reply arrives, the request fails or the time runs out.

#include <functional>
#include <memory>

class CurlHttpClient;
class MainWindowServices;
class QObject;
class QTimer;

class UpdateCheck {
public:
    // Request flags the window adds: always WindowFlag, HelpItemFlag for the
    // Help menu's item, AboutItemFlag for the About box's answer.
    static constexpr unsigned WindowFlag = 0x1000;
    static constexpr unsigned HelpItemFlag = 0x4;
    static constexpr unsigned AboutItemFlag = 0x8;
    static constexpr int TimeoutMilliseconds = 20000;

    // `refreshView` runs after a reply was carried out (the window's caption and view state).
    UpdateCheck(MainWindowServices& window, std::function<void()> refreshView);
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // The items whose clicks add HelpItemFlag and AboutItemFlag.
    QObject* helpItem = nullptr;
    QObject* aboutItem = nullptr;

    // Starts a check unless one runs ("Already checking for updates.").
    void CheckForUpdates(QObject* sender, unsigned flags);
    // The request of the check ended (error 0: a reply came).
    void UpdateCheckDone(CurlHttpClient& client, int error);
    // Twenty seconds after the start, unless a reply in 200 to 299 (or a
    // reported failure) stopped the timer: the failure box.
    void UpdateCheckTimeout();
    // At exit: the client goes, and then the timer.
    void freeClient();
    void deleteTimer();

    int running() const { return updateCheckRunning; }
    CurlHttpClient* client() const { return updateCheckHttpClient.get(); }
    QTimer* timer() const { return updateCheckTimer.get(); }

private:
    MainWindowServices& window;
    std::function<void()> refreshView;
    // 1 while a check runs, else 0.
    int updateCheckRunning = 0;
    std::unique_ptr<CurlHttpClient> updateCheckHttpClient;
    std::unique_ptr<QTimer> updateCheckTimer;
};
