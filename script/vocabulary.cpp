// The vocabulary of the script language: keywords, built-in names, value
// methods, reserved names and named constants, looked up by exact text.

#include "script/tokenkind.h"

#include <unordered_map>

namespace JkToken {

namespace {

using Table = std::unordered_map<std::u16string_view, WordClass>;

// The keys are views of string literals, which live as long as the program, so the table may keep
// them. emplace drops a word that is already there: on a duplicate the first entry wins.
Table makeTable()
{
    Table t;
    auto kind = [&](std::u16string_view word, TokenKind k) { t.emplace(word, WordClass{k, false, 0}); };
    // A constant reaches the parser as an integer token that carries its value: MSG_ERROR becomes
    // {TK_INTEGER, true, 16}.
    auto constant = [&](std::u16string_view word, std::int32_t v) { t.emplace(word, WordClass{TK_INTEGER, true, v}); };

    kind(u"do", TK_DO);
    kind(u"else", TK_ELSE);
    kind(u"for", TK_FOR);
    kind(u"if", TK_IF);
    kind(u"return", TK_RETURN);
    kind(u"while", TK_WHILE);
// Turns a bare name from the lists into text and token kind at once: ZORP_WORD(abc) expands to
// kind(u"abc", BI_abc);.
#define ZORP_WORD(name) kind(u## #name, BI_##name);
    ZORP_SCRIPT_BUILTINS(ZORP_WORD)
    ZORP_SCRIPT_METHODS(ZORP_WORD)
    ZORP_SCRIPT_RESERVED(ZORP_WORD)
#undef ZORP_WORD
    kind(u"getStringStartIndex", BI_getStringStartIndex);
    kind(u"CurrentTarget", BI_CurrentTarget);
    kind(u"CurrentTargetWithRedirect", BI_CurrentTargetWithRedirect);
    kind(u"ProgressMessage", BI_ProgressMessage);
    kind(u"addTarget", BI_addTarget);
    kind(u"addTarget_ASync", BI_addTarget_ASync);

    constant(u"MSG_WARNING", 8);
    constant(u"MSG_ERROR", 16);
    constant(u"MSG_COMMENT", 32);
    constant(u"MSG_MESSAGE", 64);
    constant(u"MSGBOX_INFORMATION", 1);
    constant(u"MSGBOX_ERROR", 2);
    constant(u"MSGBOX_WARNING", 4);
    constant(u"MSGBOX_YESNOQUESTION", 128);
    constant(u"SET_ATTRIBUTE", 1);
    constant(u"SET_ATTVALUE", 2);
    constant(u"SET_ATTANDATTVALUE", 3);
    constant(u"SET_NOCASECHECK", 4);
    constant(u"SET_NOVALUEREQUIRED", 8);
    constant(u"true", 1);
    constant(u"t", 1);
    constant(u"false", 0);
    constant(u"f", 0);
    return t;
}

} // namespace

// The table is built on the first call. The match is case-sensitive, and `out` is left untouched
// when the word is unknown.
bool classifyWord(std::u16string_view word, WordClass& out)
{
    static const Table table = makeTable();
    auto it = table.find(word);
    if (it == table.end()) return false;
    out = it->second;
    return true;
}

} // namespace JkToken
