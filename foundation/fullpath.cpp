// Full paths: a relative path is taken from the working folder, and "." and
// ".." segments and doubled separators are folded. Links are not followed.

#include "foundation/char16.h"
#include "foundation/pathjoin.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"

#include <unistd.h>

#include <cerrno>

#include <vector>

namespace {

constexpr std::size_t kMaxFullPath = 4095;   // characters; the path is left alone beyond

bool workingFolder(std::u16string& folder)
{
    std::vector<char> buffer(4096);
    // ERANGE means only that the buffer is too short, so it doubles and asks again; other errors
    // leave the caller's path unchanged.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return false;
        buffer.resize(buffer.size() * 2);
    }
    folder = fromUtf8(buffer.data());
    return true;
}

} // namespace

void PathProcessorW::makeFullPath(StrStoreW& path)
{
    const std::u16string_view text = path.view();
    if (text.empty() || TextMatch::startsWith(text, u"http:", true) || TextMatch::startsWith(text, u"https:", true))
        return;
    std::u16string source;
    if (text.front() != kPathSep && !workingFolder(source)) return;
    // For a rooted path this doubles the leading separator, which the loop drops as an empty part.
    source.push_back(kPathSep);
    source += text;

    // The parts are views into `source`, which must stay unchanged until `full` is built.
    std::vector<std::u16string_view> parts;
    const std::u16string_view all(source);
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t next = all.find(kPathSep, at);
        if (next == std::u16string_view::npos) next = all.size();
        const std::u16string_view part = all.substr(at, next - at);
        if (part == u"..") {
            // At the root there is nothing to remove, so "/../a" becomes "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        at = next + 1;
    }
    std::u16string full;
    for (std::u16string_view part : parts) {
        full.push_back(kPathSep);
        full += part;
    }
    // A closing separator is kept: "b/../c/" in "/home/u" gives "/home/u/c/". A path folded away
    // entirely becomes the root.
    if (full.empty() || text.back() == kPathSep) full.push_back(kPathSep);
    // `text` views the buffer of `path`, so it is last used here, before the string is replaced.
    if (full.size() > kMaxFullPath || full == text) return;
    path.setStringAndStringLength(full.c_str(), static_cast<int>(full.size()));
}
