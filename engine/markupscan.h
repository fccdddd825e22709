#pragma once
// A forgiving scanner of HTML and XML markup over a document's lines: tags
// with their attributes and positions, and the text between them. Comments,
// declarations and processing instructions (PHP code too) are passed over;
// the content of script, style, textarea and title is raw text. Offsets count
// UTF-16 units in the lines joined with a "\n" after each line.
//
// Names and values are views into the scanner's text, valid while the visitor
// is called: a visitor copies what it keeps.

#include "engine/textlines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MarkupAttribute {
    std::u16string_view name;     // lower-case
    std::u16string_view value;    // as written, without quotes
    int32_t line = 0;             // 1-based position of the value (of the name when it has none)
    int32_t column = 0;
    std::size_t nameBegin = 0, nameEnd = 0;     // offsets of the name as written
    std::size_t valueBegin = 0, valueEnd = 0;   // offsets of the value without its quotes
    char16_t quote = 0;                         // '"', '\'' or 0 (unquoted or no value)
    bool hasValue = false;
};

struct MarkupTag {
    std::u16string_view name;     // lower-case
    bool end = false;
    bool selfClosing = false;
    int32_t line = 0;             // 1-based position of "<"
    int32_t column = 0;
    std::size_t begin = 0;                       // offset of "<"
    std::size_t nameBegin = 0, nameEnd = 0;      // offsets of the name as written
    std::size_t finish = 0;                      // offset behind the tag
    std::vector<MarkupAttribute> attributes;

    const MarkupAttribute* attribute(std::u16string_view name) const;
};

class MarkupVisitor {
public:
    virtual ~MarkupVisitor() = default;
    virtual void tag(const MarkupTag& tag) = 0;
    // Raw text inside an element whose content is not markup (title, script...);
    // `line` and `column` (1-based, UTF-16) are where it starts.
    virtual void rawText(std::u16string_view element, std::u16string_view text, int32_t line, int32_t column) {}
    // A comment, declaration, CDATA section or processing instruction passed over.
    virtual void skipped(std::size_t begin, std::size_t finish) {}
    // The document's text content, at the 1-based position of its first
    // character (a run may span lines): what stands between markup, and the
    // content of title and textarea; never script or style.
    virtual void text(std::u16string_view text, int32_t line, int32_t column) {}
};

// `everyTag`, when given, is handed in the same reading every "<name" and
// "</name" as a tag without attributes, also inside comments, processing
// instructions, attribute values and raw text: all that a reader of the markup
// less forgiving than this scanner might take for elements.
void scanMarkup(const TextLines& lines, MarkupVisitor& visitor, MarkupVisitor* everyTag = nullptr);
void scanMarkup(const std::vector<std::u16string>& lines, MarkupVisitor& visitor, MarkupVisitor* everyTag = nullptr);
