// The download sweep of a run's URL targets: one GET per target not yet
// requested in this run, each on a download slot's client with the target's
// request settings, the proxy of the engine's configuration and the cookies
// of the engine's store.
#include "batchjob/batchwizardjobclass.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "batchjob/jkhttparrayclass.h"
#include "batchjob/runsupport.h"
#include "batchjob/targetdownload.h"
#include "batchwizard/batchwizclass.h"
#include "documents/fileinfoextraclass.h"
#include "engine/limits.h"
#include "foundation/networkconfigclassw.h"
#include "foundation/numberformat.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"
#include "foundation_qt/focushelpers.h"
#include "platform/http/curlhttpclient.h"
#include "platform/http/httpsslcontext.h"

#include <atomic>

using namespace ProgressFlags;

namespace {

constexpr uint32_t UseProxyFlags = 1004;
constexpr uint32_t UseProxyBit = 0x1;

// A target that is not requested is not processed and counts as failed.
void giveUp(BatchWizTargetClass& target)
{
    // The same two flag changes that handleRequestFailure makes when it gives up, so a target that
    // was never sent ends in the same state as one that ran out of tries.
    targetBits(target.flags).fetch_and(~BatchWizTargetClass::Process);
    targetBits(target.flags2).fetch_or(BatchWizTargetClass::ProcessingFailed);
}

bool engineUsesProxy()
{
    // Without the engine function or a run state the answer is no proxy. The comparison below also
    // treats a negative result as no.
    if (!zorpDll.ZorpGetFlag || !prg || !prg->runState) return false;
    return zorpDll.ZorpGetFlag(prg->runState->getConfigHandle(), UseProxyFlags, UseProxyBit) > 0;
}

} // namespace

// Always throws, which callers with a return value, such as acquireHttpClient, rely on. Nested
// callers each put their place in front, so the final text shows the path the error took.
void BatchWizardJobClass::raiseDownloadException(const char16_t* place, const Exception& e, bool report)
{
    StrStoreW text(place);
    text.append(u": ");
    text.appendExceptionText(e);
    if (report) addProgressMessage(1, text.getText(), ErrorNow);
    throw Exception(std::u16string(text.view()));
}

void BatchWizardJobClass::initiateHTTPDownloads()
{
    try {
        // The counter starts afresh, so no request of an earlier sweep may still be running; its
        // end would lower the count of this sweep.
        activeRequests = 0;
        passBytes = 0;
        // Set again below when the sweep stops early, and by handleRequestFailure when a target is
        // to be retried.
        runFlags.fetch_and(~DownloadsRemain);
        initiateHTTPDownloads_ArgsClass args;
        args.list = tempList.get();
        unsigned started = 0;
        // The range is read anew on each round, so targets added to the list during the sweep are
        // reached too.
        for (unsigned i = 0; i < tempList->getUsedRange(); ++i) {
            BatchWizTargetClass* target = tempList->getPointer(i);
            if (!target) continue;
            auto bits = targetBits(target->flags);
            if (!(bits.load() & BatchWizTargetClass::KindUrl) || (bits.load() & BatchWizTargetClass::DownloadRequested))
                continue;
            pumpMessages();
            // Tested before the target is marked as requested, so it stays open for a later sweep.
            // passBytes grows as downloads complete; requests still in flight are not counted yet,
            // and the total can end above the limit.
            if (passBytes.load() > DownloadLimitPerPass) {
                const std::u16string line = u"Download limit of " + formatUnsigned(DownloadLimitPerPass) +
                                            u" bytes reached. Remaining HTTP downloads will be completed later.";
                addProgressMessage(1, line.c_str(), Ordinary);
                runFlags.fetch_or(DownloadsRemain);
                break;
            }
            // A pause leaves DownloadsRemain set so that the rest can be fetched later. A stop,
            // tested next, does not set it.
            if (controlBits().load() & ControlBits::Pause) {
                runFlags.fetch_or(DownloadsRemain);
                break;
            }
            if (stopped()) {
                addProgressMessage(1, nullptr, Abort);
                break;
            }
            // Marked before anything that can fail, so a target that is given up below is not
            // requested again. Only a retryable failure takes the mark away.
            bits.fetch_or(BatchWizTargetClass::DownloadRequested);
            if (!target->request) {
                addProgressMessage(1, u"Error 2011032406: fiecptr is NULL", ErrorLine);
                continue;
            }
            args.target = target;
            args.request = target->request.get();
            // On a retry the request still holds the response of the failed try, which must not
            // mix with the new one.
            args.request->clearResponse();
            // The fragment is meant for the client side only and is not part of what a server is
            // asked for.
            PathProcessorW::removeFragment(args.request->currentUrl, args.request->url.getText());
            if (TextMatch::startsWith(args.request->currentUrl.view(), u"https", true)) {
                checkHttpsAvailable(args);
                if (args.skip) continue;
            }
            if (args.request->receivedData) args.request->receivedData->clear();
            else args.request->receivedData = std::make_unique<std::string>();
            setupHttpRequest(args);
            if (args.skip) continue;
            // No client means that there is no program state to hold the slots, which would be the
            // same for the following targets, so the sweep ends.
            if (!args.client) break;
            try {
                args.client->start();
            } catch (const Exception&) {
                const std::u16string line = u"THTTPCli failed? StatusCode: " + formatInt(args.client->statusCode()) +
                                            u"ReasonPhrase: " + args.client->reasonPhrase() +
                                            u". This target will not be processed.";
                addProgressMessage(1, line.c_str(), ErrorLine);
                giveUp(*target);
                // The request never began, so the place is given back here, and the target is left
                // out of activeRequests.
                args.slot->setDone(nullptr);
                continue;
            }
            // Balanced by the decrement in HttpCliRequestDone; acquireHttpClient compares this
            // count with the limit.
            ++activeRequests;
            if (started++ == 0) addProgressMessage(1, u"Initiating HTTP downloads for URL targets...", Ordinary);
            std::u16string line = u"Requested";
            // tries counts the failures so far, so a target that failed once is logged as "Try
            // #2".
            if (target->tries != 0) line += u" (Try #" + formatInt(target->tries + 1) + u")";
            line += u": \"" + args.client->url() + u"\"." + args.extraText;
            addProgressMessage(1, line.c_str(), args.progressFlags);
        }
        if (started > 0) {
            const std::u16string line =
                u"Initiated a total of " + formatUnsigned(started) + u" URL " + plural(started, u"download") + u".";
            addProgressMessage(1, line.c_str(), Ordinary);
        }
    } catch (const Exception& e) {
        raiseDownloadException(u"2012112801", e, true);
    }
}

