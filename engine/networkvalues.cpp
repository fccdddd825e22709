/*
 * Asks libcurl once per process for TLS support and keeps the answer.
 */
#include "engine/networkvalues.h"

#include <curl/curl.h>

namespace NetworkValues {

bool tlsAvailable()
{
    static const bool available = (curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_SSL) != 0;
    return available;
}

} // namespace NetworkValues
