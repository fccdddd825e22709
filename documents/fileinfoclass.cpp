// The document record: construction and destruction, results, state queries,
// line bookmarks and the browser source.
#include "documents/fileinfoclass.h"

#include "app/editviewsetup.h"
#include "app/encodinglist.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/fileinfoextraclass.h"
#include "documents/editorlinkstore.h"
#include "documents/msginfoclass.h"
#include "documents/resultlistview.h"
#include "documents/resulttreeview.h"
#include "documents/resultviews.h"
#include "documents/resultviewset.h"
#include "foundation/char16.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"
#include "platform/editdoc/editdocument.h"

#include <cstdio>
#include <string>

namespace {

// Interface option bits.
constexpr uint32_t SortMessagesByType = 0x20;   // Flags2V45
constexpr uint32_t BeginnerMode = 0x800;        // Flags3

// Engine ids.
constexpr int32_t JobOptionFlags = 2000;
constexpr uint32_t JobTextIsUnicode = 0x800000;

// Null while there is no program object or it has no settings; callers then act as if the option
// were off.
const interfaceclass* interfaceSettings()
{
    return prg ? prg->interfaceSettings.get() : nullptr;
}

} // namespace

fileinfoclass::fileinfoclass(DocumentList* list) : documentList(list)
{
    static unsigned records = 0;
    // Numbers start at 1 and are not handed back when a record is deleted. The counter has no lock
    // and relies on records being made on one thread.
    serial = ++records;
    if (const interfaceclass* settings = interfaceSettings())
        messageSortState = (settings->flags2V45 & SortMessagesByType) ? 7 : 0;
    editDocument = createEditDocument();
    SetupEditDocument(editDocument.get(), 0);
    editDocument->setUserData(this);
    messages = std::make_unique<MessageStore>();
    categories = std::make_unique<CategoryList>();
    messageMarkers = editDocument->createMarkerSet();
}

// Lists and views let go of the record while its members still exist, since clearResults works on
// the messages, links and edit document. Flag 1 alone frees the engine handle without refilling
// views for a record that is going away.
fileinfoclass::~fileinfoclass()
{
    removeTabs();
    updateOpenedList(0x2);
    previousVersion.reset();
    nextVersion.reset();
    clearResults(1);
    messages.reset();   // the records take their markers out of the edit document
    releaseEditDocument(editDocument);
    deletePreviewCopy();
}

// Takes the handle over. Without KeepExistingHandle, a record holding 5 that is given 7 frees 5
// through clearResults and stores 7. Negative handles leave the old results in place.
void fileinfoclass::setHandle(int handle, int flags)
{
    if (handle < 0) return;
    if ((flags & KeepExistingHandle) && resultHandle >= 0) {
        FreeHandle(handle, 0);
        return;
    }
    // Storing the handle already held must stop here, because clearResults would free it.
    if (handle == resultHandle) return;
    clearResults(1);
    resultHandle = handle;
    // clearResults has just set the stop mark and zeroed the link count, so both are set after it.
    linkCheckStopped = false;
    linkCount = getInteger(4);
    updateFileType();
    this->flags |= NewResults;
}

// With flags 1 and 2 together the state is cleared first, so updateResults already finds
// resultHandle at -1. The message and link stores are not emptied, only their read marks are
// reset.
int fileinfoclass::clearResults(int flags)
{
    if (flags & 1) {
        detachResultViews();
        linkCheckStopped = true;
        linkCount = 0;
        if (links && links->header && links->header->getCount() > 0) (*links->header)[LinkHeader::Read] = 0;
        if (messages) messages->ownerWord1 = 0;
        clearLineMarks(1);
        // With flag 8 the record still forgets the handle below, so the caller must have kept the
        // number to free it later.
        if (!(flags & 8)) FreeHandle(resultHandle, 0);
        resultHandle = -1;
        stateBits &= ~OutputDocumentLoaded;
        if (outputDocument) releaseOutputDocument();
        updateTab(0);
    }
    if (flags & 2) {
        const ResultListView* list = resultListOf(messageList, &ResultViewSet::messageList);
        // Flag 0x10 skips the refill only while the message list shows another record; a list
        // without a tag, or no list at all, still gets it.
        if (!((flags & 0x10) && list && list->tag && list->tag != this)) updateResults(0);
    }
    return 0;
}