void BatchWizardJobClass::checkHttpsAvailable(initiateHTTPDownloads_ArgsClass& args)
{
    try {
        // args is reused for all targets of the sweep, so the result of the previous one has to be
        // cleared first.
        args.skip = false;
        if (fileinfoextraclass::sslAvailable()) return;
        const std::u16string line =
            u"Cannot open \"" + std::u16string(args.request->currentUrl.view()) +
            u"\" because the required encryption libraries do not appear to be available. See the documentation for "
            u"how to obtain the required libraries needed for HTTPS support.";
        addProgressMessage(1, line.c_str(), ErrorLine);
        args.skip = true;
        // Only this target is given up. The sweep goes on, and plain http targets are still
        // requested.
        giveUp(*args.target);
    } catch (const Exception& e) {
        raiseDownloadException(u"2012111902", e, true);
    }
}

// Takes a slot and prepares its client up to the point where the caller can start it. A null
// args.client tells the caller that no slot was available; other problems are thrown. The call can
// block for long, while it waits for a free slot or pauses before a retry.
void BatchWizardJobClass::setupHttpRequest(initiateHTTPDownloads_ArgsClass& args)
{
    try {
        args.skip = false;
        args.slot = acquireHttpClient(static_cast<unsigned>(std::max(1, wizardOptions().maxHttpRequests)));
        args.client = args.slot ? args.slot->client.get() : nullptr;
        if (!args.client) return;
        JkHttpArrayClass& slot = *args.slot;
        CurlHttpClient& client = *args.client;
        client.setSslContext(GetSslContext());
        // Each request gets a sink of its own that is capped at maxInputBytes. Overflow is noticed
        // when takeBody empties it, and the request then counts as failed.
        client.setBodySink(std::make_shared<MemoryBodySink>(EngineLimits::maxInputBytes));
        // Reset for each target, otherwise the note about encoded spaces would also appear in the
        // log lines of later targets.
        args.extraText.clear();
        args.progressFlags = Ordinary;
        if (!args.request) throw Exception(u"2012113005: a.fiecptr is NULL");
        fileinfoextraclass& request = *args.request;
        try {
            std::u16string url(request.currentUrl.view());
            if (url.find(u' ') != std::u16string::npos) {
                // The search resumes three characters on, just behind the inserted "%20". In "a b
                // c" the space at 1 is replaced and the search goes on at 4, giving "a%20b%20c".
                for (std::size_t at = url.find(u' '); at != std::u16string::npos; at = url.find(u' ', at + 3))
                    url.replace(at, 1, u"%20");
                args.progressFlags |= Important;
                args.extraText = u" IMPORTANT: Encoded one or more space characters as %20 (URLs cannot contain spaces).";
            }
            client.setUrl(url);
            NetworkConfigClassW network;
            GetNetworkConfig(&network, 0);
            // The engine's setting overrides the loaded flag in both directions. This and the
            // agent below must be settled before applyToHttpClient hands the configuration to the
            // client.
            if (engineUsesProxy()) network.flags |= NetworkConfigClassW::UseProxy;
            else network.flags &= ~NetworkConfigClassW::UseProxy;
            network.agent = request.agent ? *request.agent : StrStoreW();
            network.applyToHttpClient(&client);
            if (!request.referrer.isEmpty()) client.setReferrer(request.referrer.view());
            if (request.flags & fileinfoextraclass::SendCredentials) {
                client.setUserName(request.userName.view());
                client.setPassword(request.password.view());
            }
            // Asks the server to close the connection after the response instead of keeping it
            // open for more requests.
            client.setConnection(u"close");
            client.setRequestVersion((request.flags & fileinfoextraclass::UseHttp10) ? CurlHttpClient::RequestVersion::Http10
                                                                                    : CurlHttpClient::RequestVersion::Http11);
            client.setModifiedSince(0);
            TargetDownload::bindEvents(slot);
        } catch (const Exception& e) {
            raiseDownloadException(u"2012113006", e, true);
        }
        setRequestCookies(client, slot, args.target);
        if (!args.target) throw Exception(u"2005092102: bwtptr is NULL");
        // The event handlers find their target through this field, so it must be set before the
        // caller starts the client.
        slot.target = args.target;
        static std::once_flag firstRequest;
        std::call_once(firstRequest, [] { engineInteger(16003); });
        // The pause grows with each failure: one second before the second try, two seconds before
        // the third.
        if (args.target->tries > 0) {
            runWait(args.target->tries * 1000);
            // The pause before a retry is not part of the request's time.
            slot.markStarted();
        }
    } catch (const Exception& e) {
        // A place whose request never starts is free again.
        if (args.slot && !args.slot->isDone() && args.client && args.client->state() == CurlHttpClient::State::Ready)
            args.slot->setDone(nullptr);
        raiseDownloadException(u"2012111901", e, true);
    }
}
