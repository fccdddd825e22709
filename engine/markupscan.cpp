/*
 * Walks a document's text once and reports what it finds to a visitor. The run loop hands over the
 * text up to the next "<", lets markup read what starts there, and goes on from the offset it
 * returns, which must lie further on. A second reading for the optional every-tag visitor follows
 * behind over the same stretch and reuses the tag just read. Tags, name buffers and line hints are
 * members reused from tag to tag, which is why the views given to visitors last only for the call.
 */
#include "engine/markupscan.h"

#include "engine/text.h"
#include "foundation/textmatch.h"

#include <algorithm>

using namespace std::string_view_literals;

namespace {

// Attributes past this count are still read, so that the tag's end is found, but not kept.
constexpr std::size_t maxAttributes = 1000;

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool isNameStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }

// Appends the name in lower case.
void appendLower(std::u16string& out, std::u16string_view name)
{
    for (char16_t c : name) out += isUpper(c) ? static_cast<char16_t>(c + 32) : c;
}

// Empties the tag for the next one, keeping the room its attributes took.
void reset(MarkupTag& tag)
{
    // Assigning a fresh tag would drop the vector's storage, so it is taken out first and put
    // back.
    std::vector<MarkupAttribute> attributes = std::move(tag.attributes);
    attributes.clear();
    tag = MarkupTag{};
    tag.attributes = std::move(attributes);
}

class Scanner {
public:
    Scanner(const TextLines& lines, MarkupVisitor& visitor, MarkupVisitor* everyTag)
        : visitor_(visitor), everyTag_(everyTag), text_(lines.text()), lineStarts_(lines.starts())
    {
    }

    void run()
    {
        std::size_t i = 0;
        for (;;) {
            std::size_t next = EngineText::findUnit(text_, u'<', i);
            std::size_t textEnd = next == std::u16string::npos ? text_.size() : next;
            textContent(i, textEnd);
            // No "<" before textEnd: the every-tag reading goes on from there.
            everyTagAt_ = std::max(everyTagAt_, textEnd);
            if (next == std::u16string::npos) break;
            i = markup(next);
            // Comes after markup, when tag_ and tagRead_ describe the tag just read; the every-tag
            // visitor thus sees a tag later than the main visitor does.
            everyTagUpTo(i);
        }
    }

private:
    // Positions are asked for mostly in order: the line of the last answer
    // is tried first.
    void position(std::size_t offset, int32_t& line, int32_t& column, std::size_t& hint) const
    {
        if (hint >= lineStarts_.size() || offset < lineStarts_[hint]) {
            auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
            hint = static_cast<std::size_t>(it - lineStarts_.begin()) - 1;
        } else {
            while (hint + 1 < lineStarts_.size() && lineStarts_[hint + 1] <= offset) ++hint;
        }
        line = static_cast<int32_t>(hint + 1);
        column = static_cast<int32_t>(offset - lineStarts_[hint] + 1);
    }

    void position(std::size_t offset, int32_t& line, int32_t& column) { position(offset, line, column, lineHint_); }

    // The tags the every-tag visitor has not seen yet that begin before `to`:
    // every "<name" and "</name", wherever it stands.
    void everyTagUpTo(std::size_t to)
    {
        if (!everyTag_) return;
        while (everyTagAt_ < to) {
            std::size_t next = text_[everyTagAt_] == u'<'
                                   ? everyTagAt_
                                   : EngineText::findUnit(std::u16string_view(text_).substr(0, to), u'<', everyTagAt_);
            if (next == std::u16string::npos) {
                everyTagAt_ = to;
                return;
            }
            // Steps behind the "<" before looking at the name, so that a "<" without one cannot
            // hold the loop in place.
            everyTagAt_ = next + 1;
            std::size_t nameAt = next + (next + 1 < text_.size() && text_[next + 1] == u'/' ? 2 : 1);
            if (nameAt >= text_.size() || !isNameStart(text_[nameAt])) continue;
            MarkupTag& tag = everyTagTag_;
            reset(tag);
            if (next == tagRead_) {   // the tag the scan has just read: its name is known
                tag.name = tag_.name;
                tag.end = tag_.end;
                tag.line = tag_.line;
                tag.column = tag_.column;
                tag.begin = tag_.begin;
                tag.nameBegin = tag_.nameBegin;
                tag.nameEnd = tag_.nameEnd;
            } else {
                readName(next, nameAt, tag, everyTagLineHint_, everyTagName_);
            }
            // No attributes are read here, so reading goes on right behind the name and finds tags
            // inside values: for "<a title='<b>'>" the main visitor gets a, this one a and b.
            tag.finish = tag.nameEnd;
            everyTag_->tag(tag);
            everyTagAt_ = tag.nameEnd;
        }
    }

