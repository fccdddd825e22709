#pragma once
// AccessControlW: the update check. It asks the maker's update service, over
// HTTPS, whether there is news for this version of the program, and carries
// out the reply: plain text lines, each a small command (show an information,
// error or question box, open a web address, or prepare the footer,
// instruction and extra text of the following boxes).
//
// The reply comes from the network, so it is handled as untrusted input:
// - only the keys of the command table act (letters in any case); every other
//   line is ignored and nothing in a reply is ever run;
// - "GOTOURL=" opens only http and https addresses, through the engine's
//   opener; any other address is skipped;
// - box texts show as plain text; links are active only in a footer that the
//   check makes itself from the maker's addresses, and open only http and
//   https;
// - the request keeps TLS verification on, follows no redirect that leaves
//   https or the service's host, and takes at most 1 MiB of reply; a longer
//   reply is a failure.
//
// The one object is owned by the program object (prg->accessControl). The
// main window makes the client (sendUpdateCheckRequest), sets its own
// request-done handler, starts the check (startUpdateCheck), hands a finished
// reply back (onUpdateCheckDone) and frees the client (freeUpdateCheckClient).

#include "foundation/strstorew.h"

#include <cstdint>
#include <memory>
#include <string>

class CurlHttpClient;
class FileStoreW;
class NetworkConfigClassW;
class QWidget;

class AccessControlW {
public:
    // Flags of a check, as the callers pass them.
    static constexpr unsigned Force = 0x1;
    static constexpr unsigned FromQueuedCommand = 0x40;   // skips the "ACTipFlags" step
    // Bits every request adds to the caller's flags.
    static constexpr unsigned RequestFlags = 0x80 | 0x200 | 0x800;
    // The largest reply taken.
    static constexpr std::size_t MaxReplySize = 1024 * 1024;

    AccessControlW();
    ~AccessControlW();
    AccessControlW(const AccessControlW&) = delete;
    AccessControlW& operator=(const AccessControlW&) = delete;

    // Once: writes "ACTipFlags" back.
    void onExit();

    // The address of a check with the flags.
    std::u16string updateCheckUrl(unsigned flags) const;
    // Replaces the client in the slot with a new one for a check: the shared
    // TLS context, the address, the network settings and the agent
    // "Zorp Update Check".
    void sendUpdateCheckRequest(std::unique_ptr<CurlHttpClient>& client, unsigned flags);
    // Starts the check into a memory sink. A null client raises "Error
    // 2009022600". A start that fails, or a request that later ends with an
    // error (no connection, a refused certificate or redirect, an over-long
    // reply), shows the failure message owned by `owner`; the start answers
    // false then. The client's request-done handler set before runs after it.
    bool startUpdateCheck(QWidget* owner, CurlHttpClient* client, unsigned flags);
    // Reads the client's reply (UTF-8) and carries it out. A request that
    // ended with an error carries nothing out.
    void onUpdateCheckDone(QWidget* owner, CurlHttpClient* client);
    void processUpdateCheckReply(QWidget* owner, FileStoreW& lines);
    static void freeUpdateCheckClient(std::unique_ptr<CurlHttpClient>& client);
    // The main window's idle pass; the check has nothing to do there.
    void onIdle() {}

    StrStoreW configVersion;                          // engine configuration version (7001); "NA" until known
    NetworkConfigClassW* networkSettings = nullptr;   // not owned
    bool exitDone = false;
    // "https://" and the host of the maker's update service.
    std::u16string serviceAddress;

private:
    static void showFailure(QWidget* owner, int status, std::u16string_view reason);
};

// "https://" and the host of the maker's site setting: where the maker's
// services (update and notification checks) answer.
std::u16string makerServiceAddress();

// The update-check state of the program object, or null.
AccessControlW* accessControl();

// The DWORD "ACTipFlags" under the program's registry root. The program reads
// it before a check and writes it back, unchanged, at exit; a run that never
// read it writes nothing.
inline uint32_t acTipFlags = 0;
void loadACTipFlags();
void saveACTipFlags();
