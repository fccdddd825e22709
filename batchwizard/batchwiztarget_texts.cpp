// A target's properties: the texts of its row and of logs, its questions and
// its setters.
#include "batchwizard/batchwiztargetclass.h"

#include "batchwizard/batchtargetowner.h"
#include "batchwizard/batchwiztargetextraclass.h"
#include "batchwizard/followlinkpools.h"
#include "batchwizard/targetlist.h"
#include "documents/fileinfoclass.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/errorstorew.h"
#include "foundation/numberformat.h"
#include "foundation/pathprocessorw.h"

#include <algorithm>
#include <string>

#ifndef ZORP_SUPPORT_ADDRESS
#error "ZORP_SUPPORT_ADDRESS (the maker's support address) is a setting of the build"
#endif

namespace {

constexpr int MaxTargetColumn = 80;

// The last segment of a URL's path: before a query, the segment in front of
// its "?"; a path ending with "/" keeps that "/"; the whole text when it
// holds no "/".
std::u16string_view urlSegment(std::u16string_view url)
{
    const std::size_t lastSlash = url.rfind(u'/');
    if (lastSlash == std::u16string_view::npos) return url;
    const std::size_t last = url.find_last_of(u"/?");
    if (url[last] == u'?') {
        const std::size_t slash = url.rfind(u'/', last);
        return url.substr(slash + 1, last - slash - 1);
    }
    if (last + 1 == url.size()) {
        const std::size_t previous = last == 0 ? std::u16string_view::npos : url.rfind(u'/', last - 1);
        const std::size_t start = previous == std::u16string_view::npos ? 0 : previous + 1;
        return url.substr(start);
    }
    return url.substr(last + 1);
}

// "%02d" of a count below 100.
void appendTwoDigits(StrStoreW& out, int32_t n)
{
    if (n >= 0 && n < 10) out.appendChar(u'0');
    out.append(formatInt(n).c_str());
}

const StrStoreW& textOf(const StrStoreW* pooled)
{
    // Static, because the caller gets a reference that must outlive this call.
    static const StrStoreW empty;
    return pooled ? *pooled : empty;
}

} // namespace

// Goes straight after a message: it brings its own full stop and space, and leaves the closing
// stop to the caller. The macro has to be a string literal, as it is joined to its neighbours at
// compile time.
const char16_t* pleaseReportText()
{
    return u". Please report this to " u"" ZORP_SUPPORT_ADDRESS;
}

StrStoreW& BatchWizTargetClass::getDisplayName(StrStoreW& out) const
{
    out.clear();
    if (openDocument) {
        openDocument->getName(out, 0x2 | 0x8);
        if (out.isEmpty()) out.setString(u"[Untitled]");
    } else {
        out = text;
    }
    return out;
}

const StrStoreW& BatchWizTargetClass::getTargetString() const
{
    return request && !request->redirectLocation.isEmpty() ? request->redirectLocation : text;
}

// Built from the text at first use and then kept. setStringAux drops it when the text changes;
// code that writes the text member directly has to reset it too.
const StrStoreW& BatchWizTargetClass::getFolderKey()
{
    if (!folderKey) {
        auto key = std::make_unique<StrStoreW>(text);
        key->removeLastPathComponent(1);
        folderKey = std::move(key);
    }
    return *folderKey;
}

// The first matching bit decides, so which should carry one question. An unknown question gives
// -1, the same value as a target without depth limit.
int BatchWizTargetClass::getIntAux(unsigned which)
{
    if (which & IntImageIndex) return ensureExtra().getImageIndex();
    if (which & IntHasErrors) return errors > 0 ? 1 : 0;
    if (which & IntHasWarnings) return warnings > 0 ? 1 : 0;
    // The -1 of a target not yet processed counts as none here, so such a target answers 1.
    if (which & IntNoErrorsOrWarnings) return errors < 1 && warnings < 1 ? 1 : 0;
    if (which & IntReserved) return -1;
    if (which & IntHasBadLinks) return badLinks > 0 ? 1 : 0;
    if (which & IntClean) return errors < 1 && warnings < 1 && badLinks < 1 ? 1 : 0;
    if (which & IntSendsCredentials) return sendsCredentials() ? 1 : 0;
    if (which & IntDepthLimit) return depthLimit;
    return -1;
}

StrStoreW& BatchWizTargetClass::getStringAux(StrStoreW& out, unsigned which)
{
    try {
        return getStringAuxUnguarded(out, which);
    } catch (const Exception& e) {
        if (owner) {
            StrStoreW line(u"2011032407 in getStringAux(): jobconfig: ptr:");
            line.append(formatUnsigned(reinterpret_cast<std::uintptr_t>(owner)).c_str());
            line.append(u". ");
            line.appendExceptionText(e);
            line.append(pleaseReportText());
            line.append(u".");
            owner->addProgressMessage(1, line.getText(), BatchTargetOwner::ErrorNow);
        }
        // The same exception goes on to the caller, whether or not there was an owner to report it
        // to.
        throw;
    }
}

