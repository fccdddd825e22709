#pragma once
// The style sheets and scripts of a page, collected during the markup scan
// with where each starts in the page: the text of style elements (without a
// type, or of type text/css) and of script elements (classic scripts of a
// JavaScript type, and modules; not JSON, templates and other data), and the
// values of style attributes and of event handler attributes ("on...").

#include "engine/markupscan.h"
#include "engine/resultdata.h"

class EmbeddedCode : public MarkupVisitor {
public:
    enum class Kind { StyleSheet, Declarations, Script, Module, Handler };
    struct Piece {
        Kind kind;
        std::u16string text;   // character references of attribute values decoded
        int32_t line;
        int32_t column;
        // For a value with references decoded: the value as written, and the
        // offset in it of each character of `text` (and of its end).
        std::u16string written;
        std::vector<std::size_t> writtenOffsets;

        // Moves a message placed in `text` to where it stands in the page.
        void placeInPage(Message& m) const;
    };

    void tag(const MarkupTag& tag) override;
    void rawText(std::u16string_view element, std::u16string_view text, int32_t line, int32_t column) override;

    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    void attribute(Kind kind, const MarkupAttribute& a);

    std::vector<Piece> pieces_;
    bool cssStyle_ = false;           // the style element being read holds CSS
    int scriptKind_ = 0;              // the script element being read: 0 data, 1 script, 2 module
};
