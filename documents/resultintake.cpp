// Reading a validation result into the document, once, on first demand:
// links, the hand-over to the link checker, the messages with their counts
// and categories, the XHTML mark; and the counts others ask for.
#include "documents/fileinfoclass.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "documents/documentlist.h"
#include "documents/editorlinkstore.h"
#include "documents/fileinfoextraclass.h"
#include "documents/linkhandover.h"
#include "documents/msginfoclass.h"
#include "foundation/numberformat.h"
#include "foundation/textmatch.h"
#include "mainwindow/mainwindowservices.h"

#include <atomic>
#include <new>
#include <optional>

namespace {

// Engine ids.
constexpr int32_t ErrorCount = 6000;
constexpr int32_t WarningCount = 6001;
constexpr int32_t MessageCount = 6003;
constexpr int32_t TypeMessageCount = 6007;
constexpr int32_t CommentCount = 6008;
constexpr int32_t ResultFlagWord = 3002;
constexpr int32_t MessageType = 15000;
constexpr int32_t MessageLine = 15001;
constexpr int32_t MessageCharacter = 15002;
constexpr int32_t MessageLength = 15003;
constexpr int32_t FirstFlagNumber = 15005;
constexpr int32_t StructureSourceLine = 15010;
constexpr int32_t StructureSourceColumn = 15011;
constexpr int32_t MessageFlags = 15013;
constexpr int32_t SecondFlagNumber = 15014;
constexpr int32_t MessageId = 15015;
constexpr int32_t CanBeDisabled = 15017;
constexpr int32_t MessageText = 12001;
constexpr int32_t CategoryPath = 12004;
constexpr int32_t MatchText = 12006;
constexpr int32_t TypeName = 27000;
constexpr int32_t ArrayIndex = 23000;
constexpr int32_t ArrayCount = 15008;

// Result flag word: the PHP syntax checker could help with this document.
constexpr uint32_t PhpTip = 0x20;
// Interface options.
constexpr uint32_t ListGroupedMessages = 0x10;          // Flags2V45
constexpr uint32_t SortMessagesByType = 0x20;           // Flags2V45
constexpr uint32_t ListStyleMessages = 0x40;            // Flags2V45
constexpr uint32_t ListAccessibilityMessages = 0x1000;  // Flags2V45
constexpr uint32_t PhpSyntaxCheckTip = 0x4000;          // TipFlags

// Shared by all documents, so the PHP tip is offered at most once in a run of the program.
std::atomic<bool> phpTipGiven = false;

// Gives -1 both without a result and when the engine function is not bound, so callers can get a
// negative count.
int32_t engineCount(int handle, int32_t id)
{
    return handle >= 0 && zorpDll.ZorpGetIntegerEZ ? zorpDll.ZorpGetIntegerEZ(handle, id) : -1;
}

uint32_t interfaceFlags2()
{
    return prg && prg->interfaceSettings ? prg->interfaceSettings->flags2V45 : 0;
}

// Gives -1 for a missing or too short header. A negative index becomes a huge unsigned number and
// so gives -1 as well.
int headerEntry(const IntStoreW* header, int index)
{
    return header && header->getCount() > static_cast<unsigned>(index) ? (*header)[index] : -1;
}

// Enters the message's category into the sorted list, merging its bits.
void addCategory(CategoryList& list, const msginfoclass& message)
{
    StrStoreExW probe;
    probe.setString(message.categoryPath.getText());
    // Search and insertion must use the same comparison, or the list would lose its order and
    // names would be missed. The probe exists because the search compares whole entries, not plain
    // texts.
    const int at = list.findSorted(&probe, compareCategoryName);
    if (at != CategoryList::NotFound) {
        IntStoreW& bits = *list.getPointer(static_cast<unsigned>(at))->intList;
        // Messages of different kinds can share a category name; their bits gather in slot 3 of
        // the one entry.
        if (bits[3] != message.getCategory()) bits[3] |= message.getCategory();
        return;
    }
    auto entry = std::make_unique<StrStoreExW>();
    entry->setString(message.categoryPath.getText());
    StrStoreW display(u"<b>");
    StrStoreW encoded;
    // The name is placed inside markup, so it is encoded first; a less-than sign in it would
    // otherwise be taken for the start of a tag.
    StrStoreW::htmlEncode(encoded, message.categoryPath.getText(), nullptr, 4);
    display.append(encoded);
    display.append(u"</b>");
    entry->setExtraString(0, display);
    entry->intList = std::make_unique<IntStoreW>(5, 0);
    (*entry->intList)[3] = message.getCategory();
    list.addPointerSorted(entry.release(), compareCategoryName);
}

// Fills the message from the engine's entry i, which counts from 1. It only fetches; listing, rank
// and counters are left to classifyMessage.
void readMessage(int handle, int i, msginfoclass& m)
{
    m.type = zorpDll.ZorpGetInteger2EZ(handle, MessageType, i);
    m.line = zorpDll.ZorpGetInteger2EZ(handle, MessageLine, i);
    m.character = zorpDll.ZorpGetInteger2EZ(handle, MessageCharacter, i);
    m.length = zorpDll.ZorpGetInteger2EZ(handle, MessageLength, i);
    m.messageFlags = static_cast<unsigned>(zorpDll.ZorpGetInteger2EZ(handle, MessageFlags, i));
    m.text.setString(zorpDll.ZorpGetString2W(handle, MessageText, i));
    // A null pointer from the engine means that there is no match text, which is kept apart from
    // an empty one by having no store at all.
    if (const char16_t* match = zorpDll.ZorpGetString2W(handle, MatchText, i)) {
        if (m.matchText) m.matchText->setString(match);
        else m.matchText = std::make_unique<StrStoreW>(match);
    } else {
        m.matchText.reset();
    }
    m.canBeDisabled = zorpDll.ZorpGetInteger2EZ(handle, CanBeDisabled, i) != 0;
    m.categoryPath.setString(zorpDll.ZorpGetString2W(handle, CategoryPath, i));
    m.firstFlagNumber = zorpDll.ZorpGetInteger2EZ(handle, FirstFlagNumber, i);
    m.secondFlagNumber = zorpDll.ZorpGetInteger2EZ(handle, SecondFlagNumber, i);
    m.messageId = zorpDll.ZorpGetInteger2EZ(handle, MessageId, i);
    // The name is looked up by type and not by message number, so the type must have been read
    // before.
    m.typeName.setString(zorpDll.ZorpGetString6W(TypeName, m.type));
}

} // namespace

