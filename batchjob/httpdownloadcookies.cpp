// Cookies of a run's downloads: the engine's cookie store is the only store.
// Before each request header (each redirect hop too) the cookies for the
// hop's address go out, through the user function onCookieSending when the
// functions file has one; each cookie received is stored, through
// onCookieReceived when there is one.
#include "batchjob/batchwizardjobclass.h"

#include "app/enginebinding.h"
#include "batchjob/jkhttparrayclass.h"
#include "batchjob/targetdownload.h"
#include "documents/webresponsetexts.h"
#include "platform/http/curlhttpclient.h"

#include <mutex>

// An address without cookies returns before the lock, so the user function is not called for it.
// Otherwise the function can change or refuse the cookies, and if its call yields false they go
// out as the engine gave them.
void BatchWizardJobClass::setRequestCookies(CurlHttpClient& client, JkHttpArrayClass& slot, BatchWizTargetClass* target)
{
    try {
        const StrStoreW address(slot.ensureCookieAddress());
        const std::u16string cookies = engineCookies(address.view());
        if (cookies.empty()) {
            // Set explicitly, so that cookies from an earlier hop on the same client are not sent
            // to this address.
            client.setCookie(u"");
            return;
        }
        // Held until the results are read, since the ocs_ variables are shared and another
        // thread's call could overwrite them.
        std::lock_guard lock(interpreterLock);
        const int index = eventIndex(EventCookieSending);
        if (index < 0) {
            client.setCookie(cookies);
            return;
        }
        setEventInt(u"ocs_accept", 1);
        setEventText(u"ocs_data", cookies.c_str());
        setEventText(u"ocs_url", address.getText());
        if (!callUserFunctionUnlocked(eventName(EventCookieSending), index, target, 0)) {
            client.setCookie(cookies);
            return;
        }
        if (readEventInt(u"ocs_accept") == 0) {
            client.setCookie(u"");
            return;
        }
        StrStoreW data;
        readEventText(u"ocs_data", data);
        client.setCookie(data.view());
    } catch (const Exception& e) {
        raiseDownloadException(u"2012112802", e, true);
    }
}

void BatchWizardJobClass::storeReceivedCookie(JkHttpArrayClass& slot, BatchWizTargetClass* target,
                                              std::u16string_view cookie)
{
    if (!zorpDll.ZorpSetCookie) return;
    // A string_view need not end in a null character, but the calls below take plain pointers, so
    // a copy is made.
    const std::u16string text(cookie);
    const StrStoreW address(slot.ensureCookieAddress());
    std::lock_guard lock(interpreterLock);
    const int index = eventIndex(EventCookieReceived);
    if (index >= 0) {
        setEventInt(u"ocr_accept", 1);
        setEventText(u"ocr_data", text.c_str());
        setEventText(u"ocr_url", address.getText());
        if (callUserFunctionUnlocked(eventName(EventCookieReceived), index, target, 0)) {
            // Refused by the user function: the cookie is not stored at all.
            if (readEventInt(u"ocr_accept") == 0) return;
            StrStoreW data;
            StrStoreW url;
            readEventText(u"ocr_data", data);
            // The address is read back too, so the user function can store the cookie under
            // another one. When sending, only the data is read back.
            readEventText(u"ocr_url", url);
            zorpDll.ZorpSetCookie(data.getText(), url.getText());
            return;
        }
    }
    zorpDll.ZorpSetCookie(text.c_str(), address.getText());
}

void TargetDownload::HttpCliRequestHeaderBegin(JkHttpArrayClass& slot, CurlHttpClient& client)
{
    guarded(slot, u"2012122000", [&] {
        if (!slot.job) throw Exception(u"awptr is NULL");
        // The address must be renewed before setRequestCookies reads it. After a redirect it is
        // the new location; otherwise the reset makes ensureCookieAddress supply it afresh.
        // Without this, a hop would get the cookies of the previous one.
        if (slot.lastRedirect) slot.cookieAddress = std::make_unique<StrStoreW>(*slot.lastRedirect);
        else slot.cookieAddress.reset();
        slot.job->setRequestCookies(client, slot, slot.target);
    });
}

void TargetDownload::HttpCliCookie(JkHttpArrayClass& slot, CurlHttpClient&, std::u16string_view cookie)
{
    guarded(slot, u"2012122002", [&] {
        if (!slot.job) throw Exception(u"2012122001");
        // Relies on the cookie address that HttpCliRequestHeaderBegin set for this hop.
        slot.job->storeReceivedCookie(slot, slot.target, cookie);
    });
}
