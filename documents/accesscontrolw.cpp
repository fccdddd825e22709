// The update check: the request, its start and end, and "ACTipFlags".
#include "documents/accesscontrolw.h"

#include "app/enginebinding.h"
#include "app/jktdinfo.h"
#include "app/prgclass.h"
#include "app/registrykeys.h"
#include "app/taskmessagebox.h"
#include "foundation/char16.h"
#include "foundation/exception.h"
#include "foundation/filestorew.h"
#include "foundation/networkconfigclassw.h"
#include "platform/http/curlhttpclient.h"
#include "platform/http/httpsslcontext.h"
#include "platform/http/httpurl.h"

#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <ctime>

#ifndef ZORP_MAKER_SITE
#error "ZORP_MAKER_SITE (the maker's web site) is a setting of the build"
#endif

namespace {

constexpr const char16_t* UpdateCheckAgent = u"Zorp Update Check";
constexpr const char16_t* UpdateCheckPath = u"/php/updatecheck.php3";

// The program object makes its update-check state through this folder.
const bool accessControlMaker = [] {
    // The constant exists only so that this assignment runs during static initialisation, before
    // main.
    makeAccessControl = [] { return std::make_shared<AccessControlW>(); };
    return true;
}();

// The key goes in as it stands, with its "?" or "&" and "="; only the value is encoded.
void appendEncoded(std::u16string& url, const char16_t* key, const char16_t* value)
{
    StrStoreW encoded;
    encoded.setStringUrlEncoded(value);
    url += key;
    url += encoded.view();
}

// Whether a redirect from the service stays on https and on the service's host.
bool redirectAllowed(const HttpUrlOrigin& service, std::u16string_view location)
{
    HttpUrlOrigin target;
    // A location that can't be parsed is refused, and so is a relative one if it yields no https
    // scheme and host. The host must be equal, so a subdomain of the service's host is refused
    // too.
    return parseHttpUrl(toUtf8(location), target) && target.scheme == "https" && target.host == service.host;
}

// The registry accessor, opened at the program's root key.
template <class Action>
void atProgramRoot(bool canCreate, Action action)
{
    // Without a program object or a registry the action silently doesn't run, and the same goes
    // for a key that can't be opened. Callers learn of it only through what the action sets.
    JkRegistryExW* registry = prg ? prg->folders.registry.get() : nullptr;
    if (!registry) return;
    registry->reset(false);
    if (registry->openKey(ProgramRegistryKey, canCreate)) action(*registry);
    registry->close();
}

// Set once the key was opened for reading; saveACTipFlags writes nothing before that.
bool acTipFlagsLoaded = false;

} // namespace

std::u16string makerServiceAddress()
{
    std::u16string_view site = u"" ZORP_MAKER_SITE;
    const std::size_t schemeEnd = site.find(u"://");
    if (schemeEnd != std::u16string_view::npos) site.remove_prefix(schemeEnd + 3);
    return u"https://" + std::u16string(site.substr(0, site.find(u'/')));
}

AccessControlW* accessControl()
{
    return prg ? prg->accessControl.get() : nullptr;
}

void loadACTipFlags()
{
    atProgramRoot(true, [](JkRegistryExW& registry) {
        // Starts from the current word, so a read that leaves the value alone changes nothing.
        unsigned value = acTipFlags;
        registry.readInteger(u"ACTipFlags", value);
        acTipFlags = value;
        // Set inside the action, so a key that could not be opened leaves the word marked as not
        // read.
        acTipFlagsLoaded = true;
    });
}

void saveACTipFlags()
{
    // A word never read is not written: the stored one would be lost.
    if (!acTipFlagsLoaded) return;
    atProgramRoot(true, [](JkRegistryExW& registry) {
        registry.writeInteger(u"ACTipFlags", static_cast<int>(acTipFlags));
    });
}

AccessControlW::AccessControlW() : configVersion(u"NA"), serviceAddress(makerServiceAddress())
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // A new run: the word is not read yet.
    acTipFlags = 0;
    acTipFlagsLoaded = false;
}

AccessControlW::~AccessControlW()
{
    // The save goes through the program object's registry, so onExit should be called while that
    // still exists; this call only covers an owner that did not.
    if (!exitDone) onExit();
}

void AccessControlW::onExit()
{
    if (exitDone) return;
    // Set before the save, so the save is tried once even if it does not succeed.
    exitDone = true;
    saveACTipFlags();
}

std::u16string AccessControlW::updateCheckUrl(unsigned flags) const
{
    std::u16string url = serviceAddress + UpdateCheckPath;
    appendEncoded(url, u"?version=", FrontEndVersionText);
    appendEncoded(url, u"&configversion=", configVersion.getText());
    // The three request bits make 0xA80, or 2688. A forced check with flags 1 sends "flags=2689"
    // and "force=1".
    url += u"&flags=" + fromUtf8(std::to_string(flags | RequestFlags));
    url += (flags & Force) ? u"&force=1" : u"&force=0";
    return url;
}