// Decides whether the message is listed, gives it a rank by type and counts it. A message can be
// counted twice, once as listed and once under its kind; one without a category is always listed
// and has no kind to count under. When both the style and the accessibility bit are set, style
// wins.
void classifyMessage(msginfoclass& m, uint32_t interfaceFlags, int counters[16])
{
    const bool style = m.messageFlags & msginfoclass::StyleMessage;
    const bool accessibility = m.messageFlags & msginfoclass::AccessibilityMessage;
    // Without this name, a style or accessibility message that has no path would pass for an
    // uncategorised one and be listed whatever the options say.
    if (m.categoryPath.isEmpty() && (style || accessibility)) m.categoryPath.setString(u"No Category");
    const bool hasCategory = !m.categoryPath.isEmpty();
    if (!hasCategory) m.listed = 1;
    else if (style) m.listed = (interfaceFlags & ListStyleMessages) ? 1 : 0;
    else if (accessibility) m.listed = (interfaceFlags & ListAccessibilityMessages) ? 1 : 0;
    else m.listed = (interfaceFlags & ListGroupedMessages) ? 1 : 0;

    int typeIndex;
    switch (m.type) {
    case msginfoclass::TypeError: m.rank = 0; typeIndex = 0; break;
    case msginfoclass::TypeWarning: m.rank = 1; typeIndex = 1; break;
    case msginfoclass::TypeMessage: m.rank = 2; typeIndex = 2; break;
    case msginfoclass::TypeComment: m.rank = 3; typeIndex = 3; break;
    // An unknown type keeps the listed value set above but enters no counter, so the sums can be
    // lower than the number of messages.
    default: m.rank = -1; return;
    }
    // The MessageCounts names are header slots, which start at 1, while the counters start at 0. A
    // listed style warning raises counters 1 and 9, which become header slots 2 and 10.
    if (m.listed) ++counters[MessageCounts::Listed - 1 + typeIndex];
    if (style) ++counters[MessageCounts::Style - 1 + typeIndex];
    else if (accessibility) ++counters[MessageCounts::Accessibility - 1 + typeIndex];
    else if (hasCategory) ++counters[MessageCounts::Grouped - 1 + typeIndex];
}

// Asks the engine directly, so the links need not have been read into the document. Without flag 4
// the answer is -1; no result or no links array counts as 0.
int getLinkCount(int32_t resultHandle, int flags)
{
    if (!(flags & 4)) return -1;
    if (resultHandle < 0) return 0;
    const int32_t array = zorpDll.ZorpGetInteger4EZW(resultHandle, ArrayIndex, u"links");
    return array < 0 ? 0 : zorpDll.ZorpGetInteger2EZ(resultHandle, ArrayCount, array);
}

std::optional<LinkPageRequest> linkPageRequestOf(const fileinfoextraclass* request)
{
    if (!request) return std::nullopt;
    LinkPageRequest page;
    page.url = request->url;
    page.sendCredentials = (request->flags & fileinfoextraclass::SendCredentials) != 0;
    page.userName = request->userName;
    page.password = request->password;
    if (request->agent) page.agent = *request->agent;
    page.acceptLanguage = request->acceptLanguage;
    return page;
}

