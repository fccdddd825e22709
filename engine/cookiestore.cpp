/*
 * Parses cookies received with responses, keeps them in one in-memory list and picks those that
 * belong to a request. store() splits the request URL, lets parseSetCookie() check the text and
 * fill in a cookie, then replaces or removes the stored cookie with the same name, domain and path
 * and trims the list to its bounds. header() drops expired cookies, filters the rest by host, path
 * and scheme, and joins them in order. Parsing works on local data; the list and the counter
 * behind both creation order and last use are touched only under lock_.
 */
#include "engine/cookiestore.h"

#include "foundation/char16.h"

#include <libpsl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace CookieRules {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    // The cast matters: std::tolower is undefined for negative values, and a char above 0x7f may
    // be negative.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view text)
{
    const char* space = " \t";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool isIpAddress(const std::string& host)
{
    if (host.find(':') != std::string::npos) return true;
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

// A run of 1 to `most` digits at the start of a token, its value in `out`;
// the number of digits read (0 when fewer than `least`).
std::size_t digits(std::string_view token, std::size_t least, std::size_t most, int& out)
{
    std::size_t n = 0;
    out = 0;
    while (n < token.size() && n < most && std::isdigit(static_cast<unsigned char>(token[n])))
        out = out * 10 + (token[n++] - '0');
    return n >= least ? n : 0;
}

// The colon (0x3a) falls between two of the ranges and is no delimiter, so "10:18:14" reaches
// parseCookieDate() as one token.
bool isDelimiter(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u == 0x09 || (u >= 0x20 && u <= 0x2f) || (u >= 0x3b && u <= 0x40) || (u >= 0x5b && u <= 0x60) ||
           (u >= 0x7b && u <= 0x7e);
}

} // namespace

bool splitUrl(std::u16string_view url, UrlParts& parts)
{
    std::string text = toUtf8(url);
    std::size_t colon = text.find("://");
    if (colon == std::string::npos) return false;
    parts.scheme = lower(text.substr(0, colon));
    if (parts.scheme != "http" && parts.scheme != "https") return false;
    std::size_t hostStart = colon + 3;
    std::size_t hostEnd = text.find_first_of("/?#", hostStart);
    std::string authority = text.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // The user part ends at the last "@", and the port is cut further down at the first colon:
    // "user@Host.:8080" ends up as "host", its trailing dot removed as well.
    if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // An IPv6 host contains colons itself, so it is taken from between its brackets before the
    // port cut could split it. An unclosed bracket refuses the URL.
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        parts.host = lower(authority.substr(1, close - 1));
    } else {
        parts.host = lower(authority.substr(0, authority.find(':')));
    }
    while (!parts.host.empty() && parts.host.back() == '.') parts.host.pop_back();
    if (parts.host.empty()) return false;
    parts.path = "/";
    if (hostEnd != std::string::npos && text[hostEnd] == '/') {
        std::size_t pathEnd = text.find_first_of("?#", hostEnd);
        parts.path = text.substr(hostEnd, pathEnd == std::string::npos ? std::string::npos : pathEnd - hostEnd);
    }
    return true;
}