    // The tag's name and where it stands; `nameAt` is behind "<" or "</". A
    // name written with capitals is lowered into `lowered`.
    void readName(std::size_t at, std::size_t nameAt, MarkupTag& tag, std::size_t& lineHint,
                  std::u16string& lowered) const
    {
        tag.end = nameAt == at + 2;
        position(at, tag.line, tag.column, lineHint);
        std::size_t i = nameAt;
        bool upper = false;
        for (; i < text_.size() && !isSpace(text_[i]) && text_[i] != u'>' && text_[i] != u'/'; ++i)
            upper = upper || isUpper(text_[i]);
        // Without capitals the name stays a view into the document; otherwise it points into
        // lowered and holds only until that buffer takes the next name.
        tag.name = std::u16string_view(text_).substr(nameAt, i - nameAt);
        if (upper) {
            lowered.clear();
            appendLower(lowered, tag.name);
            tag.name = lowered;
        }
        tag.begin = at;
        tag.nameBegin = nameAt;
        tag.nameEnd = i;
    }

    void textContent(std::size_t from, std::size_t to)
    {
        if (from >= to) return;
        int32_t line = 0, column = 0;
        position(from, line, column);
        visitor_.text(std::u16string_view(text_).substr(from, to - from), line, column);
    }

    std::size_t skipPast(std::size_t from, std::u16string_view end) const
    {
        std::size_t at = text_.find(end, from);
        return at == std::u16string::npos ? text_.size() : at + end.size();
    }

    // Scans the markup at text_[at] == '<'; answers where scanning goes on.
    std::size_t markup(std::size_t at)
    {
        std::u16string_view rest = std::u16string_view(text_).substr(at);
        char16_t second = rest.size() > 1 ? rest[1] : 0;
        if (second == u'!' || second == u'?') {
            std::size_t finish = 0;
            if (rest.starts_with(u"<!--"sv)) finish = skipPast(at + 4, u"-->"sv);
            else if (rest.starts_with(u"<![CDATA["sv)) finish = skipPast(at + 9, u"]]>"sv);
            else if (second == u'!') finish = skipPast(at + 2, u">"sv);
            else finish = skipPast(at + 2, u"?>"sv);
            visitor_.skipped(at, finish);
            return finish;
        }
        std::size_t nameAt = at + (second == u'/' ? 2 : 1);
        // A "<" with no letter behind it is no tag, and it is not part of the text either: "a < b"
        // gives the text runs "a " and " b".
        if (nameAt >= text_.size() || !isNameStart(text_[nameAt])) return at + 1;
        MarkupTag& tag = tag_;
        reset(tag);
        readName(at, nameAt, tag, lineHint_, tagName_);
        tagRead_ = at;
        std::size_t i = attributes(tag.nameEnd, tag);
        tag.finish = i;
        visitor_.tag(tag);
        // The tag itself has been reported by now, so its raw text follows it. An end tag or
        // self-closing tag has no content to read, and taking it for an opening one would swallow
        // the markup behind it.
        if (!tag.end && !tag.selfClosing && isRawTextElement(tag.name)) return rawText(i, tag.name);
        return i;
    }

    std::size_t attributes(std::size_t i, MarkupTag& tag)
    {
        std::size_t room = 0;   // of the names written with capitals
        i = readAttributes(i, tag, room);
        if (room == 0) return i;
        // Those names lowered into one buffer made large enough for all of
        // them first, so that no view into it moves.
        attributeNames_.clear();
        attributeNames_.reserve(room);
        for (MarkupAttribute& a : tag.attributes) {
            if (std::none_of(a.name.begin(), a.name.end(), isUpper)) continue;
            std::size_t start = attributeNames_.size();
            appendLower(attributeNames_, a.name);
            // Taken right after the append, the view spans just this name: with HREF and Class
            // lowered in turn, the buffer holds "hrefclass" and the views are "href" and "class".
            a.name = std::u16string_view(attributeNames_).substr(start);
        }
        return i;
    }

    std::size_t readAttributes(std::size_t i, MarkupTag& tag, std::size_t& room)
    {
        while (i < text_.size()) {
            while (i < text_.size() && isSpace(text_[i])) ++i;
            if (i >= text_.size()) break;
            if (text_[i] == u'>') return i + 1;
            if (text_[i] == u'/') {
                if (i + 1 < text_.size() && text_[i + 1] == u'>') {
                    tag.selfClosing = true;
                    return i + 2;
                }
                ++i;
                continue;
            }
            // The "<" is left unread for run, so that the next tag is not lost: in "<a href=x <b>"
            // both a and b are reported.
            if (text_[i] == u'<') return i;   // a tag left open
            std::size_t nameAt = i;
            bool upper = false;
            for (; i < text_.size() && !isSpace(text_[i]) && text_[i] != u'=' && text_[i] != u'>' &&
                   !(text_[i] == u'/' && i + 1 < text_.size() && text_[i + 1] == u'>');
                 ++i)
                upper = upper || isUpper(text_[i]);
            MarkupAttribute a;
            a.name = std::u16string_view(text_).substr(nameAt, i - nameAt);
            a.nameBegin = nameAt;
            a.nameEnd = i;
            position(nameAt, a.line, a.column);
            std::size_t j = i;
            while (j < text_.size() && isSpace(text_[j])) ++j;
            if (j < text_.size() && text_[j] == u'=') {
                ++j;
                while (j < text_.size() && isSpace(text_[j])) ++j;
                i = value(j, a);
            }
            if (tag.attributes.size() < maxAttributes) {
                if (upper) room += a.name.size();
                tag.attributes.push_back(a);
            }
        }
        return i;
    }

