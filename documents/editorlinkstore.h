#pragma once
// The links of a validation result as link records: a document keeps one
// store of EditorLinkStore_Loc entries (in the order of the links in the
// document) with its EditorLinkStoreSupport, whose pools hold the texts that
// many links share. A batch run keeps its own list of EditorLinkStore_Main
// records. The engine's link checker keys its results by absolute URL.

#include "foundation/pointerarraymanagert.h"
#include "foundation/stringarraystorew.h"
#include "foundation/strstorew.h"

#include <cstdint>
#include <memory>
#include <optional>

class VariableStore;
class fileinfoextraclass;

class EditorLinkStoreSupport {
public:
    // The pool's entry equal to the text (exact), appended when missing.
    static const StrStoreW* pool(StringArrayStoreW& pool, const char16_t* text);

    StringArrayStoreW agentPool;
    StringArrayStoreW languagePool;
    StringArrayStoreW linkTypePool;
    StringArrayStoreW statusTextPool;
    StringArrayStoreW mediaTypePool;
    StringArrayStoreW contentTypePool;
};

class EditorLinkStore_Main {
public:
    // Flags.
    static constexpr uint32_t HandedOver = 0x1;
    static constexpr uint32_t SendsCredentials = 0x2;
    static constexpr uint32_t Css = 0x4;
    static constexpr uint32_t JavaScript = 0x8;
    static constexpr uint32_t BatchAllowed = 0x10;
    static constexpr uint32_t NoAbsoluteUrl = 0x20;
    static constexpr uint32_t Unresolvable = 0x40;
    static constexpr uint32_t Image = 0x80;
    // Status classes.
    static constexpr int NotChecked = 1;
    static constexpr int Good = 2;
    static constexpr int Bad = 3;
    static constexpr int Warning = 4;

    // From the link entry pool (documents/linkentrypool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* record, std::size_t size) noexcept;

    EditorLinkStore_Main();
    ~EditorLinkStore_Main();
    EditorLinkStore_Main(const EditorLinkStore_Main&) = delete;
    EditorLinkStore_Main& operator=(const EditorLinkStore_Main&) = delete;

    // The per-link "useragent" string of the batch user function, else the
    // page's agent, else null.
    static const char16_t* getUserAgent(const EditorLinkStore_Main* link);
    // comment; "; " and the document's comment when that is not empty.
    static void getCommentText(const EditorLinkStore_Main* link, StrStoreW& out);
    // Cuts the buffers of the owned texts to their lengths.
    static void shrink(EditorLinkStore_Main* link);
    void minimizeMemory() { shrink(this); }
    // A deep copy of the values, or none for null.
    static void setVariables(EditorLinkStore_Main* link, const VariableStore* values);
    static int compare(const EditorLinkStore_Main* a, const EditorLinkStore_Main* b);
    // A hash of the absolute URL, the link text and the local flag: records
    // that compare equal hash equal.
    static std::uint64_t hashKey(const EditorLinkStore_Main* link);

    // The absolute URL of a link that names no address (mailto:, tel:, data:,
    // about:, a script): such a link is never handed to the link checker.
    static constexpr const char16_t* NoAddress = u"(NA)";
    bool namesNoAddress() const { return absoluteUrl.view() == NoAddress; }
    // What a batch run's link patterns match and its reports show: the
    // absolute URL, or the link as written when it names no address.
    const StrStoreW& addressOrText() const { return namesNoAddress() && linkText ? *linkText : absoluteUrl; }

    // The percent-decoded absolute URL: absoluteUrl itself when decoding changes nothing.
    const StrStoreW& getDisplayUrl() const { return displayUrl ? *displayUrl : absoluteUrl; }

