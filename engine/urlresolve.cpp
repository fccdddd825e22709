/*
 * Resolves a link against a base address in the manner of RFC 3986. Both are split into parts, the
 * parts the link lacks are taken from the base, and join writes the result. The parts are mostly
 * views, so the texts they were split from must live until join has run. An empty result means
 * that neither the link nor the base has a scheme.
 */
#include "engine/urlresolve.h"

#include "engine/text.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"

namespace {

// The parts of an address as views into its text (the scheme lowered).
struct UrlParts {
    // Holds its own text because it is lowered; empty when the address has none. The flags below
    // tell an empty part from an absent one, so "a?" keeps its "?".
    std::u16string scheme;      // without ":"
    bool hasAuthority = false;
    std::u16string_view authority;
    std::u16string_view path;
    bool hasQuery = false;
    std::u16string_view query;
    bool hasFragment = false;
    std::u16string_view fragment;
};

bool isAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::size_t schemeLength(std::u16string_view text)
{
    if (text.empty() || !isAlpha(text[0])) return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u':') return i;
        if (!isAlpha(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') return 0;
    }
    return 0;
}

UrlParts split(std::u16string_view text)
{
    UrlParts p;
    if (std::size_t n = schemeLength(text)) {
        p.scheme = EngineText::lowerAscii(text.substr(0, n));
        text.remove_prefix(n + 1);
    }
    // The fragment is cut first because it may hold a "?", and the query next because it may hold
    // slashes. Only then can the authority and path be told apart.
    if (std::size_t hash = text.find(u'#'); hash != std::u16string_view::npos) {
        p.hasFragment = true;
        p.fragment = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    if (std::size_t q = text.find(u'?'); q != std::u16string_view::npos) {
        p.hasQuery = true;
        p.query = text.substr(q + 1);
        text = text.substr(0, q);
    }
    if (text.substr(0, 2) == u"//") {
        p.hasAuthority = true;
        std::size_t slash = text.find(u'/', 2);
        p.authority = text.substr(2, slash == std::u16string_view::npos ? text.npos : slash - 2);
        // "//host" without a slash after it has an empty path, which merge treats specially.
        text = slash == std::u16string_view::npos ? std::u16string_view() : text.substr(slash);
    }
    p.path = text;
    return p;
}

// Moves the path segment by segment into `out`, and ".." takes the last one back. For "/a/b/../c",
// `out` grows to "/a/b", shrinks to "/a" and ends as "/a/c".
std::u16string removeDotSegments(std::u16string_view path)
{
    std::u16string out;
    out.reserve(path.size());
    while (!path.empty()) {
        if (path.substr(0, 3) == u"../") path.remove_prefix(3);
        else if (path.substr(0, 2) == u"./") path.remove_prefix(2);
        else if (path.substr(0, 3) == u"/./") path.remove_prefix(2);
        else if (path == u"/.") path = u"/";
        else if (path.substr(0, 4) == u"/../" || path == u"/..") {
            // A length of 3 is the bare "/..", which leaves "/" so that the result still ends with
            // a slash.
            path = path.size() == 3 ? std::u16string_view(u"/") : path.substr(3);
            std::size_t last = out.rfind(u'/');
            // With nothing left to take back this erases nothing, so "/../a" becomes "/a".
            out.erase(last == std::u16string::npos ? 0 : last);
        } else if (path == u"." || path == u"..") {
            path = {};
        } else {
            // The search starts at 1 because a segment carries its leading slash along.
            std::size_t next = path.find(u'/', 1);
            std::size_t n = next == std::u16string_view::npos ? path.size() : next;
            out.append(path.substr(0, n));
            path.remove_prefix(n);
        }
    }
    return out;
}

// Replaces what follows the last slash of the base path: "/a/b" with "c" gives "/a/c". A base of
// only a host has no slash to keep, so one is put in front.
std::u16string merge(const UrlParts& base, std::u16string_view relative)
{
    if (base.hasAuthority && base.path.empty()) return u"/" + std::u16string(relative);
    std::size_t last = base.path.rfind(u'/');
    if (last == std::u16string::npos) return std::u16string(relative);
    std::u16string merged;
    merged.reserve(last + 1 + relative.size());
    return merged.append(base.path.substr(0, last + 1)).append(relative);
}

// The address of the parts with the path given (the parts' own is not read).
std::u16string join(const UrlParts& p, std::u16string_view path)
{
    std::u16string out;
    out.reserve(p.scheme.size() + 3 + p.authority.size() + path.size() + 2 + p.query.size() + p.fragment.size());
    out.append(p.scheme).append(u":");
    if (p.hasAuthority) out.append(u"//").append(p.authority);
    out.append(path);
    if (p.hasQuery) out.append(u"?").append(p.query);
    if (p.hasFragment) out.append(u"#").append(p.fragment);
    return out;
}

} // namespace

std::u16string resolveUrl(std::u16string_view baseText, std::u16string_view linkText)
{
    std::u16string_view link = TextMatch::trimWhitespace(linkText);
    std::u16string_view baseTrimmed = TextMatch::trimWhitespace(baseText);
    std::u16string baseUrl(baseTrimmed);
    // A base that begins with a slash is taken as a local path and made a file address, which
    // gives it the scheme needed below.
    if (!baseTrimmed.empty() && baseTrimmed[0] == u'/') {
        StrStoreW url;
        PathProcessorW::pathToFileUrl(url, baseUrl.c_str());
        baseUrl = url.view();
    }
    UrlParts r = split(link);
    // A link with its own scheme needs nothing from the base, so it resolves even when the base is
    // empty.
    if (!r.scheme.empty()) return join(r, removeDotSegments(r.path));
    UrlParts base = split(baseUrl);
    if (base.scheme.empty()) return {};
    UrlParts t;
    t.scheme = std::move(base.scheme);
    // The fragment comes from the link alone; the base's is dropped in every case.
    t.hasFragment = r.hasFragment;
    t.fragment = r.fragment;
    if (r.hasAuthority) {
        t.hasAuthority = true;
        t.authority = r.authority;
        t.hasQuery = r.hasQuery;
        t.query = r.query;
        return join(t, removeDotSegments(r.path));
    }
    t.hasAuthority = base.hasAuthority;
    t.authority = base.authority;
    if (r.path.empty()) {
        t.hasQuery = r.hasQuery || base.hasQuery;
        t.query = r.hasQuery ? r.query : base.query;
        return join(t, base.path);
    }
    t.hasQuery = r.hasQuery;
    t.query = r.query;
    // A path from the root replaces the whole base path; other paths are merged first, so that
    // their ".." can climb out of the base's folders.
    if (r.path[0] == u'/') return join(t, removeDotSegments(r.path));
    return join(t, removeDotSegments(merge(base, r.path)));
}