    std::size_t value(std::size_t j, MarkupAttribute& a)
    {
        // An "=" at the very end of the text leaves hasValue false, while "<x a=>" has a value
        // that is empty.
        if (j >= text_.size()) return j;
        a.hasValue = true;
        char16_t quote = text_[j];
        if (quote == u'"' || quote == u'\'') {
            std::size_t close = EngineText::findUnit(text_, quote, j + 1);
            // A quote never closed takes the rest of the document as the value; the min below then
            // keeps the answer from passing the end.
            if (close == std::u16string::npos) close = text_.size();
            position(j + 1, a.line, a.column);
            a.value = std::u16string_view(text_).substr(j + 1, close - j - 1);
            a.quote = quote;
            a.valueBegin = j + 1;
            a.valueEnd = close;
            return std::min(close + 1, text_.size());
        }
        // A slash belongs to an unquoted value: "<a href=/x/>" gives "/x/" and is not
        // self-closing.
        std::size_t k = j;
        while (k < text_.size() && !isSpace(text_[k]) && text_[k] != u'>') ++k;
        position(j, a.line, a.column);
        a.value = std::u16string_view(text_).substr(j, k - j);
        a.valueBegin = j;
        a.valueEnd = k;
        return k;
    }

    static bool isRawTextElement(std::u16string_view name)
    {
        return name == u"script"sv || name == u"style"sv || name == u"textarea"sv || name == u"title"sv;
    }

    // Looks for "</" followed by the element's name in either case, so a "<" in a script's
    // comparison is passed over. The answer is the offset of the end tag's "<", not behind it, so
    // that run reads it as an ordinary tag; without an end tag the content reaches to the end of
    // the text.
    std::size_t rawText(std::size_t from, std::u16string_view element)
    {
        std::size_t i = from;
        while ((i = EngineText::findUnit(text_, u'<', i)) != std::u16string::npos) {
            if (i + 1 < text_.size() && text_[i + 1] == u'/' &&
                TextMatch::startsWith(std::u16string_view(text_).substr(i + 2), element, true))
                break;
            ++i;
        }
        std::size_t end = i == std::u16string::npos ? text_.size() : i;
        int32_t line = 0, column = 0;
        position(from, line, column);
        visitor_.rawText(element, std::u16string_view(text_).substr(from, end - from), line, column);
        // Title and textarea content is thus reported twice, as raw text and as text; an empty one
        // only as raw text.
        if (element == u"title"sv || element == u"textarea"sv) textContent(from, end);
        return end;
    }

    MarkupVisitor& visitor_;
    MarkupVisitor* everyTag_;
    std::u16string_view text_;
    const std::vector<std::size_t>& lineStarts_;
    // Index of the line last answered, from 0; the every-tag reading keeps its own because the two
    // stand at different offsets.
    std::size_t lineHint_ = 0;
    std::size_t everyTagAt_ = 0;         // where the every-tag visitor's reading goes on
    std::size_t everyTagLineHint_ = 0;
    // The tags handed to the visitors, and the names written with capitals
    // lowered, reused from tag to tag.
    MarkupTag tag_;
    std::size_t tagRead_ = std::u16string::npos;   // where tag_ begins once one is read
    MarkupTag everyTagTag_;
    std::u16string tagName_;
    std::u16string everyTagName_;
    std::u16string attributeNames_;
};

} // namespace

const MarkupAttribute* MarkupTag::attribute(std::u16string_view attributeName) const
{
    // Names are stored in lower case and compared exactly, so ask in lower case. Of a repeated
    // attribute the first counts: "href=x href=y" gives x. The pointer lasts until the tag is
    // reset.
    for (const auto& a : attributes)
        if (a.name == attributeName) return &a;
    return nullptr;
}

void scanMarkup(const TextLines& lines, MarkupVisitor& visitor, MarkupVisitor* everyTag)
{
    Scanner(lines, visitor, everyTag).run();
}

void scanMarkup(const std::vector<std::u16string>& lines, MarkupVisitor& visitor, MarkupVisitor* everyTag)
{
    // The temporary TextLines lives until this call returns, which covers the whole scan and the
    // views given out in it.
    scanMarkup(TextLines::of(lines), visitor, everyTag);
}
