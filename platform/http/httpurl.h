#pragma once
// The parts of a URL the HTTP client decides by: only http and https are
// fetched, and credentials go only to the origin (scheme, host and port) that
// the request named.

#include <string>
#include <string_view>

struct HttpUrlOrigin {
    std::string scheme;   // lower case
    std::string host;     // lower case
    std::string port;     // the scheme's default when the URL gives none

    bool operator==(const HttpUrlOrigin&) const = default;
};

// False when `url` (UTF-8) is not an absolute http or https URL.
bool parseHttpUrl(const std::string& url, HttpUrlOrigin& origin);

// Whether `text` begins with `prefix` (lower case), ASCII letters in any case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);
