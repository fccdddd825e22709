#pragma once
// The engine's one cookie store for the whole process: cookies received with
// HTTP responses (Set-Cookie), kept in memory and matched to later requests by
// domain, path, scheme and expiry. A Domain attribute naming a public suffix
// (by the public suffix list of libpsl) or a domain the request's host does not
// belong to refuses the cookie. Secure, HttpOnly and SameSite are kept with
// each cookie. Every call is safe from any thread.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <list>
#include <mutex>
#include <string>
#include <string_view>

struct StoredCookie {
    std::string name, value;
    std::string domain;          // lower case, without a leading "."
    std::string path;
    bool hostOnly = true;        // sent to exactly `domain`, not to its subdomains
    bool persistent = false;     // has an expiry; else it lives as long as the process
    std::time_t expiry = 0;
    bool secure = false;
    bool httpOnly = false;
    std::string sameSite;        // "Strict", "Lax", "None" or empty, as received
    uint64_t created = 0;        // order of creation (kept when a cookie is replaced)
    uint64_t lastUsed = 0;
};

class CookieStore {
public:
    // Bounds that keep a hostile server from filling memory.
    static constexpr std::size_t maxCookieBytes = 4096;   // name and value
    static constexpr std::size_t maxPerDomain = 50;
    static constexpr std::size_t maxCookies = 3000;

    static CookieStore& instance();

    // Stores one Set-Cookie value received from `requestUrl` (http or https);
    // a cookie already expired removes the one it replaces. False when the
    // cookie is refused (malformed, foreign or public-suffix domain, too large).
    bool store(std::u16string_view setCookie, std::u16string_view requestUrl, std::time_t now);

    // The Cookie header text for a request to `url`: "name=value" pairs joined
    // with "; ", longer paths first, then older cookies first; empty when none.
    std::u16string header(std::u16string_view url, std::time_t now);

    void clear();
    std::size_t size();

private:
    void removeExpired(std::time_t now);
    void keepWithinBounds(const std::string& domain);

    std::mutex lock_;
    std::list<StoredCookie> cookies_;
    uint64_t counter_ = 0;
};

namespace CookieRules {

struct UrlParts {
    std::string scheme;   // lower case
    std::string host;     // lower case, without port, user or brackets
    std::string path;     // from the first "/" to before "?" or "#"; "/" when none
};
// False for anything but an http or https address with a host.
bool splitUrl(std::u16string_view url, UrlParts& parts);

// The expiry date of a cookie in the forgiving format that servers send;
// false when the text holds no valid date.
bool parseCookieDate(std::string_view text, std::time_t& out);

bool domainMatches(const std::string& host, const std::string& domain);
bool pathMatches(const std::string& requestPath, const std::string& cookiePath);
// The default path of a cookie received for a request path.
std::string defaultPath(const std::string& requestPath);
bool isPublicSuffix(const std::string& domain);

} // namespace CookieRules
