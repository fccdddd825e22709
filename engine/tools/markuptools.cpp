/*
 * Turns what the markup scanner reports into changes of the work's text. The case and quote
 * visitors collect TextEdits while the text is still untouched, and applyEdits makes them all
 * afterwards in one pass. The strip visitor collects ranges to drop instead, and stripTags copies
 * out what lies between them. The scanner's offsets are used as offsets into work.text, so the
 * text must not change between the scan and the last use of an offset.
 */
#include "engine/tools/markuptools.h"

#include "engine/markupscan.h"
#include "foundation/strstorew.h"

#include <algorithm>
#include <optional>

namespace {

// Characters outside the ASCII letters come back as they are and one unit gives one unit, so a
// name keeps its length.
char16_t asciiCase(char16_t c, bool upper)
{
    if (upper && c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    if (!upper && c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
    return c;
}

// Scans the work's text: its lines as the scanner takes them.
void scanWork(const ToolWork& work, MarkupVisitor& visitor)
{
    scanMarkup(splitLines(work.text), visitor);
}

class CaseVisitor : public MarkupVisitor {
public:
    CaseVisitor(const std::u16string& text, bool upper) : text_(text), upper_(upper) {}

    void tag(const MarkupTag& tag) override
    {
        change(tag.nameBegin, tag.nameEnd);
        for (const auto& a : tag.attributes) change(a.nameBegin, a.nameEnd);
    }

    std::vector<TextEdit> edits;

private:
    // Makes an edit only when a letter really differs, so names already in the wanted case cost no
    // rewriting. With lower case wanted, "IMG" gives an edit to "img" and "img" gives none.
    void change(std::size_t begin, std::size_t end)
    {
        std::u16string name = text_.substr(begin, end - begin);
        bool changed = false;
        for (auto& c : name) {
            char16_t to = asciiCase(c, upper_);
            changed = changed || to != c;
            c = to;
        }
        if (changed) edits.push_back({begin, end, std::move(name)});
    }

    const std::u16string& text_;
    bool upper_;
};

class QuoteVisitor : public MarkupVisitor {
public:
    explicit QuoteVisitor(const std::u16string& text) : text_(text) {}

    void tag(const MarkupTag& tag) override
    {
        for (const auto& a : tag.attributes) {
            // Attributes without a value, already quoted or with an empty value range need no
            // edit.
            if (!a.hasValue || a.quote || a.valueBegin == a.valueEnd) continue;
            std::u16string_view value = std::u16string_view(text_).substr(a.valueBegin, a.valueEnd - a.valueBegin);
            // A value that opens server code ("<?php ... ?>") is not one value.
            if (value.find(u'<') != std::u16string_view::npos) continue;
            // Double quotes are the first choice: a value 5"x7 becomes '5"x7', and one that holds
            // both kinds of quote stays as written.
            char16_t quote = value.find(u'"') == std::u16string_view::npos ? u'"' : u'\'';
            if (quote == u'\'' && value.find(u'\'') != std::u16string_view::npos) continue;   // cannot be quoted
            edits.push_back({a.valueBegin, a.valueEnd, quote + std::u16string(value) + quote});
        }
    }

    std::vector<TextEdit> edits;

private:
    const std::u16string& text_;
};

class StripVisitor : public MarkupVisitor {
public:
    void tag(const MarkupTag& tag) override
    {
        // An open script or style has no range yet, because its end is known only when the next
        // tag arrives; that content is removed before the tag itself.
        if (rawFrom_) {
            // The content of script or style ends at the tag after it.
            remove(*rawFrom_, tag.begin);
            rawFrom_.reset();
        }
        remove(tag.begin, tag.finish);
        // A self-closing script or style has no content, so it must not open a range that would
        // swallow the text after it.
        if (!tag.end && !tag.selfClosing && (tag.name == u"script" || tag.name == u"style")) rawFrom_ = tag.finish;
    }

    void skipped(std::size_t begin, std::size_t finish) override { remove(begin, finish); }

    // Must be called after the scan: a script or style with no tag after it is removed up to the
    // end of the text.
    void finish(std::size_t textSize)
    {
        if (rawFrom_) remove(*rawFrom_, textSize);
    }

    std::vector<std::pair<std::size_t, std::size_t>> removed;

private:
    // Empty ranges are dropped, and a range that touches or overlaps the last one extends it: [5,
    // 9) followed by [9, 14) is kept as [5, 14).
    void remove(std::size_t begin, std::size_t end)
    {
        if (end <= begin) return;
        if (!removed.empty() && begin <= removed.back().second) {
            removed.back().second = std::max(removed.back().second, end);
            return;
        }
        removed.emplace_back(begin, end);
    }

    std::optional<std::size_t> rawFrom_;
};

std::u16string decoded(std::u16string_view text)
{
    if (text.find(u'&') == std::u16string_view::npos) return std::u16string(text);
    StrStoreW s(text);
    s.decodeCharacterReferences(nullptr, nullptr, 0);
    return std::u16string(s.view());
}

} // namespace

void changeTagCase(ToolWork& work, bool upper)
{
    CaseVisitor visitor(work.text, upper);
    scanWork(work, visitor);
    applyEdits(work.text, visitor.edits);
}

void quoteAttributeValues(ToolWork& work)
{
    QuoteVisitor visitor(work.text);
    scanWork(work, visitor);
    // One edit stands for one quoted value, so the number of edits is the count to report.
    work.changedCount = static_cast<int32_t>(visitor.edits.size());
    applyEdits(work.text, visitor.edits);
}

void stripTags(ToolWork& work, bool decodeReferences)
{
    StripVisitor visitor;
    scanWork(work, visitor);
    visitor.finish(work.text.size());
    std::u16string out;
    out.reserve(work.text.size());
    std::size_t at = 0;
    // Copies the text from `at` up to `end`. Each kept piece is decoded on its own, so characters
    // on the two sides of a removed tag are not read together as one reference.
    auto keep = [&](std::size_t end) {
        std::u16string_view piece = std::u16string_view(work.text).substr(at, end - at);
        out += decodeReferences ? decoded(piece) : std::u16string(piece);
    };
    for (const auto& [begin, end] : visitor.removed) {
        keep(begin);
        at = end;
    }
    keep(work.text.size());
    // The text ends with a line break as the document did.
    if (!out.empty() && out.back() != u'\n') out += u'\n';
    work.text = std::move(out);
}
