// The web side of a document record: the request it came from, the names of
// a document without a file, its media type and fetching it again.
#include "documents/fileinfoclass.h"

#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/char16.h"
#include "foundation/exception.h"
#include "foundation/pathjoin.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"

#include <filesystem>
#include <system_error>

namespace {

// A display name of at most this many characters is taken from the address's last segment.
constexpr std::size_t WebNameLength = 25;

} // namespace

bool fileinfoclass::hasWebAddress() const
{
    return request && !request->url.isEmpty();
}

bool fileinfoclass::isUnsavedWebDocument() const
{
    return !hasFile && hasWebAddress();
}

// The target of a redirect comes before the requested address, and both come before the path. A
// document that has a request address gives that address even when it also has a file.
const char16_t* fileinfoclass::getLocation() const
{
    if (request && !request->redirectLocation.isEmpty()) return request->redirectLocation.getText();
    if (hasWebAddress()) return request->url.getText();
    return path.getText();
}

// Needs a request, which is used without a test. An address ending in "/docs/guide.html?x=1#top"
// gives "guide.html".
void fileinfoclass::getWebDisplayName(StrStoreW& out) const
{
    StrStoreW address;
    PathProcessorW::removeFragment(address, request->url.getText());
    // The input is a copy, because address is also the output.
    PathProcessorW::removeQuery(address, StrStoreW(address).getText());
    const std::u16string_view view = address.view();
    const std::size_t slash = view.rfind(u'/');
    const std::u16string_view segment = slash == std::u16string_view::npos ? view : view.substr(slash + 1);
    if (!segment.empty() && segment.size() <= WebNameLength) {
        out = StrStoreW(segment);
        return;
    }
    // Reached when the last segment is empty (the address ends in a slash) or too long. Here query
    // and fragment count again: an address of 40 characters gives "..." and its last 25.
    const std::u16string_view whole = request->url.view();
    if (whole.size() <= WebNameLength) {
        out = request->url;
        return;
    }
    out.setString(u"...");
    out.append(std::u16string(whole.substr(whole.size() - WebNameLength)).c_str());
}

// 0 means that the media type has no say: there is a file, no request or no type. HTML is matched
// by its beginning, so "text/html; charset=utf-8" fits, while CSS has to match exactly.
int fileinfoclass::webFileType() const
{
    if (!request || hasFile || !request->mediaType || request->mediaType->isEmpty()) return 0;
    const std::u16string_view type = request->mediaType->view();
    if (TextMatch::startsWith(type, u"text/html", true) || type == u"application/xhtml+xml") return TypeHtml;
    if (type == u"text/css") return TypeCss;
    return subtype ? subtype : TypeNotRecognised;
}

// Takes the record over and leaves the caller's pointer null; a null record just removes the
// present one. Flag 1 copies the address to sourceAddress, flag 2 keeps the code page.
void fileinfoclass::setExtraInfo(std::unique_ptr<fileinfoextraclass>& taken, int flags)
{
    request = std::move(taken);
    if (!request) return;
    if (flags & 1) sourceAddress = request->url;
    if (!(flags & 2)) codePageToUse = request->getCharsetCodePage(codePageToUse);
}

// Returns 2 when the new content is loaded, else -2 with the old code page restored. Needs a
// request.
int fileinfoclass::reloadFromWeb()
{
    const StrStoreW target =
        joinPath(prg && prg->runState ? prg->runState->tempFolder.view() : u"/tmp", u"ZorpReloadFromWeb.txt");
    request->bodyFile = target;
    // Waiting makes fetch() return only after the transfer has ended, so the body file is closed
    // before it is loaded. The plain assignment also drops the flags of an earlier fetch.
    request->state = fileinfoextraclass::Waiting;
    int answer = -2;
    const int oldCodePage = codePageToUse;
    try {
        const int fetched = request->fetch();
        // A refused binary type leaves the result at 0, so the state flags have to be tested as
        // well.
        const bool failed = fetched < 0 || request->result < 0 ||
                            (request->state & (fileinfoextraclass::Aborted | fileinfoextraclass::BinaryRefused));
        if (!failed) {
            codePageToUse = request->getCharsetCodePage(codePageToUse);
            adoptSaveCodePage();
            if (loadFile(target.getText()) == 0) answer = 2;
        }
    } catch (const Exception&) {
        answer = -2;
    }
    if (answer != 2) codePageToUse = oldCodePage;
    std::error_code ignored;
    // The temporary file goes on success and failure alike; a failed removal is ignored.
    std::filesystem::remove(toUtf8(target.view()), ignored);
    return answer;
}
