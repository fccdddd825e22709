// The web request record: construction, copies, settings inherited from a
// page, the response fields and the shared agent and media-type lists.
#include "documents/fileinfoextraclass.h"

#include "app/enginebinding.h"
#include "documents/fileinfoclass.h"
#include "documents/updatecheckform.h"
#include "documents/webresponsetexts.h"
#include "foundation/exception.h"
#include "foundation/networkconfigclassw.h"
#include "foundation/stringarraystorew.h"
#include "foundation/textmatch.h"
#include "platform/http/curlhttpclient.h"
#include "platform/http/httpsslcontext.h"

#include <mutex>

namespace {

// Engine job texts of a response.
constexpr int32_t ResponseCharset = 8006;
constexpr int32_t ResponseContentType = 8008;
constexpr int32_t ResponseHeaderLine = 8009;

// Guards both shared lists. findShared holds it across lookup and insertion, so two threads that
// miss the same text cannot both add it.
std::mutex sharedTextsLock;

// Takes no lock itself, so the returned list may only be used while sharedTextsLock is held. The
// first call creates both lists, whichever one is asked for.
StringArrayStoreW& sharedList(bool agents)
{
    // Never destroyed: records of a batch run may outlive the program's end.
    static StringArrayStoreW* const agentList = new StringArrayStoreW;
    static StringArrayStoreW* const mediaTypeList = new StringArrayStoreW;
    return agents ? *agentList : *mediaTypeList;
}

// Looks the text up, appends it when it is absent and looks it up again, so the caller gets the
// list's own entry and not a pointer to its argument.
const StrStoreW* findShared(bool agents, std::u16string_view text)
{
    // A view need not end in a null character, but the list functions take a terminated string.
    const std::u16string value(text);
    std::lock_guard lock(sharedTextsLock);
    StringArrayStoreW& list = sharedList(agents);
    if (const StringArrayStoreObject* found = list.findString(value.c_str())) return found;
    int index = -1;
    list.addStringEx2(value.c_str(), StringArrayStoreW::WideText, &index,
                      StringArrayStoreW::Append | StringArrayStoreW::NoMaximum | StringArrayStoreW::AllowEmpty |
                          StringArrayStoreW::CaseSensitive);
    return list.findString(value.c_str());
}

} // namespace

bool (*fileinfoextraclass::sslAvailable)() = IsSslAvailable;

const StrStoreW* fileinfoextraclass::findAgent(std::u16string_view text)
{
    return findShared(true, text);
}

const StrStoreW* fileinfoextraclass::findMediaType(std::u16string_view text)
{
    return findShared(false, text);
}

const StrStoreW* fileinfoextraclass::defaultAgent()
{
    // The lambda runs once, on the first call. Later calls return the same pointer, which lets
    // saveToNode recognise the default agent by comparing addresses.
    static const StrStoreW* const entry = [] {
        StrStoreW text;
        return findAgent(NetworkConfigClassW::setDefaultAgent(text, 1).view());
    }();
    return entry;
}

fileinfoextraclass::fileinfoextraclass() : agent(defaultAgent()) {}

fileinfoextraclass::~fileinfoextraclass()
{
    if (progressWindow) progressWindow->forgetRequest(this);
}

// Members not named here keep the target's former values. The state bits are copied too, so a
// finished source gives a finished copy.
void fileinfoextraclass::assign(const fileinfoextraclass& other)
{
    client.reset();
    if (progressWindow) progressWindow->forgetRequest(this);
    progressWindow = nullptr;
    // The test stands after the release of the client and the window, so a self-assignment still
    // drops both but leaves the texts alone.
    if (&other == this) return;
    url = other.url;
    acceptLanguage = other.acceptLanguage;
    referrer = other.referrer;
    userName = other.userName;
    password = other.password;
    bodyFile = other.bodyFile;
    currentUrl = other.currentUrl;
    redirectLocation = other.redirectLocation;
    contentType = other.contentType;
    flags = other.flags;
    state = other.state;
    result = other.result;
    // Copying the pointers is enough, as both point at shared entries that no record owns.
    agent = other.agent;
    mediaType = other.mediaType;
    // The body is duplicated, so each record owns its own buffer; an absent body stays absent.
    receivedData = other.receivedData ? std::make_unique<std::string>(*other.receivedData) : nullptr;
}

