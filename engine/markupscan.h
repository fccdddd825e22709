#pragma once
// A forgiving scanner of HTML and XML markup over a document's lines: tags
// with their attributes and positions, and the text between them. Comments,
// declarations and processing instructions (PHP code too) are passed over;
// the content of script, style, textarea and title is raw text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MarkupAttribute {
    std::u16string name;          // lower-case
    std::u16string value;         // as written, without quotes
    int32_t line = 0;             // 1-based position of the value (of the name when it has none)
    int32_t column = 0;
};

struct MarkupTag {
    std::u16string name;          // lower-case
    bool end = false;
    bool selfClosing = false;
    int32_t line = 0;             // 1-based position of "<"
    int32_t column = 0;
    std::vector<MarkupAttribute> attributes;

    const MarkupAttribute* attribute(std::u16string_view name) const;
};

class MarkupVisitor {
public:
    virtual ~MarkupVisitor() = default;
    virtual void tag(const MarkupTag& tag) = 0;
    // Raw text inside an element whose content is not markup (title, script...);
    // `line` and `column` (1-based, UTF-16) are where it starts.
    virtual void rawText(const std::u16string& element, std::u16string_view text, int32_t line, int32_t column) {}
};

void scanMarkup(const std::vector<std::u16string>& lines, MarkupVisitor& visitor);

// Every "<name" and "</name" as a tag without attributes, also inside
// comments, processing instructions, attribute values and raw text: all that a
// reader of the markup less forgiving than scanMarkup might take for elements.
void scanEveryTag(const std::vector<std::u16string>& lines, MarkupVisitor& visitor);
