/*
 * Builds the libcurl share handle through which requests reuse TLS sessions and DNS results, and
 * guards the CA path with a mutex. The function-local statics are initialised once even when
 * several threads ask first at the same moment.
 */
#include "platform/http/httpsslcontext.h"

#include <curl/curl.h>

HttpSslContext::HttpSslContext()
{
    // The library's global setup has to come before the share handle is made.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

HttpSslContext::~HttpSslContext()
{
    curl_share_cleanup(share_);
}

void HttpSslContext::setCaFile(std::string path)
{
    std::lock_guard lock(mutex_);
    caFile_ = std::move(path);
}

std::string HttpSslContext::caFile() const
{
    std::lock_guard lock(mutex_);
    return caFile_;
}

HttpSslContext* GetSslContext()
{
    // Never destroyed: requests may still run while the process ends.
    static HttpSslContext* const context = new HttpSslContext;
    return context;
}

bool IsSslAvailable()
{
    static const bool available = (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_SSL) != 0;
    return available;
}