// Splits the text at delimiters and offers each token to the fields still open, in the order time,
// day, month, year; the first fit wins. "09" becomes the day, "Jun" month 6 and "10:18:14" the
// time, wherever they stand, while tokens that fit nothing, such as a weekday or "GMT", are passed
// over. `out` is written only on success.
bool parseCookieDate(std::string_view text, std::time_t& out)
{
    static constexpr std::array<const char*, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                           "jul", "aug", "sep", "oct", "nov", "dec"};
    bool haveTime = false, haveDay = false, haveMonth = false, haveYear = false;
    int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !isDelimiter(text[i])) ++i;
        std::string_view token = text.substr(start, i - start);
        if (token.empty()) continue;
        int value = 0;
        // A token such as "09" also leaves its digits in `hour`. That does no harm: haveTime stays
        // false, so a real time token overwrites them later, and without one the date is refused.
        if (!haveTime) {
            std::size_t a = digits(token, 1, 2, hour);
            if (a && a < token.size() && token[a] == ':') {
                std::string_view rest = token.substr(a + 1);
                std::size_t b = digits(rest, 1, 2, minute);
                if (b && b < rest.size() && rest[b] == ':' && digits(rest.substr(b + 1), 1, 2, second)) {
                    haveTime = true;
                    continue;
                }
            }
        }
        // The test of the third character keeps a four-digit year from being read as a day by its
        // first two digits.
        if (!haveDay && digits(token, 1, 2, value) && (token.size() < 3 || !std::isdigit(static_cast<unsigned char>(token[2])))) {
            day = value;
            haveDay = true;
            continue;
        }
        if (!haveMonth && token.size() >= 3) {
            std::string prefix = lower(token.substr(0, 3));
            auto it = std::find_if(months.begin(), months.end(), [&](const char* m) { return prefix == m; });
            if (it != months.end()) {
                month = static_cast<int>(it - months.begin()) + 1;
                haveMonth = true;
                continue;
            }
        }
        // The day is tried first, so a two-digit year is recognized only once a day has been
        // found. A run of five digits is refused, because a digit still follows the four that were
        // read.
        if (!haveYear) {
            std::size_t n = digits(token, 2, 4, value);
            if (n && (n == token.size() || !std::isdigit(static_cast<unsigned char>(token[n])))) {
                year = value;
                haveYear = true;
            }
        }
    }
    // Two-digit years are widened around 70: 94 becomes 1994 and 21 becomes 2021. The first line's
    // result is far above 69, so the second cannot change it again.
    if (haveYear && year >= 70 && year <= 99) year += 1900;
    if (haveYear && year <= 69) year += 2000;
    if (!haveTime || !haveDay || !haveMonth || !haveYear) return false;
    if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59) return false;
    std::tm tm{};
    tm.tm_year = std::min(year, 9999) - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC; a zone named in the text has no influence.
    out = timegm(&tm);
    return true;
}

// The dot before the suffix is required: "a.shop.example" matches "shop.example", "myshop.example"
// does not. IP addresses match only when equal.
bool domainMatches(const std::string& host, const std::string& domain)
{
    if (host == domain) return true;
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.' &&
           !isIpAddress(host);
}

// A prefix counts only at a segment boundary: "/a" covers "/a/b" but not "/ab". After the two
// checks above the last line, requestPath is longer than cookiePath, so the index is in range.
bool pathMatches(const std::string& requestPath, const std::string& cookiePath)
{
    if (requestPath == cookiePath) return true;
    if (!requestPath.starts_with(cookiePath)) return false;
    return cookiePath.ends_with('/') || requestPath[cookiePath.size()] == '/';
}

// Cuts the path before its last slash: "/a/b" gives "/a", and "/a" gives "/".
std::string defaultPath(const std::string& requestPath)
{
    if (requestPath.empty() || requestPath.front() != '/') return "/";
    std::size_t last = requestPath.rfind('/');
    return last == 0 ? "/" : requestPath.substr(0, last);
}

bool isPublicSuffix(const std::string& domain)
{
    static const psl_ctx_t* list = psl_latest(nullptr);
    if (!list) list = psl_builtin();
    // Without any list every single label counts as a suffix ("com", "local").
    if (!list) return domain.find('.') == std::string::npos;
    // PSL_TYPE_ANY counts the entries of both the official and the private section of the list as
    // suffixes.
    return psl_is_public_suffix2(list, domain.c_str(), PSL_TYPE_ANY) != 0;
}

} // namespace CookieRules

using namespace CookieRules;

