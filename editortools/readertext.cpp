#include "editortools/readertext.h"

#include "platform/editdoc/editdocument.h"
#include "platform/editdoc/longlinestyler.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using Sci = QsciScintillaBase;
using Html = QsciLexerHTML;

// How far a look for the end of a tag or the name of an attribute goes.
constexpr long LookLimit = 4096;
// How far above the text to check a look for an open script or style element goes.
constexpr long LookBehind = 1L << 20;

constexpr std::array<std::string_view, 3> ReaderAttributes{"alt", "title", "placeholder"};
// Elements whose content no reader sees.
constexpr std::array<std::string_view, 2> UnseenElements{"script", "style"};

int styleAt(const Sci* view, long at)
{
    return static_cast<int>(view->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
}

char charAt(const Sci* view, long at)
{
    return static_cast<char>(view->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(at)));
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isTagStyle(int style)
{
    return style == Html::Tag || style == Html::UnknownTag;
}

bool isValueStyle(int style)
{
    return style == Html::HTMLDoubleQuotedString || style == Html::HTMLSingleQuotedString || style == Html::HTMLValue
           || style == Html::HTMLNumber;
}

bool isAttributeStyle(int style)
{
    return style == Html::Attribute || style == Html::UnknownAttribute;
}

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The element name at the position, in lower case; `byte` gives the bytes.
template <typename Byte>
std::string nameAt(long at, long end, Byte byte)
{
    std::string name;
    for (; at < end && name.size() <= 16; ++at) {
        const char c = lower(byte(at));
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == ':')) break;
        name += c;
    }
    return name;
}

// What the tag starting at the "<" does to the unseen elements.
enum class TagEffect { None, Opens, Closes };

TagEffect tagEffect(const Sci* view, long at, long length)
{
    auto byte = [view](long p) { return charAt(view, p); };
    const bool closing = at + 1 < length && byte(at + 1) == '/';
    if (!isOneOf(nameAt(at + 1 + closing, length, byte), UnseenElements)) return TagEffect::None;
    if (closing) return TagEffect::Closes;
    // A tag ended by "/>" is the whole (empty) element.
    for (long p = at + 1; p < std::min(length, at + LookLimit); ++p) {
        const int style = styleAt(view, p);
        if (style == Html::XMLTagEnd) return TagEffect::None;
        if (byte(p) == '>' && isTagStyle(style)) break;
    }
    return TagEffect::Opens;
}

// Whether the text before the position lies inside a script or style
// element: the nearest start or end tag of one decides, within the last
// LookBehind bytes (a longer style sheet is not looked through). The text is
// read where it lies, on either side of the buffer's gap, so the gap stays put.
bool insideUnseenElement(const Sci* view, long position, long length)
{
    const long gap = view->SendScintilla(Sci::SCI_GETGAPPOSITION);
    const long first = std::max(0L, position - LookBehind);
    const std::array<std::pair<long, long>, 2> parts{std::pair{std::clamp(gap, first, position), position},
                                                     std::pair{first, std::clamp(gap, first, position)}};
    for (const auto& [start, end] : parts) {
        if (end <= start) continue;
        const auto* text = reinterpret_cast<const char*>(
            view->SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        if (!text) continue;
        const std::string_view part(text, static_cast<std::size_t>(end - start));
        for (std::size_t at = part.rfind('<'); at != std::string_view::npos; at = at ? part.rfind('<', at - 1)
                                                                                   : std::string_view::npos) {
            // Other tags are told apart by their name, without asking the view.
            const bool closing = at + 1 < part.size() && part[at + 1] == '/';
            const std::size_t nameStart = at + 1 + closing;
            const std::string name = nameAt(static_cast<long>(nameStart), static_cast<long>(part.size()),
                                            [&part](long p) { return part[static_cast<std::size_t>(p)]; });
            if (nameStart + name.size() < part.size() && !isOneOf(name, UnseenElements)) continue;
            const long place = start + static_cast<long>(at);
            if (!isTagStyle(styleAt(view, place))) continue;
            switch (tagEffect(view, place, length)) {
            case TagEffect::Opens: return true;
            case TagEffect::Closes: return false;
            case TagEffect::None: break;
            }
        }
    }
    return false;
}

// Whether the attribute value starting at the position is one a reader sees.
bool readerAttributeValue(const Sci* view, long start)
{
    const long stop = std::max(0L, start - LookLimit);
    long at = start - 1;
    while (at >= stop && styleAt(view, at) == Html::OtherInTag) --at;
    const long end = at + 1;
    while (at >= stop && isAttributeStyle(styleAt(view, at))) --at;
    return isOneOf(nameAt(at + 1, end, [view](long p) { return charAt(view, p); }), ReaderAttributes);
}

// Where the run of the style holding the position begins.
long runStart(const Sci* view, long position, int style)
{
    const long stop = std::max(0L, position - LookLimit);
    while (position > stop && styleAt(view, position - 1) == style) --position;
    return position;
}

// Colours the view up to the position as its next paint would.
void colourUpTo(Sci* view, long to)
{
    if (auto* editor = qobject_cast<QsciScintilla*>(view))
        if (const EditDocument* document = EditDocument::ofView(editor))
            styleLongLines(*editor, document->maxLineLengthToParse());
    const long styled = view->SendScintilla(Sci::SCI_GETENDSTYLED);
    if (styled >= to) return;
    const long line = view->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
    const long from = view->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    view->SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(from), to);
}

} // namespace

std::string ReaderTextOfViewRange(QsciScintillaBase* view, long from, long to)
{
    const long length = view->SendScintilla(Sci::SCI_GETLENGTH);
    from = std::clamp(from, 0L, length);
    to = std::clamp(to, from, length);
    if (to == from) return {};
    const long lexer = view->SendScintilla(Sci::SCI_GETLEXER);
    if (lexer != Sci::SCLEX_HTML && lexer != Sci::SCLEX_XML) {
        const auto* bytes = reinterpret_cast<const char*>(
            view->SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
        return bytes ? std::string(bytes, static_cast<std::size_t>(to - from)) : std::string();
    }
    colourUpTo(view, to);
    // Each byte followed by its style.
    std::string styled(static_cast<std::size_t>(2 * (to - from) + 2), '\0');
    view->SendScintilla(Sci::SCI_GETSTYLEDTEXT, from, to, styled.data());
    std::string text(static_cast<std::size_t>(to - from), ' ');
    bool unseen = insideUnseenElement(view, from, length);
    bool valueSeen = false;
    int previous = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = styled[2 * i];
        const int style = static_cast<unsigned char>(styled[2 * i + 1]);
        const long at = from + static_cast<long>(i);
        if (c == '<' && isTagStyle(style)) {
            const TagEffect effect = tagEffect(view, at, length);
            if (effect != TagEffect::None) unseen = effect == TagEffect::Opens;
        }
        if (isValueStyle(style) && style != previous)
            valueSeen = readerAttributeValue(view, i == 0 ? runStart(view, at, style) : at);
        const bool seen = (style == Html::Default || style == Html::Entity) ? !unseen
                          : isValueStyle(style)                            ? valueSeen
                                                                           : false;
        if (seen) text[i] = c;
        previous = style;
    }
    return text;
}
