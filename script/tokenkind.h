#pragma once
// The token kinds of the script language: the lexical kinds, then one kind per
// statement keyword, built-in function, value method and reserved name.

#include <cstdint>
#include <string_view>

namespace JkToken {

// Built-in functions, in the order of their kinds (from BI_First up).
#define ZORP_SCRIPT_BUILTINS(X)                                                                            \
    X(ShellExecute) X(beginsWithCase) X(beginsWithNoCase) X(checkArray) X(checkString) X(checkStringEx)       \
    X(checkVersion) X(clearCookies) X(convertString) X(convertStringEx) X(date) X(decodeUrl) X(deleteFile)    \
    X(dissect) X(encodeUrl) X(endsWithCase) X(endsWithNoCase) X(existsFile) X(getFileInfo) X(getMidString)    \
    X(getSourceLine) X(getValueFloat) X(getValueInt) X(getValueString) X(isDefined) X(isSet) X(json_decode)   \
    X(json_encode) X(ltrim) X(matchCase) X(matchNoCase) X(matchNumber) X(matchRegEx) X(playSound)            \
    X(pluralize) X(random) X(readFile) X(replaceRegEx) X(replaceStringCase) X(replaceStringNoCase) X(rtrim)   \
    X(setInt) X(setPriority) X(strcmp) X(stricmp) X(stripos) X(strlen) X(strncmp) X(strnicmp) X(strpos)       \
    X(time) X(toInt) X(toLower) X(toString) X(toStringF) X(toUpper) X(trim) X(unDefine) X(unset) X(writeFile)

// Value-method names that are no built-in name as well.
#define ZORP_SCRIPT_METHODS(X)                                                                              \
    X(arrayLength) X(hasValue) X(hasValueNoCase) X(insert) X(isArray) X(isEmpty) X(isEmpty2) X(isInt)          \
    X(isNotEmpty) X(isNotSet) X(isString) X(isZero) X(reset) X(resetArray) X(resetInt) X(resetStringSetCase)  \
    X(resetStringSetNoCase) X(resetString) X(setToVar) X(stringLength) X(toFloat)

// Names classified without a meaning of their own.
#define ZORP_SCRIPT_RESERVED(X) X(addLink) X(array) X(array_search)

enum TokenKind : std::int32_t {
    TK_NAME = 1,
    TK_ASSIGN,
    TK_AND_ASSIGN,
    TK_SHL_ASSIGN,
    TK_OR_ASSIGN,
    TK_SHR_ASSIGN,
    TK_XOR_ASSIGN,
    TK_DIV_ASSIGN,
    TK_MINUS_ASSIGN,
    TK_MOD_ASSIGN,
    TK_MUL_ASSIGN,
    TK_PLUS_ASSIGN,
    TK_MUL,
    TK_BITAND,
    TK_SHL,
    TK_BITOR,
    TK_SHR,
    TK_XOR,
    TK_COMMA,
    TK_DECREMENT,
    TK_EQUAL,
    TK_ARROW,
    TK_NOT,
    TK_FLOAT,
    TK_DIV,
    TK_GREATER,
    TK_GREATER_EQUAL,
    TK_IDENTICAL,
    TK_NOT_IDENTICAL,
    TK_INCREMENT,
    TK_NOT_EQUAL,
    TK_INTEGER,
    TK_LBRACE,
    TK_LPAREN,
    TK_LBRACKET,
    TK_LESS,
    TK_LESS_EQUAL,
    TK_AND,
    TK_OR,
    TK_MINUS,
    TK_MOD,
    TK_DOT,
    TK_METHOD_DOT,
    TK_PLUS,
    TK_STRING,
    TK_RBRACE,
    TK_RPAREN,
    TK_RBRACKET,
    TK_SEMICOLON,
    TK_VARIABLE,
    TK_VARIABLE_READ,
    TK_VARIABLE_ASSIGN,   // 52

    TK_DO,
    TK_ELSE,
    TK_FOR,
    TK_IF,
    TK_RETURN,
    TK_WHILE,

#define ZORP_KIND(name) BI_##name,
    ZORP_SCRIPT_BUILTINS(ZORP_KIND)
    ZORP_SCRIPT_METHODS(ZORP_KIND)
    ZORP_SCRIPT_RESERVED(ZORP_KIND)
#undef ZORP_KIND

    BI_CurrentTarget = 20001,
    BI_CurrentTargetWithRedirect,
    BI_ProgressMessage,
    BI_addTarget,
    BI_addTarget_ASync,
};

// "getStringStartIndex" is the second name of stripos.
constexpr TokenKind BI_getStringStartIndex = BI_stripos;

// The kind or named-constant value of a word. False for a plain name.
struct WordClass {
    TokenKind kind;
    bool isConstant;
    std::int32_t value;
};
bool classifyWord(std::u16string_view word, WordClass& out);

} // namespace JkToken
