#pragma once
// The parse errors that libgumbo records in GumboOutput::errors. Its public
// header leaves their layout out; this is the layout of libgumbo 0.10, the
// version the engine is built against (engine/CMakeLists.txt requires it).

#include <gumbo.h>

#include <cstdint>

namespace GumboErrors {

enum Type : int {
    Utf8Invalid, Utf8Truncated, Utf8Null, NumericRefNoDigits, NumericRefWithoutSemicolon, NumericRefInvalid,
    NamedRefWithoutSemicolon, NamedRefInvalid, TagStartsWithQuestion, TagEof, TagInvalid, CloseTagEmpty,
    CloseTagEof, CloseTagInvalid, ScriptEof, AttrNameEof, AttrNameInvalid, AttrDoubleQuoteEof,
    AttrSingleQuoteEof, AttrUnquotedEof, AttrUnquotedRightBracket, AttrUnquotedEquals, AttrAfterEof,
    AttrAfterInvalid, DuplicateAttr, SolidusEof, SolidusInvalid, DashesOrDoctype, CommentEof, CommentInvalid,
    CommentBangAfterDoubleDash, CommentDashAfterDoubleDash, CommentSpaceAfterDoubleDash, CommentEndBangEof,
    DoctypeEof, DoctypeInvalid, DoctypeSpace, DoctypeRightBracket, DoctypeSpaceOrRightBracket, DoctypeEnd,
    Parser, UnacknowledgedSelfClosingTag
};

// The kinds of token (libgumbo's token types).
enum Token : int { TokenDoctype, TokenStartTag, TokenEndTag, TokenComment, TokenWhitespace, TokenCharacter,
                   TokenCdata, TokenNull, TokenEof };

// The tree builder's state at an error of type Parser.
struct ParserState {
    int inputType;          // a Token
    GumboTag inputTag;
    int insertionMode;      // 0: before the doctype
    GumboVector tagStack;   // the open elements' GumboTag values, outermost first
};

struct DuplicateAttribute {
    const char* name;
    unsigned originalIndex;
    unsigned newIndex;
};

struct Error {
    int type;
    GumboSourcePosition position;
    const char* originalText;   // the input where the error's token starts
    union {
        uint64_t codepoint;
        const char* text;
        DuplicateAttribute duplicate;
        ParserState parser;
    } v;
};

} // namespace GumboErrors