// A view's tag names the record it shows, so views showing other records stay untouched. A view
// reached both through the record's own pointers and through the set is emptied once, as its tag
// is null the second time.
void fileinfoclass::detachResultViews()
{
    const ResultViewSet* set = resultViewSet();
    bool messagesEmptied = false;
    auto detach = [&](auto* view, bool showsMessages) {
        if (!view || view->tag != this) return;
        view->tag = nullptr;
        view->empty();
        messagesEmptied = messagesEmptied || showsMessages;
    };
    detach(messageList, true);
    detach(lineList, true);
    detach(linksList, false);
    detach(tagCountList, false);
    if (set) {
        detach(set->messageList, true);
        detach(set->lineList, true);
        detach(set->linksList, false);
        detach(set->tagCountList, false);
        for (ResultTreeView* tree : {set->groupedTree, set->accessibilityTree, set->stylesTree}) detach(tree, true);
    }
    // Links and tag counts pass false above, so emptying only those leaves the message text
    // standing.
    if (messagesEmptied) clearMessageView(nullptr, 0);
}

void fileinfoclass::releaseOutputDocument()
{
    // Structure views that show the output go back to the empty structure document.
    const ResultViewSet* set = resultViewSet();
    if (set && set->emptyStructureDocument) {
        for (QsciScintilla* view : {set->structureView, set->structureView2})
            if (view && outputDocument->isAttached(view)) set->emptyStructureDocument->attachView(view);
    }
    releaseEditDocument(outputDocument);
}

void fileinfoclass::applyToHandle(int jobHandle)
{
    if (jobHandle < 0) return;
    // This is the code page to write with, -1 while none is set. The Unicode flag below follows
    // the edit document's own code page instead, so the two can differ.
    SetJobCodePage(jobHandle, codePageToUse);
    SetFlag(jobHandle, JobOptionFlags, JobTextIsUnicode, isUnicodeCodePage() ? 1 : 0);
    if (request) request->applyToHandle(jobHandle);
}

void fileinfoclass::setLinkCheckStopped(int value, int flags)
{
    if (flags & 1) linkCheckStopped = value != 0;
}

int fileinfoclass::getInfo(int key)
{
    switch (key) {
    case 1:
        getResultsFromDLL(0x40);
        return static_cast<int>(stateBits);
    case 2:
        return editDocument ? editDocument->lineCount() : 0;
    case 3:
        return resultHandle >= 0 ? 1 : 0;
    case 4: {
        // The record's own override wins, then the beginner mode index. With override -1, beginner
        // mode on and index 3 the answer is 3; with override 2 it is 2.
        if (configurationOverride >= 0) return configurationOverride;
        const interfaceclass* settings = interfaceSettings();
        // Reading prg needs no check of its own here, because settings can only be non-null when
        // prg is.
        if (settings && (settings->flags3 & BeginnerMode) && prg->runState &&
            prg->runState->errorsAndWarningsOnlyIndex >= 0)
            return prg->runState->errorsAndWarningsOnlyIndex;
        return -1;
    }
    default:
        return -1;
    }
}

int fileinfoclass::setInfo(int value, int key)
{
    // The comparison is with the mode in effect, not the stored override. If beginner mode yields
    // 3 and no override is set, setting 3 stores nothing and the record keeps following beginner
    // mode; setting 5 stores 5, and -1 then removes it.
    if (key == 4 && value != getInfo(4)) configurationOverride = value;
    return 0;
}

int fileinfoclass::getFileType(int flags)
{
    if (((flags & 1) && fileType == 0) || ((flags & 2) && fileType == TypeNotRecognised)) updateFileType();
    // The subtype only stands in for type 7: type 7 with subtype 33 gives 33, type 7 with subtype
    // 0 stays 7. isHtmlLike and isValidatable read fileType directly and do not see the subtype.
    return fileType == TypeNotRecognised && subtype ? subtype : fileType;
}

bool fileinfoclass::canReload() const
{
    // Tested first, so CannotReload has no effect on a browser source.
    if (isBrowserSource()) return true;
    if (flags & CannotReload) return false;
    return hasFile != 0 || hasWebAddress();
}

bool fileinfoclass::isEditable() const
{
    return editDocument && !editDocument->isReadOnly();
}

