// Resolving relative references: dot-segment folding, network-path references
// and the resolution of a reference against a base path or URL.

#include "foundation/charclass.h"
#include "foundation/pathjoin.h"
#include "foundation/pathprocessorw.h"
#include "foundation/textmatch.h"

using TextMatch::view;

namespace {

std::u16string_view trimmed(std::u16string_view text)
{
    return TextMatch::trimWhitespace(text);
}

// A path or URL that grows at its end and loses its last components, each
// step in the time of the characters it adds, looks at or removes: the first
// doubled separator (the "//" of a scheme or network path) is kept, so a cut
// never searches the whole text for it.
class PathText {
public:
    PathText(char16_t separator, std::u16string_view start) : sep(separator) { append(start); }

    void append(std::u16string_view piece)
    {
        const std::size_t from = text.empty() ? 0 : text.size() - 1;
        text.append(piece);
        if (firstDoubled != npos) return;
        for (std::size_t i = from; i + 1 < text.size(); ++i)
            if (text[i] == sep && text[i + 1] == sep) {
                firstDoubled = i;
                return;
            }
    }

    // As StrStoreW::removeLastPathComponent: trims white space and one
    // trailing separator (also when nothing is cut), then cuts from the last
    // separator on; false when there is none or it closes the first doubled
    // separator (the host is never cut).
    bool removeLastComponent()
    {
        std::size_t end = text.size();
        while (end > 0 && CharClass::isWhitespace(text[end - 1])) --end;
        cutTo(end);
        std::size_t lead = 0;
        while (lead < text.size() && CharClass::isWhitespace(text[lead])) ++lead;
        if (lead) {
            text.erase(0, lead);
            if (firstDoubled != npos) firstDoubled -= lead;
        }
        if (!text.empty() && text.back() == sep) cutTo(text.size() - 1);
        const std::size_t at = text.rfind(sep);
        if (at == npos) return false;
        if (at > 0 && text[at - 1] == sep && firstDoubled == at - 1) return false;
        cutTo(at);
        return true;
    }

    std::u16string text;

private:
    static constexpr std::size_t npos = std::u16string::npos;

    void cutTo(std::size_t n)
    {
        text.resize(n);
        if (firstDoubled != npos && firstDoubled + 1 >= n) firstDoubled = npos;
    }

    char16_t sep;
    std::size_t firstDoubled = npos;   // npos: the text holds no doubled separator
};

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
    const std::u16string_view whole(source);

    PathText out(sep, {});
    int outcome = 0;
    std::size_t copied = 0;
    std::size_t i = 0;
    while (i < source.size()) {
        if (source[i] != sep) {
            ++i;
        } else if (source.compare(i, parent.size(), parent) == 0) {
            out.append(whole.substr(copied, i - copied));
            if (!out.removeLastComponent()) {
                outcome = -2;
                break;
            }
            i += parent.size() - 1;
            copied = i;
        } else if (source.compare(i, current.size(), current) == 0) {
            out.append(whole.substr(copied, i - copied));
            i += current.size() - 1;
            copied = i;
        } else {
            ++i;
        }
    }
    if (outcome < 0) out.text.clear();
    else out.append(whole.substr(copied));
    if (status) *status = outcome;
    setResult(result, out.text);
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
        if (drop) {
            PathText document(sep, b);
            document.removeLastComponent();
            b = std::move(document.text);
        }
    }
    if (!b.empty() && b.back() == sep) b.pop_back();
    b = std::u16string(trimmed(b));

    int outcome = 0;
    int status = 0;
    PathText path(sep, fold(b, mode, status));
    if (status < 0) outcome = FoldFailed;

    // The reference's leading steps are passed over by position, not erased
    // one by one.
    std::u16string_view rest(ref);
    if (outcome >= 0 && startsWith(rest, std::u16string_view(&sep, 1))) {
        while (path.removeLastComponent()) {
        }
        rest.remove_prefix(1);
    }
    while (outcome >= 0) {
        if (startsWith(rest, parentStep)) {
            rest.remove_prefix(parentStep.size());
            if (!path.removeLastComponent()) outcome = ClimbsAboveRoot;
        } else if (startsWith(rest, currentStep)) {
            rest.remove_prefix(currentStep.size());
        } else {
            break;
        }
    }
    if (outcome < 0) return outcome;

    std::u16string out = std::move(path.text);
    if (!absolute && joinWithSep) out.push_back(sep);
    out += rest;
    out = fold(out, mode, status);
    if (status < 0) return FoldFailed;
    setResult(result, out);
    return outcome;
}
