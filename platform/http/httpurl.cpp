/*
 * Reduces a URL to scheme, host and port with libcurl's parser, so that two origins compare field
 * by field, and tests prefixes without regard to ASCII case.
 */
#include "platform/http/httpurl.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

bool part(CURLU* url, CURLUPart which, unsigned flags, std::string& out)
{
    char* text = nullptr;
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || !text) return false;
    out = text;
    // libcurl allocated the text, so it is released with curl_free once copied.
    curl_free(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return true;
}

} // namespace

bool parseHttpUrl(const std::string& url, HttpUrlOrigin& origin)
{
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    if (!part(handle.get(), CURLUPART_SCHEME, 0, origin.scheme) || (origin.scheme != "http" && origin.scheme != "https"))
        return false;
    // An https URL without a port yields 443 and so equals the same URL with the port written out.
    // On false, origin may already be partly filled.
    return part(handle.get(), CURLUPART_HOST, 0, origin.host) &&
           part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT, origin.port);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
        if (c != prefix[i]) return false;
    }
    return true;
}