StrStoreW& BatchWizTargetClass::getStringAuxUnguarded(StrStoreW& out, unsigned which)
{
    // Emptied first, so that a branch with nothing to tell, such as a missing request, does not
    // leave the caller's old text. out must not be one of the target's own strings, which would be
    // lost here.
    out.clear();
    if (which & TargetColumn) {
        if (openDocument) return out;
        if (flags & KindUrl) {
            const std::u16string_view segment = urlSegment(text.view());
            out = StrStoreW(segment.empty() ? text.view() : segment);
            out.truncateWithEllipsis(MaxTargetColumn);
        } else {
            PathProcessorW::getFileNamePart(out, text.getText(), false);
        }
    } else if (which & FlagLetters) {
        if (openDocument) return out;
        if (flags & KindFile) {
            out.appendChar(u'F');
        } else if (flags & KindFolder) {
            out.appendChar(u'D');
            if (flags & IncludeSubfolders) out.appendChar(u'I');
        } else if (flags & KindUrl) {
            out.appendChar(u'U');
            if (sendsCredentials()) out.appendChar(u'P');
        }
        if (flags & NeverValidate) out.appendChar(u'N');
        if (flags & FollowLinks) out.appendChar(u'L');
    } else if (which & Results) {
        // Errors below 0 mean there are no results yet, and the text stays empty. Otherwise 3
        // errors, 120 warnings, no bad links and misspellings still at -1 give "03e,99w,00b,00m".
        if (openDocument || errors < 0) return out;
        appendTwoDigits(out, std::min(errors, 99));
        out.append(u"e,");
        appendTwoDigits(out, std::min(warnings, 99));
        out.append(u"w,");
        appendTwoDigits(out, std::min(badLinks, 99));
        out.append(u"b,");
        appendTwoDigits(out, std::min(std::max(misspellings, 0), 99));
        out.append(u"m");
    } else if (which & (DisplayName | DisplayName2)) {
        getDisplayName(out);
    } else if (which & FolderKey) {
        if (!openDocument) out = getFolderKey();
    } else if (which & Agent) {
        if (request && request->agent) out = *request->agent;
    } else if (which & UserName) {
        if (request) out = request->userName;
    } else if (which & Password) {
        if (request) out = request->password;
    } else if (which & LimitTo) {
        out = textOf(limitTo);
    } else if (which & ReservedText) {
        throw Exception(u"2012091000");
    } else if (which & LogDescription) {
        out.setString(u"target: \"");
        out.append(text);
        out.append(u"\", flags: ");
        out.append(formatUnsigned(flags).c_str());
        out.append(u", flags2: ");
        out.append(formatUnsigned(flags2).c_str());
    } else if (which & AcceptLanguage) {
        if (request) out = request->acceptLanguage;
    } else if (which & ProcText) {
        if (!openDocument) out.setString((flags & Process) ? u"Yes" : u"No");
    }
    return out;
}

int BatchWizTargetClass::setIntAux(BatchTargetList* list, int32_t value, unsigned which)
{
    // The value replaces the whole word, so a caller changing one bit has to pass the others
    // along.
    if (which & SetFlags) {
        const uint32_t old = flags;
        flags = static_cast<uint32_t>(value);
        if (flags != old && list) setListUnchanged(*list, false);
        // The exclusive or leaves the bits that differ: 0x3fc00010 changed to 0x3fc00000 leaves
        // 0x10, so the row is updated.
        if ((flags ^ old) & Process) updateListItem(RowNoPage | RowProc);
    } else if (which & SetCredentials) {
        if (request) {
            if (value) request->flags |= fileinfoextraclass::SendCredentials;
            else request->flags &= ~fileinfoextraclass::SendCredentials;
        }
    } else if (which & SetDepthLimit) {
        const int32_t old = depthLimit;
        depthLimit = std::max(value, -1);
        if (depthLimit != old && list) setListUnchanged(*list, false);
    }
    return 0;
}

int BatchWizTargetClass::setStringAux(const char16_t* value, unsigned which)
{
    // For the limit-to text null takes the limit away; with SetReserved it goes on to the
    // exception.
    if (!value && !(which & (SetLimitTo | SetReserved))) return -1;
    if (which & SetText) {
        if (text != value) {
            if (extra) extra->imageKnown = 0;
            // The sort key follows the text: a stale key would misplace the
            // target in the sorted list.
            folderKey.reset();
        }
        text.setString(value);
        // Done also when the text is unchanged, so the request's address is brought in line with
        // it. loadFromNode sets the text before it puts the loaded request in place, so the stored
        // address is not overwritten here.
        if (request) request->url = text;
    } else if (which & SetAgent) {
        if (request) request->agent = fileinfoextraclass::findAgent(value);
    } else if (which & SetUserName) {
        if (request) request->userName.setString(value);
    } else if (which & SetPassword) {
        if (request) request->password.setString(value);
    } else if (which & SetLimitTo) {
        limitTo = value ? FollowLinkPool::find(FollowLinkPool::LimitTo, value) : nullptr;
    } else if (which & SetReserved) {
        throw Exception(u"2012091001");
    } else if (which & AddError) {
        if (*value) {
            if (!errorsStore) errorsStore = std::make_unique<ErrorStoreW>();
            errorsStore->addError(ErrorMessageCode, value);
        }
    } else if (which & SetAcceptLanguage) {
        if (request) request->acceptLanguage.setString(value);
    }
    return 0;
}

// Returns 1 when at least one of the bits was set before, not necessarily all of them. Unlike
// setIntAux it neither marks a list as changed nor updates the row.
int BatchWizTargetClass::setFlag(uint32_t bits, int set, unsigned options)
{
    const int wasSet = (flags & bits) ? 1 : 0;
    if (!set) {
        flags &= ~bits;
        return wasSet;
    }
    flags |= bits;
    // Only the exact FollowLinks bit gets the default, not a mask that contains it, and a limit
    // that already holds text is kept. A target without kind has an empty default, so its limit
    // stays as it was.
    if ((options & DefaultLimitTo) && bits == FollowLinks && (!limitTo || limitTo->isEmpty())) {
        StrStoreW folder;
        if (!getDefaultLimitTo(folder, nullptr).isEmpty())
            limitTo = FollowLinkPool::find(FollowLinkPool::LimitTo, folder.view());
    }
    return wasSet;
}
