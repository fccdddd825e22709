#pragma once
// The events of a URL target's download, on the run's control thread: each
// client event of a download slot reaches the handler below with the slot,
// whose target and run it names.
//
// An exception of a handler is written to the progress log with its place
// and the chain of places it passed; it does not leave the event, so that
// the event loop that delivers it goes on and the request still ends with
// its request-done event.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class BatchWizTargetClass;
class CurlHttpClient;
class JkHttpArrayClass;

namespace TargetDownload {

// The socket error numbers that the retry rule knows.
inline constexpr int AddressInUse = 10048;
inline constexpr int ConnectionAborted = 10053;

// Binds the client's six events to the handlers of the slot. The header
// lines go to the request data the target holds at that moment.
void bindEvents(JkHttpArrayClass& slot);
// Runs a handler's work; an exception is written to the progress log as
// "<place>: <class>: <message>" and goes no further.
void guarded(JkHttpArrayClass& slot, const char16_t* place, const std::function<void()>& work);

void HttpCliRequestHeaderBegin(JkHttpArrayClass& slot, CurlHttpClient& client);
void HttpCliCookie(JkHttpArrayClass& slot, CurlHttpClient& client, std::u16string_view cookie);
void HttpCliLocationChange(JkHttpArrayClass& slot, CurlHttpClient& client);
// After the request data took the Content-Type: the media-type check of a
// followed target, which drops a refused one and aborts its request.
void HttpCliHeaderEnd(JkHttpArrayClass& slot, CurlHttpClient& client);
void HttpCliRequestDone(JkHttpArrayClass& slot, CurlHttpClient& client, int error);

// Counts a failed try of the slot's target and either leaves it for a later
// sweep or gives it up. `reason` replaces the client's reason phrase when
// not empty.
void handleRequestFailure(JkHttpArrayClass& slot, CurlHttpClient& client, std::u16string text, int error,
                          std::u16string_view reason = {});
void appendParentTarget(const BatchWizTargetClass& target, std::u16string& text);

// The kind of a response that is not HTML (StyleSheetResponse or
// ScriptResponse of the target's second flag word, else 0), by its
// Content-Type and, for plain text, by the extension of the address.
uint32_t responseKind(std::u16string_view contentType, std::u16string_view url);

// The error of a failed request as the retry rule reads it: libcurl's send,
// receive, empty-reply and cut-short errors count as an aborted connection
// (10053), a failed connect whose system error is EADDRINUSE or
// EADDRNOTAVAIL as an address in use (10048); any other error unchanged.
int retryErrorCode(int error, int systemError);

} // namespace TargetDownload
