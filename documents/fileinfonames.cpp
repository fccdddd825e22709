// The document record's names, captions, status text and tab colour.
#include "documents/fileinfoclass.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/parserclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/charsetnames.h"
#include "foundation/char16.h"
#include "foundation/pathjoin.h"
#include "platform/editdoc/editdocument.h"

#include <cstdio>
#include <string>

namespace {

// Without this bit getTabColor ignores the results and returns the document's own colour.
constexpr uint32_t ColourTabsByResults = 0x20000;   // Flags5

// Engine result counts.
constexpr int32_t ErrorCount = 6000;
constexpr int32_t WarningCount = 6001;

constexpr char16_t Untitled[] = u"[Untitled]";

// The text after the last separator.
std::u16string_view fileNamePart(std::u16string_view path)
{
    const std::size_t slash = path.rfind(kPathSep);
    // With '/' as separator "/tmp/a.html" gives "a.html", a path ending in a separator gives an
    // empty text, and one without any is returned whole.
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// The first text of the result's named array "basehref" (its character
// references decoded) into the target; false when there is none.
bool readBaseHref(int handle, StrStoreW& target)
{
    // A negative handle means there is no result. All three engine functions are tested because
    // each is called below.
    if (handle < 0 || !zorpDll.ZorpGetInteger4EZW || !zorpDll.ZorpGetInteger2EZ || !zorpDll.ZorpGetString4W)
        return false;
    const int32_t array = zorpDll.ZorpGetInteger4EZW(handle, 23000, u"basehref");
    // Element 0 may be asked for only when the array exists and has at least one entry.
    if (array < 0 || zorpDll.ZorpGetInteger2EZ(handle, 15008, array) <= 0) return false;
    const char16_t* text = zorpDll.ZorpGetString4W(handle, 20000, array, 0);
    if (!text) return false;
    // The target changes only from here on, so every false return leaves it as it was.
    target.setString(text);
    target.decodeCharacterReferences(nullptr, nullptr, 0);
    return true;
}

// A missing result also counts as 0, so getTabColor must test the handle itself before it reports
// a document as validated.
int32_t resultCount(int handle, int32_t id)
{
    return handle >= 0 && zorpDll.ZorpGetIntegerEZ ? zorpDll.ZorpGetIntegerEZ(handle, id) : 0;
}

} // namespace

// The bits are tried in a fixed order and a later one overwrites what an earlier one wrote. With
// 0x2 | 0x8, out first becomes the path or "[Untitled]", then the web address replaces it if there
// is no file and the address is not empty.
void fileinfoclass::getName(StrStoreW& out, unsigned flags) const
{
    out.setString(u"");
    if (flags & 0x800) {
        const std::u16string_view p = path.view();
        const std::size_t slash = p.rfind(kPathSep);
        out = StrStoreW(slash == std::u16string_view::npos ? std::u16string_view() : p.substr(0, slash));
    }
    // Replaces the whole set, so other bits passed along, such as 0x20 or 0x400, no longer count.
    if (flags & 0x200) flags = 0x2 | 0x8;
    if (flags & 0x80) StrStoreW::getFileExtension(out, path.getText(), 0);
    if (flags & 0x40) {
        if (hasFile) {
            out = path;
        } else {
            // A document without a file gets a name built from its serial: 7 becomes "7.html" in
            // the temporary folder, or in /tmp when no run state exists.
            const std::u16string number = fromUtf8(std::to_string(serial));
            out = joinPath(prg && prg->runState ? prg->runState->tempFolder.view() : u"/tmp", number + u".html");
        }
    }
    if (flags & 0x1) {
        StrStoreW full;
        // The inner call passes 0x2 alone, so the recursion ends after one step. "[Untitled]" has
        // no separator and comes through whole.
        getName(full, 0x2);
        out = StrStoreW(fileNamePart(full.view()));
    }
    if (flags & 0x2) {
        // 0x400 asks for the empty path itself instead of the placeholder.
        if (!path.isEmpty() || (flags & 0x400)) out = path;
        else out.setString(Untitled);
    }
    if ((flags & 0x8) && !hasFile) {
        if (isBrowserSource()) {
            if (!sourceAddress.isEmpty()) out = sourceAddress;
        } else if (request) {
            // The redirect target is used only on request through 0x20; otherwise the address
            // first asked for is given.
            const bool redirected = (flags & 0x20) && (request->flags & fileinfoextraclass::Redirected) &&
                                    !request->redirectLocation.isEmpty();
            const StrStoreW& address = redirected ? request->redirectLocation : request->url;
            if (!address.isEmpty()) out = address;
        }
    }
    if (flags & 0x10) {
        if (isBrowserSource()) out.setString(u"WB Source");
        else if (hasFile) out = StrStoreW(fileNamePart(path.view()));
        else if (hasWebAddress()) getWebDisplayName(out);
        else out.setString(Untitled);
        // 0x100 suppresses the mark for unsaved changes, as getCaption does with 0x110.
        if (!(flags & 0x100) && editDocument && editDocument->isModified()) out.append(u"**");
    }
}

void fileinfoclass::getCaption(StrStoreW& out, unsigned flags) const
{
    out.setString(u"");
    if (!(flags & 1)) return;
    StrStoreW name;
    // An unsaved web document yields "name" [address], the address coming from the second getName
    // call; other documents yield only the quoted file name.
    getName(name, isUnsavedWebDocument() ? 0x110 : 0x1);
    out.setString(u"\"");
    out.append(name);
    out.append(u"\"");
    if (isUnsavedWebDocument()) {
        getName(name, 0x2 | 0x8);
        out.append(u" [");
        out.append(name);
        out.append(u"]");
    }
}

const char16_t* fileinfoclass::getFileTypeName()
{
    const char16_t* name = fileTypeSchemeName(getFileType(0));
    return name ? name : u"Unknown";
}

// Bit 2 appends to out instead of replacing it. Flags 0xB on "Saved" give "Saved [name]." for a
// known code page; an unknown one adds no name, but bit 8 still adds the full stop.
void fileinfoclass::getStatusText(StrStoreW& out, unsigned flags) const
{
    if (!(flags & 2)) out.setString(u"");
    const int codePage = (flags & 4) ? diskCodePage : codePageToUse;
    for (const CharsetCodePage* row = charsetCodePageTable; row->name; ++row) {
        if (row->codePage != codePage) continue;
        if (flags & 1) out.append(u" [");
        out.append(row->name);
        if (flags & 1) out.append(u"]");
        break;
    }
    if (flags & 8) out.append(u".");
}

// The returned text lives in summaryText, so the next call overwrites it. Later bits win over
// earlier ones: 0x20 replaces what 0x1 or 0x10 produced.
const char16_t* fileinfoclass::getResultSummary(unsigned flags)
{
    summaryText.setString(u"");
    const char16_t* result = nullptr;
    if ((flags & 1) && getInteger(1) >= 0) {
        char counts[32];
        // 3 errors and 12 warnings give "03e,12w". Even two extreme 32-bit values need only 26
        // characters with the terminator, so the buffer suffices.
        std::snprintf(counts, sizeof counts, "%02de,%02dw", getInteger(1), getInteger(2));
        summaryText = StrStoreW(counts);
        result = summaryText.getText();
    }
    if ((flags & 0x10) && request) {
        summaryText = request->url;
        result = summaryText.getText();
    }
    if (flags & 0x20) {
        if (isBrowserSource()) summaryText = sourceAddress;
        else if (readBaseHref(resultHandle, summaryText)) {}
        else if (request && (request->flags & fileinfoextraclass::Redirected) && !request->redirectLocation.isEmpty())
            summaryText = request->redirectLocation;
        else if (hasWebAddress()) summaryText = request->url;
        else if (hasFile) summaryText = path;
        else summaryText.clear();
        // A browser source answers even with an empty address; for other documents an empty text
        // becomes null and discards an earlier result.
        result = isBrowserSource() || !summaryText.isEmpty() ? summaryText.getText() : nullptr;
    }
    // Bit 2 is for callers that cannot take null: they get the text of summaryText, even if empty.
    if ((flags & 2) && !result) result = summaryText.getText();
    return result;
}

uint32_t fileinfoclass::getTabColor() const
{
    // Errors outrank warnings: 2 errors and 5 warnings give ErrorsColour. ValidatedColour needs a
    // result with neither.
    if (!prg || !prg->interfaceSettings || !(prg->interfaceSettings->flags5 & ColourTabsByResults)) return colour;
    if (resultCount(resultHandle, ErrorCount) > 0) return ErrorsColour;
    if (resultCount(resultHandle, WarningCount) > 0) return WarningsColour;
    if (resultHandle >= 0) return ValidatedColour;
    return colour;
}