bool fileinfoclass::hasText() const
{
    // An empty document still has its one empty line: it has text when it has characters.
    return !isBrowserSource() && editDocument && editDocument->length() > 0;
}

bool fileinfoclass::isHtmlLike() const
{
    return fileType == TypeHtml || fileType == TypeNotRecognised || fileType == TypePhp;
}

bool fileinfoclass::isValidatable() const
{
    // A result handle makes a document of any type validatable; an unrecognised type without one
    // is not, although isHtmlLike accepts it.
    return fileType == TypeHtml || fileType == TypeCss || fileType == TypePhp || resultHandle >= 0;
}

bool fileinfoclass::isUnicodeCodePage() const
{
    return editDocument && IsUnicodeCodePage(editDocument->codePage());
}

bool fileinfoclass::hasLongLines(bool* computed, int* length, int* line)
{
    if (longLines >= 0) {
        if (computed) *computed = false;
        if (length) *length = 0;
        if (line) *line = 0;
        return longLines != 0;
    }
    if (computed) *computed = true;
    int longest = 0;
    const int at = editDocument ? editDocument->longestLine(&longest) : -1;
    const int longestLine = longest > 0 ? at + 1 : 0;
    const interfaceclass* settings = interfaceSettings();
    longLines = settings && longest > settings->editorMaxLineLengthToParse ? 1 : 0;
    if (length) *length = longest;
    if (line) *line = longestLine;
    return longLines != 0;
}

// The argument is the saved state: true marks the text unmodified.
void fileinfoclass::setModified(bool saved)
{
    if (editDocument) editDocument->setModified(!saved);
    updateModifiedState();
}

int fileinfoclass::updateModifiedState()
{
    const int saved = !editDocument || !editDocument->isModified() ? 1 : 0;
    // savedState starts at -1, so the first call refreshes the tab and the Opened list whatever
    // the state; later ones do so only on a change. A missing edit document counts as saved.
    if (saved != savedState) {
        updateTab(3);
        updateOpenedList(0x4);
    }
    savedState = saved;
    return saved;
}

void fileinfoclass::clearLineMarks(int flags)
{
    // The bookmarks are the views' line highlight: the views show them gone.
    if (editDocument) editDocument->bookmarks().clear();
}

int fileinfoclass::getBookmarkLine(int line) const
{
    return editDocument ? editDocument->bookmarks().kindAtLine(line) : 0;
}

int fileinfoclass::setLineBookmark(int line, int kind)
{
    if (!editDocument) return 0;
    const std::u16string name = u"line" + fromUtf8(std::to_string(line));
    EditBookmarks& marks = editDocument->bookmarks();
    // The name is built from the line number, such as line12, so removing it first replaces the
    // mark and its kind instead of adding a second one for that line.
    marks.remove(name);
    return marks.add(name, line, kind) ? 1 : 0;
}

void fileinfoclass::setBrowserUrl(const char16_t* address, int flags)
{
    if (!(flags & 3)) return;
    const std::u16string_view text = TextMatch::view(address);
    StrStoreW converted(text);
    if (TextMatch::startsWith(text, u"file:///", true)) PathProcessorW::fileUrlToPath(converted);
    if (flags & 1) {
        // A res: address empties the source address, yet flag 2 below still stores it in the
        // request.
        if (TextMatch::startsWith(text, u"res:", true)) sourceAddress.setString(u"");
        else sourceAddress = converted;
    }
    if (flags & 2) {
        // An existing request is reused, but its response belonged to the earlier address and is
        // cleared before the new one goes in.
        if (request) request->clearResponse();
        else request = std::make_unique<fileinfoextraclass>();
        request->url = converted;
    }
}

void fileinfoclass::setWebBrowserSource(bool on)
{
    if (on) {
        if (isBrowserSource()) return;
        flags |= BrowserSource;
        // Only the default colour is swapped, here and when switching off, so a colour set for
        // results survives both ways. Switching off does not bring back a read-only state lifted
        // here.
        if (colour == ButtonFace) colour = BrowserSourceColour;
        if (editDocument) editDocument->setReadOnly(false);
        return;
    }
    if (!isBrowserSource()) return;
    flags &= ~BrowserSource;
    if (colour == BrowserSourceColour) colour = ButtonFace;
    updateFileType();
}
