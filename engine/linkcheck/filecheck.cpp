/*
 * Turns a file: address into a path on this machine and judges it by what stat and access say of
 * it. Query and fragment are cut off first, then the host is dropped or refused, and the rest goes
 * through the path conversion. A step that fails returns a Bad outcome at once; otherwise the
 * outcome is Good, and a fragment missing from an HTML file lowers it to Warning.
 */
#include "engine/linkcheck/filecheck.h"

#include "engine/linkcheck/httpcheck.h"
#include "engine/linkcheck/pageanchors.h"
#include "foundation/char16.h"
#include "foundation/pathprocessorw.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"

#include <fstream>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

LinkCheckOutcome outcome(int32_t status, std::u16string text, std::u16string comment)
{
    LinkCheckOutcome out;
    out.status = status;
    out.statusText = std::move(text);
    out.comment = std::move(comment);
    return out;
}

bool isHtmlFile(std::u16string_view path)
{
    for (std::u16string_view ext : {u".html", u".htm", u".xhtml", u".shtml", u".php"})
        if (path.size() >= ext.size() && TextMatch::equal(path.substr(path.size() - ext.size()), ext, true)) return true;
    return false;
}

} // namespace

// The address must begin with "file:", as checkerThread tests before it calls; the five characters
// skipped below are that prefix.
LinkCheckOutcome checkFileLink(const std::u16string& url)
{
    std::u16string link = url;
    std::u16string fragment;
    if (std::size_t hash = link.find(u'#'); hash != std::u16string::npos) {
        fragment = link.substr(hash + 1);
        link.resize(hash);
    }
    if (std::size_t query = link.find(u'?'); query != std::u16string::npos) link.resize(query);
    // "file://localhost/path" names this machine; any other host is not reachable.
    std::u16string_view rest = std::u16string_view(link).substr(5);
    if (rest.starts_with(u"//")) {
        // In "//localhost/tmp/a.html" the next slash is at 11, so the host is the 9 characters
        // from 2; without a further slash it runs to the end.
        std::u16string_view host = rest.substr(2, rest.find(u'/', 2) == std::u16string_view::npos ? std::u16string_view::npos : rest.find(u'/', 2) - 2);
        if (!host.empty() && !TextMatch::equal(host, u"localhost", true))
            return outcome(LinkStatus::Bad, u"Not a local file", u"Files on other hosts (" + std::u16string(host) + u") are not checked.");
        // With "localhost" the cut falls at 16, which leaves an empty host before "/tmp/a.html".
        // The host is a view into link, so it must not be used after this.
        if (!host.empty()) link = u"file://" + link.substr(7 + host.size());
    }
    StrStoreW path(link.c_str());
    if (!PathProcessorW::fileUrlToPath(path))
        return outcome(LinkStatus::Bad, u"Bad file address", u"The address does not name a file path.");
    std::string native = toUtf8(path.view());
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0)
        return outcome(LinkStatus::Bad, u"File not found", u"There is no file " + std::u16string(path.view()) + u".");
    bool folder = S_ISDIR(info.st_mode);
    if (::access(native.c_str(), R_OK) != 0)
        return outcome(LinkStatus::Bad, u"Permission denied", u"The file cannot be read.");
    LinkCheckOutcome out = outcome(LinkStatus::Good, folder ? u"OK (folder)" : u"OK", u"");
    // The outcome holds 32 bits: a file of 3 GB is reported as 2147483647 bytes. A folder gets no
    // size.
    if (!folder) out.bytes = info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
    if (!fragment.empty() && !folder && isHtmlFile(path.view())) {
        std::ifstream in(native, std::ios::binary);
        std::string body(std::min<std::size_t>(info.st_size, HttpLinkCheck::maxPageBytes), '\0');
        in.read(body.data(), static_cast<std::streamsize>(body.size()));
        // Cut to what was really read, so that a file that shrank since stat leaves no zero bytes
        // at the end.
        body.resize(static_cast<std::size_t>(in.gcount()));
        if (!hasFragment(anchorsOfPage(std::move(body)), fragment)) {
            out.status = LinkStatus::Warning;
            out.comment = u"The fragment \"#" + fragment + u"\" was not found in the file.";
        }
    }
    return out;
}