// Ignores case, so "Tables" and "tables" are one category, shown in the spelling that came first.
int compareCategoryName(const StrStoreExW* category, const StrStoreExW* name)
{
    return TextMatch::compareNoCase(category->view(), name->view());
}

// Bits 0x1, 0x2, 0x8 and 0x40 choose the steps, which run in that order: read links, submit them
// for checking, read messages, set the XHTML mark. Bits 0x4, 0x10 and 0x20 only modify the link
// steps. The early returns 1 (nothing to check), 3 (messages already read) and 4 (no result to
// read messages from) also skip the steps after them. -2 means that the links could not be
// submitted, -1 that memory ran out among the messages.
int fileinfoclass::getResultsFromDLL(int flags)
{
    int result = 0;
    if (flags & 0x1) {
        // With 0x10, links that were already read are kept; without it they are read again.
        if (!((flags & 0x10) && links && links->header && (*links->header)[LinkHeader::Read] != 0)) {
            const char16_t* base = getResultSummary(0x20 | 2);
            sourceAddress.setString(base);
            const StrStoreW baseName(sourceAddress);
            const std::optional<LinkPageRequest> page = linkPageRequestOf(request.get());
            result = EditorLinkStore::setString(resultHandle, &links, nullptr, linkSupport, page ? &*page : nullptr,
                                                &linkCount, baseName.getText());
            if (flags & 0x20) updateLinkArray(links.get(), 5);
        }
    }
    if (flags & 0x2) {
        if (resultHandle < 0) return 1;
        // The inner call passes 0x1 without 0x10, so the links are read afresh before they are
        // submitted.
        if (getResultsFromDLL(0x1) >= 0 && links) submitLinksForChecking(links.get(), nullptr, (flags & 0x4) ? 3 : 1);
        else result = -2;
    }
    if (flags & 0x8) {
        // ownerWord1 marks the messages as read. While it is set, further requests return here and
        // the existing list and counts stay valid.
        if (messages->ownerWord1) return 3;
        messages->clearArray();
        selectedMessage = nullptr;   // it went with the others
        messages->header.reset();
        categories->clearArray();
        if (resultHandle < 0) {
            // Having no result also counts as read, so later requests do not try again while the
            // mark stands.
            messages->ownerWord1 = 1;
            return 4;
        }
        resultFlagWord = static_cast<uint32_t>(zorpDll.ZorpGetFlag(resultHandle, ResultFlagWord, 0));
        // The exchange comes before the option tests, so the first result with this flag settles
        // the matter for the run, whether or not the command is posted.
        if ((resultFlagWord & PhpTip) && !phpTipGiven.exchange(true) && prg && prg->interfaceSettings &&
            (prg->interfaceSettings->tipFlags & PhpSyntaxCheckTip) && prg->runState)
            prg->runState->postCommand(u"-IFACETIPFLAGPHPSYNTAXCHECK", volatileclass::QueueWithoutDuplicate);

        // Can be -1 when the engine function is not bound; the loop then does not run and the
        // header keeps the -1.
        const int n = engineCount(resultHandle, MessageCount);
        messages->header = std::make_unique<IntStoreW>(MessageCounts::Size, 0);
        (*messages->header)[MessageCounts::Messages] = n;
        int counters[16] = {};
        const uint32_t options = interfaceFlags2();
        for (int i = 1; i <= n; ++i) {
            msginfoclass* m = new (std::nothrow) msginfoclass;
            // When memory runs out the messages read so far are kept, and the header below is
            // still filled from them.
            if (!m) {
                result = -1;
                break;
            }
            messages->ownerWord1 = 0;
            messages->addPointer(m);
            m->number = i;
            m->owner = this;
            readMessage(resultHandle, i, *m);
            // Needs the flags and path from readMessage, and must come before addCategory because
            // it may supply the "No Category" name.
            classifyMessage(*m, options, counters);
            if (!m->categoryPath.isEmpty()) addCategory(*categories, *m);
            setMessageLineText(this, m, 1);
        }
        IntStoreW& header = *messages->header;
        // Header slots 1 to 16 are four blocks of four: listed, grouped, style, accessibility.
        // Each block runs error, warning, message, comment, so slot 6 holds the grouped warnings.
        for (int k = 0; k < 16; ++k) header[1 + k] = counters[k];
        header[MessageCounts::ListedSum] = header[1] + header[2] + header[3] + header[4];
        header[MessageCounts::GroupedSum] = header[5] + header[6] + header[7] + header[8];
        header[MessageCounts::StyleSum] = header[9] + header[10] + header[11] + header[12];
        header[MessageCounts::AccessibilitySum] = header[13] + header[14] + header[15] + header[16];
        // Set only once the totals stand, since getInteger reads them straight from the header,
        // and before setMessageMarks, so that a count asked for from here on does not start the
        // reading again.
        messages->ownerWord1 = 1;
        setMessageMarks();
    }
    // Looks at the edited document, not at the result, so it works without a result handle. The
    // bit is also cleared, as the document may have changed since the last call.
    if (flags & 0x40) {
        if (isXhtmlDocument(editDocument.get())) stateBits |= DeclaresXhtml;
        else stateBits &= ~DeclaresXhtml;
    }
    return result;
}