void AccessControlW::sendUpdateCheckRequest(std::unique_ptr<CurlHttpClient>& client, unsigned flags)
{
    // The old client goes before the new one is made, so two checks never exist side by side in
    // the slot.
    client.reset();
    client = std::make_unique<CurlHttpClient>();
    client->setSslContext(GetSslContext());
    client->setUrl(updateCheckUrl(flags));
    if (networkSettings) networkSettings->applyToHttpClient(client.get());
    client->setAgent(UpdateCheckAgent);
    HttpUrlOrigin service;
    parseHttpUrl(toUtf8(serviceAddress), service);
    // The origin is captured by value because the handler outlives this call. An abort here ends
    // the request with ErrorAborted, which the handler of startUpdateCheck reports as a refused
    // redirect.
    client->onLocationChange = [service](CurlHttpClient& c) {
        if (!redirectAllowed(service, c.location())) c.abort();
    };
}

bool AccessControlW::startUpdateCheck(QWidget* owner, CurlHttpClient* client, unsigned flags)
{
    if (!client) throw Exception(u"Error 2009022600");
    // Loading and then saving writes the stored word back unchanged. If the load could not open
    // the key, the save does nothing.
    if (!(flags & FromQueuedCommand)) {
        loadACTipFlags();
        saveACTipFlags();
    }
    auto reply = std::make_shared<MemoryBodySink>(MaxReplySize);
    // The capture takes the handler set so far before the assignment replaces it, so a caller must
    // set its own handler before this call; one set later would drop the failure message. The
    // QPointer turns null if the owner is destroyed while the request runs.
    client->setBodySink(reply);
    // A request that ends with an error leaves no reply to carry out.
    client->onRequestDone = [owner = QPointer<QWidget>(owner), reply, next = client->onRequestDone](
                                CurlHttpClient& c, int error) {
        if (error != 0) {
            // With the sink detached, onUpdateCheckDone finds no reply and returns. The captured
            // pointer still keeps the sink alive for the overflow test below.
            c.detachBodySink();
            std::u16string reason = c.reasonPhrase();
            // Overflow is tested first, so an over-long reply gets its own message even when the
            // transfer ended as aborted or had been redirected before.
            if (reply->overflowed())
                reason = u"The reply of the update service is larger than 1 MiB.";
            else if (error == CurlHttpClient::ErrorAborted && !c.location().empty())
                reason = u"Redirect refused: " + c.location();
            showFailure(owner, c.statusCode(), reason);
        }
        // Runs last, after success and failure alike; the client is not touched after it, so the
        // earlier handler is free to drop it.
        if (next) next(c, error);
    };
    try {
        client->start();
    } catch (const Exception&) {
        client->detachBodySink();
        showFailure(owner, client->statusCode(), client->reasonPhrase());
        return false;
    }
    return true;
}

void AccessControlW::showFailure(QWidget* owner, int status, std::u16string_view reason)
{
    StrStoreW text(u"Failed: ");
    text.append(fromUtf8(std::to_string(status)).c_str());
    text.append(u" ");
    // Passes the length, since a string view need not end with a null.
    text.append(reason.data(), static_cast<int>(reason.size()));
    text.append(u"\n\nplease try again later and/or check your network connection and proxy settings.");
    JkTDInfo info(owner);
    info.useParentWindow = 1;
    TaskMessageBox(nullptr, text.getText(), u"Zorp: Update Check Failed", 0x10010,
                   u"A problem occurred performing the update check.", &info);
}

void AccessControlW::onUpdateCheckDone(QWidget* owner, CurlHttpClient* client)
{
    if (!client) return;
    // Null when the sink was already detached after an error, or when it is of another type; there
    // is then nothing to carry out.
    const auto reply = std::dynamic_pointer_cast<MemoryBodySink>(client->detachBodySink());
    if (!reply || reply->overflowed()) return;
    const std::string bytes = reply->data();
    auto text = std::make_unique<StrStoreW>();
    text->setStringFromCodePage(bytes.data(), static_cast<std::int64_t>(bytes.size()), 65001);
    FileStoreW lines;
    // Ownership leaves the unique_ptr here, so this function no longer frees the text.
    StrStoreW* handed = text.release();
    lines.addString(&handed, 0);
    processUpdateCheckReply(owner, lines);
}

void AccessControlW::freeUpdateCheckClient(std::unique_ptr<CurlHttpClient>& client)
{
    if (!client) return;
    client->detachBodySink();
    client.reset();
}