    int32_t bytes = 0;
    uint32_t flags = 0;
    int8_t status = NotChecked;
    uint8_t isLocal = 0;
    StrStoreW absoluteUrl;
    std::unique_ptr<StrStoreW> userName;
    std::unique_ptr<StrStoreW> password;
    std::unique_ptr<StrStoreW> linkText;
    std::unique_ptr<StrStoreW> comment;
    std::unique_ptr<StrStoreW> documentComment;
    // Held only when decoding changed the text, so it never points into another field.
    std::unique_ptr<StrStoreW> displayUrl;
    const StrStoreW* expectedMediaType = nullptr;   // pooled
    const StrStoreW* defaultAgent = nullptr;        // pooled
    const StrStoreW* acceptLanguage = nullptr;      // pooled
    const StrStoreW* statusText = nullptr;          // pooled
    const StrStoreW* linkType = nullptr;            // pooled
    const StrStoreW* contentType = nullptr;         // pooled
    EditorLinkStoreSupport* support = nullptr;      // not owned
    std::unique_ptr<VariableStore> variables;
};

class EditorLinkStore_Loc {
public:
    // From the link entry pool (documents/linkentrypool.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* entry, std::size_t size) noexcept;

    EditorLinkStore_Loc() = default;
    ~EditorLinkStore_Loc()
    {
        if (owns) delete main;
    }
    EditorLinkStore_Loc(const EditorLinkStore_Loc&) = delete;
    EditorLinkStore_Loc& operator=(const EditorLinkStore_Loc&) = delete;
    void minimizeMemory()
    {
        if (main) EditorLinkStore_Main::shrink(main);
    }

    EditorLinkStore_Main* main = nullptr;
    int32_t line = 0;
    int32_t character = 0;
    uint8_t owns = 1;
};

// Header: [0] links read, [1] good, [2] bad, [3] not checked, [4] counts current, [5] warning.
using DocumentLinkStore = PointerArrayManagerExT<EditorLinkStore_Loc>;
using BatchLinkStore = PointerArrayManagerExT<EditorLinkStore_Main>;

namespace LinkHeader {
inline constexpr int Read = 0;
inline constexpr int GoodLinks = 1;
inline constexpr int BadLinks = 2;
inline constexpr int NotCheckedLinks = 3;
inline constexpr int Counted = 4;
inline constexpr int WarningLinks = 5;
inline constexpr int Size = 6;
} // namespace LinkHeader

// What the link reader takes from the page's web request.
struct LinkPageRequest {
    StrStoreW url;
    bool sendCredentials = false;
    StrStoreW userName;
    StrStoreW password;
    StrStoreW agent;
    StrStoreW acceptLanguage;
};

// What the links read from a result take over from the page's web request;
// none without a request.
std::optional<LinkPageRequest> linkPageRequestOf(const fileinfoextraclass* request);

namespace EditorLinkStore {
// An empty store with six header values 0; the support is made when missing.
void reset(std::unique_ptr<DocumentLinkStore>& store, std::unique_ptr<EditorLinkStoreSupport>& support);
void reset(std::unique_ptr<BatchLinkStore>& store, std::unique_ptr<EditorLinkStoreSupport>& support);
// The state of a new link that is not local: bad with "Can't compute abs
// path" when it has no absolute URL and the base is an http(s) address,
// else not checked. The link's support holds the status text.
void setInitialStatus(EditorLinkStore_Main& link, const char16_t* baseName);
// Fills the document store from the result's link arrays: 0 read, 1 reset by
// a negative handle, 2 already read. Exactly one store is given.
int setString(int32_t result, std::unique_ptr<DocumentLinkStore>* documentStore,
              std::unique_ptr<BatchLinkStore>* batchStore, std::unique_ptr<EditorLinkStoreSupport>& support,
              const LinkPageRequest* request, int* linkCount, const char16_t* baseName);
} // namespace EditorLinkStore

// Without flag 4 -1; 0 for a negative handle; else the element count of the
// result's "links" array, 0 when it has none.
int getLinkCount(int32_t resultHandle, int flags);
