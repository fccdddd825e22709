#pragma once
// Colour and syntax schemes as edit documents hold them. A scheme file is a
// small XML file read with the node-tree reader:
//
//   <scheme kind="syntax" lexer="HTML">          lexer optional: none = plain text
//     <style id="1" fore="#000080" bold="1"/>    colours of the lexer's styles
//   </scheme>
//
//   <scheme kind="color">
//     <default fore="#000000"/>                  the colour of text no style colours
//   </scheme>
//
// The background and font are the view's own (the editor options).
//
// A file that cannot be read, is not such a tree, names an unknown lexer or
// gives a colour that is not "#rrggbb" does not load.

#include "foundation/strstorew.h"

#include <QColor>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QsciLexer;
class QObject;

class EditScheme {
public:
    struct StyleColours {
        int style = 0;
        std::optional<QColor> fore;
        std::optional<QColor> back;
        bool bold = false;
        bool italic = false;
    };

    explicit EditScheme(std::u16string_view name) : name(name) {}

    // True when loaded; otherwise the reason says why not.
    bool loadFile(const char16_t* path, StrStoreW& reason);

    std::u16string name;
    std::u16string lexer;              // empty: plain text
    std::optional<QColor> defaultFore; // colour schemes
    std::vector<StyleColours> styles;  // syntax schemes
};

// The schemes of one kind, in the order added; names compare without case.
class EditSchemeCollection {
public:
    EditScheme* add(std::u16string_view name);
    const EditScheme* find(std::u16string_view name) const;
    void remove(const EditScheme* item);
    std::size_t count() const { return items.size(); }

private:
    std::vector<std::unique_ptr<EditScheme>> items;
};

// The lexers a syntax scheme can name: "HTML" (also XHTML and PHP), "CSS",
// "JavaScript", "XML", "CPP", "Pascal", "Perl", "Python", "Lua", "SQL", "TCL".
bool isKnownLexer(std::u16string_view name);
// A new lexer of that name, or null for an unknown or empty name.
QsciLexer* createLexer(std::u16string_view name, QObject* parent);