// Each bit acts on its own: 0x5 takes agent and referrer and leaves the credentials as they are.
// The parameter hides the member of the same name, hence this->flags below.
void fileinfoextraclass::inheritSettings(const fileinfoextraclass* source, unsigned flags)
{
    if (flags & InheritAgent) {
        agent = source ? source->agent : defaultAgent();
        acceptLanguage = source ? source->acceptLanguage : StrStoreW();
        // The media type describes a response, so it is dropped and not inherited; guessFileType
        // then goes by the address.
        mediaType = nullptr;
    }
    if (flags & InheritCredentials) {
        userName = source ? source->userName : StrStoreW();
        password = source ? source->password : StrStoreW();
        if (source) this->flags |= SendCredentials;
        else this->flags &= ~SendCredentials;
    }
    if (flags & InheritReferrer) {
        if (!source) referrer.clear();
        else if ((source->flags & Redirected) && !source->redirectLocation.isEmpty()) referrer = source->redirectLocation;
        else referrer = source->url;
    }
}

int fileinfoextraclass::getCharsetCodePage(int fallback) const
{
    // A negative number means that the charset text gave no code page. Zero is passed on as a
    // result, not replaced by the fallback.
    const int codePage = StrStoreW::charsetToCodePage(charset.getText());
    return codePage < 0 ? fallback : codePage;
}

int fileinfoextraclass::guessFileType() const
{
    if (mediaType && TextMatch::startsWith(mediaType->view(), u"text/html", true)) return fileinfoclass::TypeHtml;
    // Bit 1 is not set, so an address without an extension gives TypeNoExtension and the user's
    // option for such files is not consulted.
    return findFileTypeByName(url.getText(), nullptr, 2);
}

// Resets what a response set, so that an old redirect or media type cannot influence the next one.
// The header lines, the received body and the result are left alone.
void fileinfoextraclass::clearResponse()
{
    flags &= ~Redirected;
    redirectLocation.clear();
    currentUrl.clear();
    contentType.clear();
    charset.clear();
    mediaType = nullptr;
}

void fileinfoextraclass::takeRedirectLocation(CurlHttpClient* client)
{
    if (!client) throw Exception(u"2012120759");
    flags |= Redirected;
    redirectLocation = StrStoreW(std::u16string_view(client->location()));
    // Body and header lines collected so far belong to the redirecting response; dropping them
    // keeps them from mixing with those of the next one.
    if (const auto sink = client->bodySink()) sink->clear();
    headerLines.clear();
}

// Does nothing when the engine function is not bound. Empty texts are not sent, and the header
// lines go over in order, one call each under the same id.
void fileinfoextraclass::applyToHandle(int handle)
{
    if (!zorpDll.ZorpSetStringW) return;
    if (!charset.isEmpty()) zorpDll.ZorpSetStringW(handle, ResponseCharset, charset.getText());
    if (!contentType.isEmpty()) zorpDll.ZorpSetStringW(handle, ResponseContentType, contentType.getText());
    for (unsigned i = 0; i < headerLines.getLineCount(); ++i)
        zorpDll.ZorpSetStringW(handle, ResponseHeaderLine, headerLines.getLine(i)->getText());
}

void fileinfoextraclass::HttpCliHeaderEnd(CurlHttpClient& client)
{
    // Must come first: the media type and the charset below are both derived from this copy.
    contentType = StrStoreW(std::u16string_view(client.contentType()));
    mediaType = findMediaType(mediaTypeOf(contentType.view()));
    charset.setCharsetFromText(contentType.getText());
}
