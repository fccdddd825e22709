#include "engine/markupscan.h"

#include "engine/text.h"
#include "foundation/textmatch.h"

#include <algorithm>

namespace {

constexpr std::size_t maxAttributes = 1000;

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool isNameStart(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

class Scanner {
public:
    Scanner(const std::vector<std::u16string>& lines, MarkupVisitor& visitor, bool everyTag)
        : visitor_(visitor), everyTag_(everyTag)
    {
        std::size_t total = 0;
        for (const auto& line : lines) total += line.size() + 1;
        text_.reserve(total);
        for (const auto& line : lines) {
            lineStarts_.push_back(text_.size());
            text_ += line;
            text_ += u'\n';
        }
    }

    void run()
    {
        std::size_t i = 0;
        while ((i = text_.find(u'<', i)) != std::u16string::npos) i = markup(i);
    }

private:
    void position(std::size_t offset, int32_t& line, int32_t& column) const
    {
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        std::size_t index = static_cast<std::size_t>(it - lineStarts_.begin()) - 1;
        line = static_cast<int32_t>(index + 1);
        column = static_cast<int32_t>(offset - lineStarts_[index] + 1);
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
        if (!everyTag_) {
            if (rest.starts_with(u"<!--")) return skipPast(at + 4, u"-->");
            if (rest.starts_with(u"<![CDATA[")) return skipPast(at + 9, u"]]>");
            if (rest.starts_with(u"<!")) return skipPast(at + 2, u">");
            if (rest.starts_with(u"<?")) return skipPast(at + 2, u"?>");
        }
        bool end = rest.starts_with(u"</");
        std::size_t nameAt = at + (end ? 2 : 1);
        if (nameAt >= text_.size() || !isNameStart(text_[nameAt])) return at + 1;
        MarkupTag tag;
        tag.end = end;
        position(at, tag.line, tag.column);
        std::size_t i = nameAt;
        while (i < text_.size() && !isSpace(text_[i]) && text_[i] != u'>' && text_[i] != u'/') ++i;
        tag.name = EngineText::lowerAscii(std::u16string_view(text_).substr(nameAt, i - nameAt));
        if (everyTag_) {
            visitor_.tag(tag);
            return i;
        }
        i = attributes(i, tag);
        visitor_.tag(tag);
        if (!tag.end && !tag.selfClosing && isRawTextElement(tag.name)) return rawText(i, tag.name);
        return i;
    }

    std::size_t attributes(std::size_t i, MarkupTag& tag)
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
            if (text_[i] == u'<') return i;   // a tag left open
            std::size_t nameAt = i;
            while (i < text_.size() && !isSpace(text_[i]) && text_[i] != u'=' && text_[i] != u'>' &&
                   !(text_[i] == u'/' && i + 1 < text_.size() && text_[i + 1] == u'>'))
                ++i;
            MarkupAttribute a;
            a.name = EngineText::lowerAscii(std::u16string_view(text_).substr(nameAt, i - nameAt));
            position(nameAt, a.line, a.column);
            std::size_t j = i;
            while (j < text_.size() && isSpace(text_[j])) ++j;
            if (j < text_.size() && text_[j] == u'=') {
                ++j;
                while (j < text_.size() && isSpace(text_[j])) ++j;
                i = value(j, a);
            }
            if (tag.attributes.size() < maxAttributes) tag.attributes.push_back(std::move(a));
        }
        return i;
    }

    std::size_t value(std::size_t j, MarkupAttribute& a)
    {
        if (j >= text_.size()) return j;
        char16_t quote = text_[j];
        if (quote == u'"' || quote == u'\'') {
            std::size_t close = text_.find(quote, j + 1);
            if (close == std::u16string::npos) close = text_.size();
            position(j + 1, a.line, a.column);
            a.value = text_.substr(j + 1, close - j - 1);
            return std::min(close + 1, text_.size());
        }
        std::size_t k = j;
        while (k < text_.size() && !isSpace(text_[k]) && text_[k] != u'>') ++k;
        position(j, a.line, a.column);
        a.value = text_.substr(j, k - j);
        return k;
    }

    static bool isRawTextElement(const std::u16string& name)
    {
        return name == u"script" || name == u"style" || name == u"textarea" || name == u"title";
    }

    std::size_t rawText(std::size_t from, const std::u16string& element)
    {
        std::u16string close = u"</" + element;
        std::size_t i = from;
        while ((i = text_.find(u"</", i)) != std::u16string::npos) {
            if (TextMatch::startsWith(std::u16string_view(text_).substr(i), close, true)) break;
            i += 2;
        }
        std::size_t end = i == std::u16string::npos ? text_.size() : i;
        int32_t line = 0, column = 0;
        position(from, line, column);
        visitor_.rawText(element, std::u16string_view(text_).substr(from, end - from), line, column);
        return end;
    }

    MarkupVisitor& visitor_;
    bool everyTag_;
    std::u16string text_;
    std::vector<std::size_t> lineStarts_;
};

} // namespace

const MarkupAttribute* MarkupTag::attribute(std::u16string_view attributeName) const
{
    for (const auto& a : attributes)
        if (a.name == attributeName) return &a;
    return nullptr;
}

void scanMarkup(const std::vector<std::u16string>& lines, MarkupVisitor& visitor)
{
    Scanner(lines, visitor, false).run();
}

void scanEveryTag(const std::vector<std::u16string>& lines, MarkupVisitor& visitor)
{
    Scanner(lines, visitor, true).run();
}