namespace {

// Parses one Set-Cookie value into `cookie` for the request; false when it is
// to be ignored.
bool parseSetCookie(std::string_view text, const UrlParts& request, std::time_t now, StoredCookie& cookie,
                    bool& expired)
{
    std::size_t semicolon = text.find(';');
    std::string_view pair = text.substr(0, semicolon);
    std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return false;
    cookie.name = std::string(trim(pair.substr(0, equals)));
    cookie.value = std::string(trim(pair.substr(equals + 1)));
    if (cookie.name.empty() || cookie.name.size() + cookie.value.size() > CookieStore::maxCookieBytes) return false;
    // The whole text is tested, attributes included. A line break kept in a value would later end
    // up inside the Cookie header that header() builds.
    if (std::any_of(text.begin(), text.end(), [](char c) { return c == '\0' || c == '\r' || c == '\n'; })) return false;

    std::string domainAttribute;
    bool haveMaxAge = false;
    cookie.path.clear();
    expired = false;
    // `semicolon` moves on to the next separator at the top of each round, so the `continue` for a
    // bad Max-Age skips just that attribute. Unknown attributes are ignored.
    while (semicolon != std::string_view::npos) {
        std::size_t start = semicolon + 1;
        semicolon = text.find(';', start);
        std::string_view attribute = text.substr(start, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - start);
        std::size_t eq = attribute.find('=');
        std::string key = lower(trim(attribute.substr(0, eq)));
        std::string_view value = eq == std::string_view::npos ? std::string_view() : trim(attribute.substr(eq + 1));
        // Max-Age wins over Expires in either order: a later Expires is skipped here, an earlier
        // one is overwritten below.
        if (key == "expires" && !haveMaxAge) {
            std::time_t when = 0;
            if (parseCookieDate(value, when)) {
                cookie.persistent = true;
                cookie.expiry = when;
            }
        } else if (key == "max-age") {
            std::string digitsText(value);
            bool negative = !digitsText.empty() && digitsText.front() == '-';
            if (negative) digitsText.erase(0, 1);
            // At most 12 digits are accepted, so std::stoll can neither throw nor overflow.
            if (digitsText.empty() || digitsText.size() > 12 ||
                !std::all_of(digitsText.begin(), digitsText.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                continue;
            long long seconds = std::stoll(digitsText);
            haveMaxAge = true;
            cookie.persistent = true;
            // Zero or a negative number gives expiry 0, which lies in the past and makes the
            // cookie expired; 3600 gives now + 3600.
            cookie.expiry = negative || seconds == 0 ? 0 : now + static_cast<std::time_t>(seconds);
        } else if (key == "domain") {
            std::string_view d = value;
            if (!d.empty() && d.front() == '.') d.remove_prefix(1);
            if (!d.empty()) domainAttribute = lower(d);
        } else if (key == "path") {
            if (!value.empty() && value.front() == '/') cookie.path = std::string(value);
        } else if (key == "secure") {
            cookie.secure = true;
        } else if (key == "httponly") {
            cookie.httpOnly = true;
        } else if (key == "samesite") {
            std::string v = lower(value);
            cookie.sameSite = v == "strict" ? "Strict" : v == "lax" ? "Lax" : v == "none" ? "None" : "";
        }
    }
    // Without this check a cookie for "com" would go to every host below it. It has to run before
    // the match below, which "shop.com" would pass for the domain "com".
    if (!domainAttribute.empty() && isPublicSuffix(domainAttribute)) {
        if (domainAttribute != request.host) return false;
        domainAttribute.clear();   // a host that is itself a suffix keeps a host-only cookie
    }
    if (!domainAttribute.empty()) {
        if (!domainMatches(request.host, domainAttribute)) return false;
        cookie.hostOnly = false;
        cookie.domain = domainAttribute;
    } else {
        cookie.hostOnly = true;
        cookie.domain = request.host;
    }
    if (cookie.path.empty()) cookie.path = defaultPath(request.path);
    // Only a secure page may set a Secure cookie.
    if (cookie.secure && request.scheme != "https") return false;
    // An expired cookie is still a valid one: the caller needs its name, domain and path to find
    // the stored cookie it deletes.
    expired = cookie.persistent && cookie.expiry <= now;
    return true;
}

} // namespace

CookieStore& CookieStore::instance()
{
    static CookieStore store;
    return store;
}

bool CookieStore::store(std::u16string_view setCookie, std::u16string_view requestUrl, std::time_t now)
{
    UrlParts request;
    if (!splitUrl(requestUrl, request)) return false;
    StoredCookie cookie;
    bool expired = false;
    // Parsing is done before the lock is taken, so other threads wait only for the work on the
    // list.
    if (!parseSetCookie(toUtf8(setCookie), request, now, cookie, expired)) return false;

    std::lock_guard guard(lock_);
    auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const StoredCookie& c) {
        return c.name == cookie.name && c.domain == cookie.domain && c.path == cookie.path;
    });
    if (same != cookies_.end()) {
        // The replacement takes over the old creation number and so keeps its place among cookies
        // with equally long paths in header().
        cookie.created = same->created;
        cookies_.erase(same);
    } else {
        cookie.created = ++counter_;
    }
    if (expired) return true;
    // Drawn last, this is the highest number in the list, so the bounds below push out older
    // cookies before the new one.
    cookie.lastUsed = ++counter_;
    // Copied because the move on the next line may empty cookie.domain.
    std::string domain = cookie.domain;
    cookies_.push_back(std::move(cookie));
    keepWithinBounds(domain);
    return true;
}