// The selector is compared as a whole number and not as bits: 9 is a value of its own, not 8 and 1
// together. Some values come straight from the engine, while those using the two helpers below
// first read the messages or links if that has not been done.
int fileinfoclass::getInteger(int getwhat)
{
    // Gives one header slot, or the sum of two when b is not negative. Asking for the messages
    // each time is cheap, because getResultsFromDLL returns at once when they have been read.
    const auto counts = [this](int a, int b) {
        if (resultHandle < 0) return -1;
        getResultsFromDLL(0x8);
        const IntStoreW* header = messages->header.get();
        return b < 0 ? headerEntry(header, a) : headerEntry(header, a) + headerEntry(header, b);
    };
    const auto linkValue = [this](int index) {
        if (!links) return -1;
        // The header is fetched again after this call, because reading can replace the link store.
        if (!links->header || (*links->header)[LinkHeader::Read] == 0) getResultsFromDLL(0x21);
        return headerEntry(links->header.get(), index);
    };
    switch (getwhat) {
    case 1: return engineCount(resultHandle, ErrorCount);
    case 2: return engineCount(resultHandle, WarningCount);
    case 4: return getLinkCount(resultHandle, 4);
    case 8: return engineCount(resultHandle, MessageCount);
    case 9: return counts(MessageCounts::ListedSum, -1);
    case 10: return counts(MessageCounts::GroupedSum, -1);
    case 11: return counts(MessageCounts::AccessibilitySum, -1);
    case 12: return counts(MessageCounts::StyleSum, -1);
    // The same count as 8, but the user is also told when there is nothing to show; the -1 of a
    // missing result counts as nothing too.
    case 24: {
        const int n = engineCount(resultHandle, MessageCount);
        if (n < 1 && mainWindowServices) mainWindowServices->ShowNoMessagesNotice(1);
        return n;
    }
    case 32: return linkValue(LinkHeader::GoodLinks);
    case 64: return linkValue(LinkHeader::BadLinks);
    case 128: return linkValue(LinkHeader::NotCheckedLinks);
    case 256: return engineCount(resultHandle, CommentCount);
    case 512: return linkCheckStopped ? 1 : 0;
    case 1024: return linkValue(LinkHeader::WarningLinks);
    case 2048: return engineCount(resultHandle, TypeMessageCount);
    case 4096:
        return resultHandle < 0 ? -1 : engineCount(resultHandle, ErrorCount) + engineCount(resultHandle, WarningCount);
    // A block's first two slots are errors and warnings. With 3 listed errors, 2 warnings and 4
    // comments this gives 5, while selector 9 gives 9.
    case 0x2000: return counts(MessageCounts::Listed, MessageCounts::Listed + 1);
    case 0x4000: return counts(MessageCounts::Grouped, MessageCounts::Grouped + 1);
    case 0x8000: return (interfaceFlags2() & SortMessagesByType) ? 7 : 0;
    case 0x10000: return counts(MessageCounts::Style, MessageCounts::Style + 1);
    case 0x20000: return counts(MessageCounts::Accessibility, MessageCounts::Accessibility + 1);
    // An unknown selector is a mistake in the calling code; it is reported in a message box, and
    // the caller gets the same -1 as for a missing value.
    default: {
        const std::u16string text =
            u"Error in call to fileinfoclass::getInteger(); bad getwhat value " + formatInt(getwhat) + u".";
        TaskMessageBox(mainWindowServices ? mainWindowServices->widget() : nullptr, text.c_str(), u"Zorp: Error",
                       0x10010, u"Error!");
        return -1;
    }
    }
}

// Flag 1 asks for the source line and flag 2 for the column; if both are set, the line is
// returned. No result or neither flag gives -1.
int fileinfoclass::getStructureSourcePosition(int line, int flags) const
{
    if (resultHandle < 0) return -1;
    if (flags & 1) return zorpDll.ZorpGetInteger2EZ(resultHandle, StructureSourceLine, line);
    if (flags & 2) return zorpDll.ZorpGetInteger2EZ(resultHandle, StructureSourceColumn, line);
    return -1;
}
