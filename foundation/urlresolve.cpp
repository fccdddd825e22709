// Resolving relative references: dot-segment folding, network-path references
// and the resolution of a reference against a base path or URL.

#include "foundation/pathjoin.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"

using TextMatch::view;

namespace {

std::u16string_view trimmed(std::u16string_view text)
{
    return TextMatch::trimWhitespace(text);
}

// StrStoreW::removeLastPathComponent on a plain text: 1 when cut.
int removeLastPathComponent(std::u16string& text, char16_t sep)
{
    StrStoreW s(std::u16string_view{text});
    const int cut = s.removeLastPathComponent(sep == u'/' ? 2 : 1);
    text.assign(s.view());
    return cut == 1;
}

// Both separator modes use "/": file paths are POSIX paths.
constexpr char16_t kUrlSep = u'/';

char16_t separatorOf(unsigned flags)
{
    return (flags & PathProcessorW::PathMode) ? kPathSep : kUrlSep;
}

void setResult(StrStoreW& result, const std::u16string& text)
{
    result.setStringAndStringLength(text.c_str(), static_cast<int>(text.size()));
}

bool startsWith(std::u16string_view text, std::u16string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::u16string fold(const std::u16string& text, unsigned flags, int& status)
{
    StrStoreW folded;
    PathProcessorW::foldDotSegments(folded, text.c_str(), flags, &status);
    return std::u16string(folded.view());
}

} // namespace

void PathProcessorW::foldDotSegments(StrStoreW& result, const char16_t* text, unsigned flags, int* status)
{
    if (!(flags & (PathMode | UrlMode))) throw Exception(u"2012121102");
    const char16_t sep = separatorOf(flags);
    const std::u16string parent{sep, u'.', u'.', sep};
    const std::u16string current{sep, u'.', sep};
    const std::u16string source(view(text));

    std::u16string out;
    int outcome = 0;
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < source.size()) {
        if (source[i] != sep) {
            ++i;
        } else if (source.compare(i, parent.size(), parent) == 0) {
            out.append(source, copied, i - copied);
            if (!removeLastPathComponent(out, sep)) {
                outcome = -2;
                break;
            }
            i += parent.size() - 1;
            copied = i;
        } else if (source.compare(i, current.size(), current) == 0) {
            out.append(source, copied, i - copied);
            i += current.size() - 1;
            copied = i;
        } else {
            ++i;
        }
    }
    if (outcome < 0) out.clear();
    else out.append(source, copied);
    if (status) *status = outcome;
    setResult(result, out);
}

void PathProcessorW::makeAbsolute(StrStoreW& result, const StrStoreW& base, const StrStoreW& reference, int* status)
{
    const std::u16string b(base.view());   // either may be the result itself
    const std::u16string ref(reference.view());
    result.clear();
    std::u16string out;
    if (isDrivePath(b.c_str(), 1)) {
        out = u"file:";
    } else {
        const std::size_t doubled = b.find(u"//");
        const std::size_t colon = b.find(u':');
        if (doubled == std::u16string::npos || doubled == 0 || colon == std::u16string::npos || doubled != colon + 1)
            return;
        out = std::u16string(b.substr(0, doubled));
    }
    out.append(ref);
    if (ref.size() <= 2 || ref.find(kUrlSep, 2) == std::u16string::npos) out.push_back(kUrlSep);
    int foldStatus = 0;
    out = fold(out, UrlMode, foldStatus);
    if (status) *status = foldStatus;
    setResult(result, out);
}

int PathProcessorW::resolveRelativeUrl(StrStoreW& result, const char16_t* base, const char16_t* reference,
                                       unsigned flags)
{
    const std::u16string baseText(view(base));   // either may be the result's own text
    const std::u16string referenceText(view(reference));
    result.clear();
    std::u16string ref(trimmed(referenceText));
    std::u16string b(baseText);
    if (b.find(u'?') != std::u16string::npos && !startsWith(ref, u"#")) b.erase(b.find(u'?'));
    b = std::u16string(trimmed(b));

    if (startsWith(ref, u"//")) {
        int status = 0;
        makeAbsolute(result, StrStoreW(std::u16string_view(b)), StrStoreW(std::u16string_view(ref)), &status);
        if (!result.isEmpty()) return 0;
    }

    const bool absolute = isUrl(referenceText.c_str());
    if (absolute) {
        b.clear();
    } else if (flags & KeepBaseIfRelative) {
        setResult(result, baseText);
        return 0;
    } else if (flags & SlashedPath) {
        // A file path written with slashes: POSIX paths already are.
        flags = (flags & ~(PathMode | UrlMode)) | PathMode;
    }
    if (!(flags & (PathMode | UrlMode))) throw Exception(u"2012121100: flag 1 or 2 is required");

    const unsigned mode = (flags & PathMode) ? PathMode : UrlMode;
    const char16_t sep = separatorOf(mode);
    const std::u16string parentStep{u'.', u'.', sep};
    const std::u16string currentStep{u'.', sep};

    bool joinWithSep = true;
    if (flags & BaseIsDocument) {
        bool drop = true;
        if ((flags & FragmentKeepsDocument) && startsWith(ref, u"#")) {
            drop = false;
            joinWithSep = b.empty() || b.back() == sep;
        }
        if (!b.empty() && b.back() == sep) drop = false;
        if (drop) removeLastPathComponent(b, sep);
    }
    if (!b.empty() && b.back() == sep) b.pop_back();
    b = std::u16string(trimmed(b));

    int outcome = 0;
    int status = 0;
    b = fold(b, mode, status);
    if (status < 0) outcome = FoldFailed;

    if (outcome >= 0 && startsWith(ref, std::u16string_view(&sep, 1))) {
        while (removeLastPathComponent(b, sep)) {
        }
        ref.erase(0, 1);
    }
    while (outcome >= 0) {
        if (startsWith(ref, parentStep)) {
            ref.erase(0, parentStep.size());
            if (!removeLastPathComponent(b, sep)) outcome = ClimbsAboveRoot;
        } else if (startsWith(ref, currentStep)) {
            ref.erase(0, currentStep.size());
        } else {
            break;
        }
    }
    if (outcome < 0) return outcome;

    std::u16string out = b;
    if (!absolute && joinWithSep) out.push_back(sep);
    out += ref;
    out = fold(out, mode, status);
    if (status < 0) return FoldFailed;
    setResult(result, out);
    return outcome;
}