std::u16string CookieStore::header(std::u16string_view url, std::time_t now)
{
    UrlParts request;
    if (!splitUrl(url, request)) return {};
    std::lock_guard guard(lock_);
    removeExpired(now);
    // The pointers stay valid because list nodes do not move and nothing is erased before the lock
    // is released.
    std::vector<StoredCookie*> matches;
    for (StoredCookie& c : cookies_) {
        bool domainOk = c.hostOnly ? request.host == c.domain : domainMatches(request.host, c.domain);
        if (!domainOk || !pathMatches(request.path, c.path)) continue;
        if (c.secure && request.scheme != "https") continue;
        matches.push_back(&c);
    }
    std::stable_sort(matches.begin(), matches.end(), [](const StoredCookie* a, const StoredCookie* b) {
        if (a->path.size() != b->path.size()) return a->path.size() > b->path.size();
        return a->created < b->created;
    });
    std::string text;
    for (StoredCookie* c : matches) {
        if (!text.empty()) text += "; ";
        text += c->name + "=" + c->value;
        // Being sent counts as use and protects a cookie from keepWithinBounds() for longer.
        c->lastUsed = ++counter_;
    }
    return fromUtf8(text);
}

void CookieStore::clear()
{
    std::lock_guard guard(lock_);
    cookies_.clear();
}

std::size_t CookieStore::size()
{
    std::lock_guard guard(lock_);
    return cookies_.size();
}

// The caller must hold lock_; locking here again would deadlock, as std::mutex is not recursive.
// Cookies without an expiry stay. The limit is the same as in parseSetCookie(): an expiry equal to
// `now` is already over.
void CookieStore::removeExpired(std::time_t now)
{
    cookies_.remove_if([&](const StoredCookie& c) { return c.persistent && c.expiry <= now; });
}

// The caller must hold lock_. The domain's own limit is applied first, so a crowded domain loses
// its own cookies before the total is looked at. With 51 cookies for the domain, the one with the
// lowest lastUsed goes.
void CookieStore::keepWithinBounds(const std::string& domain)
{
    auto dropLeastUsed = [&](auto&& inScope) {
        auto victim = cookies_.end();
        for (auto it = cookies_.begin(); it != cookies_.end(); ++it)
            if (inScope(*it) && (victim == cookies_.end() || it->lastUsed < victim->lastUsed)) victim = it;
        if (victim != cookies_.end()) cookies_.erase(victim);
    };
    auto inDomain = [&](const StoredCookie& c) { return c.domain == domain; };
    while (std::count_if(cookies_.begin(), cookies_.end(), inDomain) > static_cast<long>(maxPerDomain))
        dropLeastUsed(inDomain);
    while (cookies_.size() > maxCookies) dropLeastUsed([](const StoredCookie&) { return true; });
}
