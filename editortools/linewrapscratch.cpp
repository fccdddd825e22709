#include "editortools/linewrapscratch.h"

#include "editortools/ticlass.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

long send(const QsciScintilla* view, unsigned int message, unsigned long w = 0, long l = 0)
{
    return view->SendScintilla(message, w, l);
}

// UTF-8 bytes of the form 10xxxxxx follow a lead byte. For 0xC3 0xA9 the mask gives 0xC0 for the
// first byte and 0x80 for the second, so only the second is a continuation.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

bool LineWrapScratch::fits(QsciScintilla* view, const ticlass& item)
{
    if (!item.extra) return true;
    if (item.extra->prependEachLine.find(u'\b') != std::u16string::npos
        || item.extra->appendEachLine.find(u'\b') != std::u16string::npos)
        return false;
    QsciLexer* lexer = view->lexer();
    // The scratch is given no lexer, so a view whose lexer indents in another way than by
    // maintaining the previous indentation is turned down.
    return !view->autoIndent() || !lexer || (lexer->autoIndentStyle() & QsciScintilla::AiMaintain);
}

LineWrapScratch::LineWrapScratch(QsciScintilla* view) : view(view), scratch(std::make_unique<QsciScintilla>())
{
    // The scratch is cleared and refilled after each line, and an undo history would keep all of
    // that text.
    send(scratch.get(), Sci::SCI_SETUNDOCOLLECTION, 0);
    for (const auto& [get, set] : {std::pair{Sci::SCI_GETCODEPAGE, Sci::SCI_SETCODEPAGE},
                                   {Sci::SCI_GETEOLMODE, Sci::SCI_SETEOLMODE},
                                   {Sci::SCI_GETTABWIDTH, Sci::SCI_SETTABWIDTH},
                                   {Sci::SCI_GETINDENT, Sci::SCI_SETINDENT},
                                   {Sci::SCI_GETUSETABS, Sci::SCI_SETUSETABS},
                                   {Sci::SCI_GETTABINDENTS, Sci::SCI_SETTABINDENTS},
                                   {Sci::SCI_GETBACKSPACEUNINDENTS, Sci::SCI_SETBACKSPACEUNINDENTS}})
        send(scratch.get(), set, static_cast<unsigned long>(send(view, get)));
    scratch->setAutoIndent(view->autoIndent());
    const long mode = send(view, Sci::SCI_GETEOLMODE);
    eol = mode == Sci::SC_EOL_CRLF ? "\r\n" : mode == Sci::SC_EOL_CR ? "\r" : "\n";

    const long caret = send(view, Sci::SCI_GETCURRENTPOS);
    const long line = send(view, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    lineStart = send(view, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    lineEnd = send(view, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    original = textRange(lineStart, lineEnd);
    for (long before = line - 1; before >= 0; --before) {
        const long start = send(view, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(before));
        const long end = send(view, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(before));
        if (end > start) {
            seed = textRange(start, end);
            break;
        }
    }
    reset(original, caret - lineStart);
}

LineWrapScratch::~LineWrapScratch() = default;

std::string LineWrapScratch::textRange(long start, long end) const
{
    const auto* bytes = reinterpret_cast<const char*>(
        send(view, Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return bytes ? std::string(bytes, static_cast<std::size_t>(end - start)) : std::string();
}

void LineWrapScratch::reset(std::string_view current, long caretColumn)
{
    std::string text = seed + eol;
    // Columns are counted in bytes. With a four-byte seed, a one-byte line end and caretColumn 3,
    // the caret lands at 5 + 3 = 8.
    const long caret = static_cast<long>(text.size()) + caretColumn;
    text += current;
    send(scratch.get(), Sci::SCI_CLEARALL);
    scratch->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.data());
    send(scratch.get(), Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
}

void LineWrapScratch::lineDone()
{
    const QsciScintilla* s = scratch.get();
    const auto* text = reinterpret_cast<const char*>(send(s, Sci::SCI_GETCHARACTERPOINTER));
    const long length = send(s, Sci::SCI_GETLENGTH);
    const long caret = send(s, Sci::SCI_GETCURRENTPOS);
    const long current = send(s, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long currentStart = send(s, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(current));
    const long firstStart = send(s, Sci::SCI_POSITIONFROMLINE, 1);
    done.append(text + firstStart, static_cast<std::size_t>(currentStart - firstStart));
    for (long line = current - 1; line >= 0; --line) {
        const long start = send(s, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = send(s, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        if (end > start) {
            seed.assign(text + start, static_cast<std::size_t>(end - start));
            break;
        }
    }
    // The copy has to be made before reset, which clears the buffer `text` points into.
    const std::string rest(text + currentStart, static_cast<std::size_t>(length - currentStart));
    reset(rest, caret - currentStart);
}

void LineWrapScratch::finish()
{
    const QsciScintilla* s = scratch.get();
    const auto* text = reinterpret_cast<const char*>(send(s, Sci::SCI_GETCHARACTERPOINTER));
    const long firstStart = send(s, Sci::SCI_POSITIONFROMLINE, 1);
    // Offset of the caret from the start of the whole block. It is computed before the append
    // below, which makes done.size() grow.
    const long caret = static_cast<long>(done.size()) + send(s, Sci::SCI_GETCURRENTPOS) - firstStart;
    done.append(text + firstStart, static_cast<std::size_t>(send(s, Sci::SCI_GETLENGTH) - firstStart));

    // Only the part that differs from the line as it stood is replaced, cut at
    // whole characters.
    const std::size_t shorter = std::min(done.size(), original.size());
    std::size_t same = 0;
    while (same < shorter && done[same] == original[same]) ++same;
    while (same > 0 && same < done.size() && continuationByte(done[same])) --same;
    std::size_t sameEnd = 0;
    // The bound `shorter - same` keeps the common head and tail from overlapping. Turning "abcd"
    // into "ab\ncd" gives same = 2 and sameEnd = 2, so an empty range is replaced by the single
    // byte "\n".
    while (sameEnd < shorter - same && done[done.size() - 1 - sameEnd] == original[original.size() - 1 - sameEnd])
        ++sameEnd;
    while (sameEnd > 0 && continuationByte(original[original.size() - sameEnd])) --sameEnd;

    send(view, Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(lineStart + static_cast<long>(same)),
         lineEnd - static_cast<long>(sameEnd));
    view->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(done.size() - same - sameEnd),
                        done.data() + same);
    send(view, Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(lineStart + caret));
}
