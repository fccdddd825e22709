// Link records, their pools and the reader of a result's link arrays.
#include "documents/editorlinkstore.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "documents/linkentrypool.h"
#include "foundation/exception.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"
#include "foundation/variablestore.h"

#include <cstring>

namespace {

// Engine ids.
constexpr int32_t LinkBase = 9004;
constexpr int32_t ArrayIndex = 23000;
constexpr int32_t ArrayCount = 15008;
constexpr int32_t ArrayText = 20000;
constexpr int32_t ArrayInteger = 45000;
constexpr int32_t AbsoluteUrlOf = 42001;

// Link flags of the engine.
constexpr int32_t LinkIsLocal = 0x1;
constexpr int32_t LinkKeepReferences = 0x20;
constexpr int32_t LinkScript = 0x40;
constexpr int32_t LinkStyleSheet = 0x80;
constexpr int32_t LinkNoAbsoluteUrl = 0x100;
constexpr int32_t LinkImage = 0x200;

// Interface option (Flags2V45): credentials go to the whole site, not only the page's folder.
constexpr uint32_t CredentialsForSiteRoot = 0x1;

const char16_t NotChecked[] = u"[not checked]";

// Null and empty text both give a null pointer, so a record owns a text only when it has at least
// one character.
std::unique_ptr<StrStoreW> ownedCopy(const char16_t* text)
{
    return text && *text ? std::make_unique<StrStoreW>(text) : nullptr;
}

// Turns a missing text back into an empty one, so compareTexts and hashKey can read the result
// without a null test. This overload takes the texts a record owns, the next one the pooled texts
// it only points to.
const char16_t* textOf(const std::unique_ptr<StrStoreW>& text)
{
    return text ? text->getText() : u"";
}

const char16_t* textOf(const StrStoreW* text)
{
    return text ? text->getText() : u"";
}

// Ordinal order of the 16-bit units up to the terminating NUL, a shorter text
// first; one pass, no lengths measured beforehand.
int compareTexts(const char16_t* a, const char16_t* b)
{
    // The test of *a alone ends the loop for both texts: while the units are equal and *a is not
    // NUL, *b is not NUL either. "ab" against "abc" stops at NUL against 'c' and gives -1.
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

void shrinkText(const std::unique_ptr<StrStoreW>& text)
{
    if (text) text->minimizeMemory();
}

// Replaces the whole store, which destroys the old entries, but keeps an existing support, whose
// pools may still hold texts that other records point to.
template <typename Store>
void resetStore(std::unique_ptr<Store>& store, std::unique_ptr<EditorLinkStoreSupport>& support)
{
    store = std::make_unique<Store>();
    store->header = std::make_unique<IntStoreW>(LinkHeader::Size, 0);
    if (!support) support = std::make_unique<EditorLinkStoreSupport>();
}

// Leaves an empty store that counts as read. A later setString with a valid handle then returns 2
// for it until reset puts in a fresh header.
template <typename Store>
void markRead(Store& store)
{
    store.clearArray();
    store.header = std::make_unique<IntStoreW>(LinkHeader::Size, 0);
    (*store.header)[LinkHeader::Read] = 1;
    (*store.header)[LinkHeader::Counted] = 0;
}

template <typename Store>
int headerValue(const Store& store, int index)
{
    // A missing or too short header reads as 0, so a store whose header was dropped counts as not
    // yet read.
    return store.header && store.header->getCount() > static_cast<unsigned>(index) ? (*store.header)[index] : 0;
}

// The site root ("/") or the page's folder ("./") of the page's address.
StrStoreW credentialPrefix(const LinkPageRequest& request)
{
    StrStoreW prefix;
    const bool root = prg && prg->interfaceSettings && (prg->interfaceSettings->flags2V45 & CredentialsForSiteRoot);
    PathProcessorW::resolveRelativeUrl(prefix, request.url.getText(), root ? u"/" : u"./",
                                       PathProcessorW::UrlMode | PathProcessorW::BaseIsDocument);
    return prefix;
}

// The named arrays of a result's links.
struct LinkArrays {
    // Looks up each array's index once per result, so reading a link needs only integer indexes. A
    // negative index marks an array the result does not have; text() then gives null and integer()
    // gives 0.
    explicit LinkArrays(int32_t result) : result(result)
    {
        links = find(u"links");
        types = find(u"linkstypes");
        characters = find(u"links_char");
        lines = find(u"links_line");
        comments = find(u"linkscomments");
        flags = find(u"links_flags");
        // The fallback array is read through the same flag bits: a value of 1 there means
        // LinkIsLocal with no other flag set.
        if (flags < 0) flags = find(u"links_islocal");
        localStatus = find(u"links_statusint_loc");
        localStatusText = find(u"links_statusstring_loc");
        mediaTypes = find(u"links_expmediatype");
    }
    int32_t find(const char16_t* name) const { return zorpDll.ZorpGetInteger4EZW(result, ArrayIndex, name); }
    const char16_t* text(int32_t array, int i) const
    {
        return array < 0 ? nullptr : zorpDll.ZorpGetString4W(result, ArrayText, array, i);
    }
    int32_t integer(int32_t array, int i) const
    {
        return array < 0 ? 0 : zorpDll.ZorpGetInteger7EZ(result, ArrayInteger, array, i);
    }

    int32_t result;
    int32_t links, types, characters, lines, comments, flags, localStatus, localStatusText, mediaTypes;
};

// Builds one record and its location entry; the caller takes over the returned entry. The written
// text must not be null, and a prefix may be given only together with a request, because the
// credentials are copied from the request without another test.
EditorLinkStore_Loc* readLink(const LinkArrays& arrays, int i, const char16_t* written,
                              EditorLinkStoreSupport& support, const LinkPageRequest* request,
                              const StrStoreW* prefix, const char16_t* baseName)
{
    // A negative value must not reach the bit tests below: -1 has all bits set and would switch on
    // each link flag at once.
    const int32_t linkFlags = std::max(arrays.integer(arrays.flags, i), 0);

    StrStoreW text(written);
    StrStoreW target;
    // When a target is found it replaces the written text for good, so it is also what linkText,
    // compare and hashKey see later.
    if (StrStoreW::getScriptLinkTarget(written, target, 1)) text = std::move(target);
    // Only this copy is decoded and trimmed for the engine. The text itself keeps its character
    // references and spaces and becomes linkText.
    StrStoreW decoded(text);
    if (!(linkFlags & LinkKeepReferences)) decoded.decodeCharacterReferences(nullptr, nullptr, 0);
    decoded.trimWhitespace(0);
    StrStoreW absolute;
    if (!(linkFlags & LinkNoAbsoluteUrl)) absolute.setString(zorpDll.ZorpGetString8W(arrays.result, AbsoluteUrlOf,
                                                                                       decoded.getText()));

    // Must be read before the next lines move the address into the record, since a moved-from text
    // no longer tells whether the engine gave one.
    const bool resolved = !absolute.isEmpty();
    auto link = std::make_unique<EditorLinkStore_Main>();
    link->absoluteUrl = std::move(absolute);
    // Has to be set before setInitialStatus runs, which reaches the status text pool through this
    // pointer. The support is not owned and must outlive the record.
    link->support = &support;
    // At most one kind is recorded, script before style sheet before image: flags 0x40 and 0x200
    // together give JavaScript only.
    if (linkFlags & LinkScript) link->flags |= EditorLinkStore_Main::JavaScript;
    else if (linkFlags & LinkStyleSheet) link->flags |= EditorLinkStore_Main::Css;
    else if (linkFlags & LinkImage) link->flags |= EditorLinkStore_Main::Image;
    auto entry = std::make_unique<EditorLinkStore_Loc>();
    // Without a line array both positions stay 0, even if there is a character array. Negative
    // values are raised to 0.
    if (arrays.lines >= 0) {
        entry->line = std::max(arrays.integer(arrays.lines, i), 0);
        entry->character = std::max(arrays.integer(arrays.characters, i), 0);
    }

    // The text is moved away here, so the code below has to use link->linkText, as the error text
    // for an unresolved address does.
    link->linkText = std::make_unique<StrStoreW>(std::move(text));
    if (request) {
        if (!request->agent.isEmpty())
            link->defaultAgent = EditorLinkStoreSupport::pool(support.agentPool, request->agent.getText());
        if (!request->acceptLanguage.isEmpty())
            link->acceptLanguage =
                EditorLinkStoreSupport::pool(support.languagePool, request->acceptLanguage.getText());
    }
    const char16_t* type = arrays.text(arrays.types, i);
    // A missing or empty type gets a placeholder, so linkType is never null in a record made here.
    link->linkType = EditorLinkStoreSupport::pool(support.linkTypePool, type && *type ? type : u"[not available]");
    link->documentComment = ownedCopy(arrays.text(arrays.comments, i));

    // A link that names no address gets neither the NoAbsoluteUrl flag nor credentials nor a
    // display text. Since the flag is missing, setInitialStatus leaves it not checked instead of
    // calling it bad.
    if (linkFlags & LinkNoAbsoluteUrl) {
        link->absoluteUrl.setString(EditorLinkStore_Main::NoAddress);
    } else if (!resolved) {
        // A link written as x.htm that cannot be resolved shows "[error computing path] (x.htm)".
        // The field then holds a message and not an address; the NoAbsoluteUrl flag tells the two
        // apart.
        link->absoluteUrl.setString(u"[error computing path] (");
        link->absoluteUrl.append(*link->linkText);
        link->absoluteUrl.append(u")");
        link->flags |= EditorLinkStore_Main::NoAbsoluteUrl | EditorLinkStore_Main::HandedOver;
    } else {
        // User name and password are attached only to addresses that start with the prefix, so
        // links to other sites or folders carry none.
        if (prefix && !prefix->isEmpty() &&
            TextMatch::startsWith(link->absoluteUrl.view(), prefix->view(), true)) {
            link->flags |= EditorLinkStore_Main::SendsCredentials;
            link->userName = std::make_unique<StrStoreW>(request->userName);
            link->password = std::make_unique<StrStoreW>(request->password);
        }
        // Decoding changes only escapes and "+": an address without them needs no decoded copy.
        const std::u16string_view url = link->absoluteUrl.view();
        // The view reads the record's own address, which stays unchanged in this block. For
        // "a%20b" the decoded "a b" differs and is kept; when decoding gives the same text,
        // displayUrl stays null and getDisplayUrl returns absoluteUrl.
        if (url.find_first_of(u"%+") != std::u16string_view::npos) {
            StrStoreW display(link->absoluteUrl);
            display.urlDecode(0);
            if (display.view() != url) link->displayUrl = std::make_unique<StrStoreW>(std::move(display));
        }
    }

    if (const char16_t* media = arrays.text(arrays.mediaTypes, i); media && *media) {
        StrStoreW cut(media);
        const int semicolon = TextMatch::find(cut.view(), u";", 0, false);
        // Drops the parameters, so "text/css; charset=utf-8" is pooled as "text/css" and shares
        // one entry with links that name no charset. The trim afterwards removes a space left
        // before the semicolon.
        if (semicolon >= 0) cut.setStringAndStringLength(cut.getText(), semicolon);
        cut.trimWhitespace(0);
        link->expectedMediaType = EditorLinkStoreSupport::pool(support.mediaTypePool, cut.getText());
    }

    if (!(linkFlags & LinkIsLocal)) {
        // Comes after the flags are complete, because the initial status depends on NoAbsoluteUrl.
        EditorLinkStore::setInitialStatus(*link, baseName);
    } else {
        link->isLocal = 1;
        // For local links the engine has already supplied the status and it is taken over as it
        // is; a result without that array makes the link bad.
        link->status = static_cast<int8_t>(arrays.localStatus < 0 ? EditorLinkStore_Main::Bad
                                                                   : arrays.integer(arrays.localStatus, i));
        const char16_t* status = arrays.text(arrays.localStatusText, i);
        link->statusText = EditorLinkStoreSupport::pool(support.statusTextPool, status ? status : NotChecked);
    }
    // Ownership passes to the entry, whose owns field is 1 by default, so deleting the entry
    // deletes the record too. Until this line both unique_ptrs free their objects if something
    // throws.
    entry->main = link.release();
    return entry.release();
}

} // namespace

// Within one pool equal texts give the same pointer, which compare uses to skip text comparisons.
// Records keep these pointers, so an entry must not be removed while a record still refers to it.
const StrStoreW* EditorLinkStoreSupport::pool(StringArrayStoreW& pool, const char16_t* text)
{
    if (StringArrayStoreObject* found = pool.findString(text)) return found;
    auto* entry = new StringArrayStoreObject(text);
    pool.addPointer(entry);
    return entry;
}

// Entries and records draw from the same pool, which is given the size both on taking and on
// returning a block. Neither class has a virtual destructor, so an object must be deleted through
// its own type.
void* EditorLinkStore_Loc::operator new(std::size_t size)
{
    return LinkEntryPool::take(size);
}

void EditorLinkStore_Loc::operator delete(void* entry, std::size_t size) noexcept
{
    LinkEntryPool::give(entry, size);
}

void* EditorLinkStore_Main::operator new(std::size_t size)
{
    return LinkEntryPool::take(size);
}

void EditorLinkStore_Main::operator delete(void* record, std::size_t size) noexcept
{
    LinkEntryPool::give(record, size);
}

// Constructor and destructor are defined here because the header only declares VariableStore, and
// destroying the unique_ptr to it needs the complete type.
EditorLinkStore_Main::EditorLinkStore_Main() = default;
EditorLinkStore_Main::~EditorLinkStore_Main() = default;

const char16_t* EditorLinkStore_Main::getUserAgent(const EditorLinkStore_Main* link)
{
    if (!link) return nullptr;
    // Variables that are not an array, an array without the key and an element that is not a
    // string all fall back to defaultAgent. A text found here belongs to the variables and ends
    // when setVariables replaces them.
    if (link->variables && link->variables->type == VariableStore::TypeArray) {
        VariableStore key;
        key.setEmptyString()->setString(u"useragent");
        if (VariableStore* agent = link->variables->findArrayElement(key);
            agent && agent->type == VariableStore::TypeString)
            return agent->getString()->getText();
    }
    return link->defaultAgent ? link->defaultAgent->getText() : nullptr;
}

void EditorLinkStore_Main::getCommentText(const EditorLinkStore_Main* link, StrStoreW& out)
{
    // The output is overwritten in each case, to empty for a null link. Comment "a" with document
    // comment "b" gives "a; b"; the document comment alone gives "b" without a separator.
    out.setString(link && link->comment ? link->comment->getText() : u"");
    if (link && link->documentComment && !link->documentComment->isEmpty()) {
        if (!out.isEmpty()) out.append(u"; ");
        out.append(*link->documentComment);
    }
}

void EditorLinkStore_Main::shrink(EditorLinkStore_Main* link)
{
    if (!link) return;
    link->absoluteUrl.minimizeMemory();
    // Only texts the record owns are cut. The pooled ones are shared with other records and are
    // left alone.
    for (const auto* text : {&link->userName, &link->password, &link->linkText, &link->comment, &link->documentComment,
                             &link->displayUrl})
        shrinkText(*text);
    if (link->variables && link->variables->type == VariableStore::TypeString) link->variables->getString()->minimizeMemory();
}

void EditorLinkStore_Main::setVariables(EditorLinkStore_Main* link, const VariableStore* values)
{
    if (!link) return;
    // The copy is made before the old values are deleted, so passing the link's own current
    // variables works.
    link->variables.reset(values ? VariableStore::clone(values) : nullptr);
}

// Total order over what makes two records the same link: each later field is read only when all
// earlier ones are equal. Neither pointer may be null. Whatever hashKey reads must also be
// compared here, or equal records could get different hashes.
int EditorLinkStore_Main::compare(const EditorLinkStore_Main* a, const EditorLinkStore_Main* b)
{
    int order = compareTexts(a->absoluteUrl.getText(), b->absoluteUrl.getText());
    if (!order) order = compareTexts(textOf(a->linkText), textOf(b->linkText));
    // The same pointer means the same text. Different pointers prove nothing when the records come
    // from different supports, so the texts are then compared.
    if (!order && a->linkType != b->linkType) order = compareTexts(textOf(a->linkType), textOf(b->linkType));
    // Without decoded texts both display texts are the absolute URLs, equal here.
    if (!order && (a->displayUrl || b->displayUrl))
        order = compareTexts(a->getDisplayUrl().getText(), b->getDisplayUrl().getText());
    if (!order && a->defaultAgent != b->defaultAgent)
        order = compareTexts(textOf(a->defaultAgent), textOf(b->defaultAgent));
    if (!order && a->acceptLanguage != b->acceptLanguage)
        order = compareTexts(textOf(a->acceptLanguage), textOf(b->acceptLanguage));
    // Credentials count as soon as one of the two records sends them; a record without them
    // compares with empty texts.
    if (!order && ((a->flags | b->flags) & SendsCredentials)) {
        order = compareTexts(textOf(a->userName), textOf(b->userName));
        if (!order) order = compareTexts(textOf(a->password), textOf(b->password));
    }
    // Both values are promoted to int before the subtraction, so 0 minus 1 gives -1 and does not
    // wrap.
    return order ? order : a->isLocal - b->isLocal;
}

std::uint64_t EditorLinkStore_Main::hashKey(const EditorLinkStore_Main* link)
{
    // FNV-1a over the 16-bit units up to each text's NUL, as compare reads them.
    constexpr std::uint64_t Prime = 0x100000001b3;
    std::uint64_t hash = 0xcbf29ce484222325;
    // The end mark after each text keeps the border between them: "ab" with "c" and "a" with "bc"
    // would otherwise feed the same units. Records that differ only in agent, type or credentials
    // hash alike and are told apart by compare.
    for (const char16_t* text : {link->absoluteUrl.getText(), textOf(link->linkText)}) {
        for (; *text; ++text) hash = (hash ^ *text) * Prime;
        hash = (hash ^ 0x10000) * Prime;   // no unit has this value: it ends the text
    }
    hash = (hash ^ link->isLocal) * Prime;
    return hash ^ (hash >> 32);   // the high bits folded into the low ones
}

void EditorLinkStore::setInitialStatus(EditorLinkStore_Main& link, const char16_t* baseName)
{
    const std::u16string_view base(baseName ? baseName : u"");
    if ((link.flags & EditorLinkStore_Main::NoAbsoluteUrl) &&
        (TextMatch::startsWith(base, u"http:", true) || TextMatch::startsWith(base, u"https:", true))) {
        link.status = EditorLinkStore_Main::Bad;
        link.statusText = EditorLinkStoreSupport::pool(link.support->statusTextPool, u"Can't compute abs path");
        link.comment = std::make_unique<StrStoreW>(
            u"Check the relative path and make sure that an absolute path can be properly computed from it.");
        link.flags |= EditorLinkStore_Main::Unresolvable;
    } else {
        link.status = EditorLinkStore_Main::NotChecked;
        link.statusText = EditorLinkStoreSupport::pool(link.support->statusTextPool, NotChecked);
    }
}

void EditorLinkStore::reset(std::unique_ptr<DocumentLinkStore>& store, std::unique_ptr<EditorLinkStoreSupport>& support)
{
    resetStore(store, support);
}

void EditorLinkStore::reset(std::unique_ptr<BatchLinkStore>& store, std::unique_ptr<EditorLinkStoreSupport>& support)
{
    resetStore(store, support);
}

int EditorLinkStore::setString(int32_t result, std::unique_ptr<DocumentLinkStore>* documentStore,
                               std::unique_ptr<BatchLinkStore>* batchStore,
                               std::unique_ptr<EditorLinkStoreSupport>& support, const LinkPageRequest* request,
                               int* linkCount, const char16_t* baseName)
{
    if (documentStore && batchStore) throw Exception(u"2012112900: only one array allowed");
    // Existing stores are emptied and marked as read, missing ones are not created, and linkCount
    // is left untouched.
    if (result < 0) {
        if (documentStore && *documentStore) markRead(**documentStore);
        if (batchStore && *batchStore) markRead(**batchStore);
        return 1;
    }
    // A batch store is only prepared and marked here; no links are read into it and linkCount is
    // not set.
    if (batchStore) {
        if (!*batchStore) reset(*batchStore, support);
        if (headerValue(**batchStore, LinkHeader::Read) == 1) return 2;
        markRead(**batchStore);
        return 0;
    }
    if (!documentStore) return 0;
    std::unique_ptr<DocumentLinkStore>& store = *documentStore;
    if (!store) reset(store, support);
    // Needed besides the reset above, which does not run when the store exists but its support is
    // missing.
    if (!support) support = std::make_unique<EditorLinkStoreSupport>();
    if (headerValue(*store, LinkHeader::Read) == 1) return 2;
    store->clearArray();
    // Without a header the store counts as unread while it is being filled. If reading a link
    // throws, the next call starts again instead of returning 2.
    store->header.reset();

    // The engine gets the base name before the loop, ahead of readLink's requests for absolute
    // addresses.
    zorpDll.ZorpSetStringW(result, LinkBase, baseName ? baseName : u"");
    const LinkArrays arrays(result);
    const int n = arrays.links < 0 ? 0 : std::max(zorpDll.ZorpGetInteger2EZ(result, ArrayCount, arrays.links), 0);
    // This is the size of the engine's array. Elements without text are skipped below, so the
    // store can hold fewer entries.
    if (linkCount) *linkCount = n;

    std::optional<StrStoreW> prefix;
    // Worked out once for the page and reused for each link. No prefix means that no link gets
    // credentials.
    if (request && request->sendCredentials && !request->url.isEmpty()) prefix = credentialPrefix(*request);

    for (int i = 0; i < n; ++i) {
        const char16_t* written = arrays.text(arrays.links, i);
        if (!written) continue;
        store->addPointer(readLink(arrays, i, written, *support, request, prefix ? &*prefix : nullptr, baseName));
    }
    // Written only after all links are in. Counted stays 0, which marks the good, bad and other
    // counts as not current.
    store->header = std::make_unique<IntStoreW>(LinkHeader::Size, 0);
    (*store->header)[LinkHeader::Read] = 1;
    return 0;
}
