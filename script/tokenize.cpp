// Tokenizing a user functions file: reading and classifying the tokens,
// folding literals at load time, compaction, variable marking and the
// function table.

#include "script/jkprogramstore.h"

#include "foundation/decimalreading.h"
#include "foundation/errorstorew.h"
#include "foundation/exceptionchain.h"

#include <unicode/uchar.h>

#include <climits>
#include <unordered_map>

using namespace JkToken;

namespace {

using Token = JkProgramStore::Token;

// The table is built on the first call and shared afterwards. Several spellings share a kind: !=
// and <> are both TK_NOT_EQUAL, $ and # are both TK_VARIABLE, and a colon is an ordinary TK_NAME.
const std::unordered_map<std::u16string_view, TokenKind>& operatorKinds()
{
    static const std::unordered_map<std::u16string_view, TokenKind> kinds = {
        {u"=", TK_ASSIGN},        {u"&=", TK_AND_ASSIGN},    {u"<<=", TK_SHL_ASSIGN},   {u"|=", TK_OR_ASSIGN},
        {u">>=", TK_SHR_ASSIGN},  {u"^=", TK_XOR_ASSIGN},    {u"/=", TK_DIV_ASSIGN},    {u"-=", TK_MINUS_ASSIGN},
        {u"%=", TK_MOD_ASSIGN},   {u"*=", TK_MUL_ASSIGN},    {u"+=", TK_PLUS_ASSIGN},   {u"*", TK_MUL},
        {u"&", TK_BITAND},        {u"<<", TK_SHL},           {u"|", TK_BITOR},          {u">>", TK_SHR},
        {u"^", TK_XOR},           {u",", TK_COMMA},          {u"--", TK_DECREMENT},     {u"==", TK_EQUAL},
        {u"=>", TK_ARROW},        {u"!", TK_NOT},            {u"/", TK_DIV},            {u">", TK_GREATER},
        {u">=", TK_GREATER_EQUAL}, {u"===", TK_IDENTICAL},   {u"!==", TK_NOT_IDENTICAL}, {u"++", TK_INCREMENT},
        {u"!=", TK_NOT_EQUAL},    {u"<>", TK_NOT_EQUAL},     {u"{", TK_LBRACE},         {u"(", TK_LPAREN},
        {u"[", TK_LBRACKET},      {u"<", TK_LESS},           {u"<=", TK_LESS_EQUAL},    {u"&&", TK_AND},
        {u"||", TK_OR},           {u"-", TK_MINUS},          {u"%", TK_MOD},            {u".", TK_DOT},
        {u"+", TK_PLUS},          {u"}", TK_RBRACE},         {u")", TK_RPAREN},         {u"]", TK_RBRACKET},
        {u";", TK_SEMICOLON},     {u"$", TK_VARIABLE},       {u"#", TK_VARIABLE},       {u":", TK_NAME},
    };
    return kinds;
}

// True for an empty text too, which classifyNumber relies on: for the literal 0 the rest after the
// leading zero is empty and still counts as digits.
bool isDigits(std::u16string_view s)
{
    for (char16_t c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Expects digits only; classifyNumber checks that first. The sum is kept in 64 bits and tested
// after each digit, so it cannot overflow before the clamp: 2147483648 gives 2147483647, however
// many digits follow.
std::int32_t clampedDecimal(std::u16string_view digits)
{
    std::int64_t v = 0;
    for (char16_t c : digits) {
        v = v * 10 + (c - u'0');
        if (v > INT_MAX) return INT_MAX;
    }
    return static_cast<std::int32_t>(v);
}

// Hexadecimal digits as an unsigned 32-bit number, saturating at 0xFFFFFFFF,
// kept as the signed integer of the same bits.
std::int32_t hexValue(std::u16string_view digits)
{
    std::uint64_t v = 0;
    for (char16_t c : digits) {
        unsigned d = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
        v = v * 16 + d;
        // Stopping here keeps v from growing further, and the cast below then reads the same bits
        // as a signed number: FFFFFFFF and 1FFFFFFFF both end as -1.
        if (v > UINT32_MAX) {
            v = UINT32_MAX;
            break;
        }
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

bool isExactlyOneDecimalPoint(std::u16string_view s)
{
    int points = 0;
    int digits = 0;
    for (char16_t c : s) {
        if (c == u'.') ++points;
        else if (c >= u'0' && c <= u'9') ++digits;
        else return false;
    }
    return points == 1 && digits > 0;
}

} // namespace

// The order of the passes matters. Classification deletes tokens by leaving null slots, compaction
// closes them, and the last two passes then use neighbours and indices without testing for null.
// After an error compaction and marking still run, but no function table is built.
void JkProgramStore::tokenize(const StrStoreExW& text, unsigned flags)
{
    tokenize_Classify(text);
    tokenize_Compact();
    tokenize_MarkVariables();
    if ((flags & BuildFunctionTable) && !hasError()) tokenize_FunctionTable();
}

void JkProgramStore::tokenize_Classify(const StrStoreExW& text)
{
    if (!errorStore) throw Exception(u"2011062400: error is NULL");
    if (ownership & OwnsTokens) delete tokens;
    tokens = new PointerArrayManagerT<Token>();
    ownership |= OwnsTokens;
    cursor = 0;
    count = 0;
    errorStore->clear();
    if (ownership & OwnsSource) delete source;
    source = new StrStoreW(text.view());
    ownership |= OwnsSource;

    unsigned position = 0;
    for (;;) {
        auto* t = new Token();
        tokens->addPointer(t);
        skipWhiteSpace(*source, position);
        t->sourcePosition = position;
        getNextToken(*t, t->lexicalFlags, *source, position, *errorStore);
        if (hasError()) break;
        t->leadChar = t->getText()[0];
        // Zero for a quoted token, so that later tests on firstChar cannot take quoted text for a
        // name or a brace; leadChar keeps the real first character.
        t->firstChar = t->isQuoted() ? 0 : t->leadChar;
        if (t->lexicalFlags & Token::LAST) break;
    }
    count = tokens->getCount();

    std::vector<unsigned> parens;
    std::vector<unsigned> braces;
    for (unsigned i = 0; i < count && !hasError(); ++i) classifyToken(i, parens, braces);
    if (hasError()) return;
    if (!braces.empty()) {
        // The front entry is the earliest brace left open. The cursor goes one past it, as
        // classifyToken does for an unmatched right bracket.
        cursor = braces.front() + 1;
        setErrorWithSource(2011062901, u"mismatched curly braces; found left brace(s) with no matching right brace(s)");
        return;
    }
    if (!parens.empty()) {
        cursor = parens.front() + 1;
        setErrorWithSource(2011070301,
                           u"mismatched parenthesis; found left parenthesis with no matching right parenthesis");
        return;
    }
    // Negative literals come first, because the operator pass collects integer arguments only from
    // single literal tokens: in getValueInt(-1) the minus must be gone before the list is read.
    tokenize_FoldNegativeLiterals();
    tokenize_Operators();
}

// Leaves a null slot instead of shifting the rest, so the indices on the bracket stacks and in
// partner values stay right until tokenize_Compact closes the gaps.
void JkProgramStore::deleteToken(unsigned index)
{
    withPlace(u"20120817129", [&] { tokens->replacePointer(nullptr, index); });
}

void JkProgramStore::setTokenToConstant(Token& token, std::int32_t value, unsigned index)
{
    token.kind = TK_INTEGER;
    token.value = value;
    token.hasIntValue = 1;
    unsigned before = 0;
    if (Token* marker = getPreviousToken(index, before); marker && marker->kind == TK_VARIABLE) deleteToken(before);
}

// Tokens must be visited in rising order, because a named constant and a left parenthesis look
// back at tokens already classified. A token that matches no rule keeps the kind it had.
void JkProgramStore::classifyToken(unsigned index, std::vector<unsigned>& parens, std::vector<unsigned>& braces)
{
    Token& t = *getToken(index);
    const std::u16string_view text = t.view();
    if (t.isQuoted()) {
        t.kind = TK_STRING;
        return;
    }
    if (text.empty() || text == u"@") {
        deleteToken(index);
        return;
    }
    const char16_t c = text[0];
    if (c == u'_' || u_isalpha(c)) {
        WordClass word{};
        if (classifyWord(text, word)) {
            if (word.isConstant) setTokenToConstant(t, word.value, index);
            else t.kind = word.kind;
        }
        return;
    }
    if (c >= u'0' && c <= u'9') {
        classifyNumber(t);
        return;
    }
    if (c == u'.') {
        t.kind = TK_DOT;
        return;
    }
    auto found = operatorKinds().find(text);
    if (found == operatorKinds().end()) return;
    t.kind = found->second;
    // tokenize_FoldNegativeLiterals uses the LOGICAL and COMPARISON flags to tell a sign from a
    // subtraction, so they have to be set in this pass.
    if (t.kind == TK_NOT || t.kind == TK_AND || t.kind == TK_OR)
        t.tokenFlags |= Token::BINARY_OPERATOR | Token::LOGICAL;
    else if (text == u"!=" || text == u"!==" || text == u"==" || c == u'<' || c == u'>')
        t.tokenFlags |= Token::BINARY_OPERATOR | Token::COMPARISON;

    switch (t.kind) {
    case TK_LPAREN: {
        parens.push_back(index);
        unsigned at = 0;
        Token* name = getPreviousToken(index, at);
        // A name directly before the parenthesis is a call. A dot before that name was classified
        // as TK_DOT earlier and now becomes TK_METHOD_DOT, as in $x.trim(). Quoted text has
        // firstChar 0 and is not taken for a name.
        if (name && name->firstChar && u_isalpha(name->firstChar)) {
            name->isCalled = 1;
            Token* dot = getPreviousToken(at, at);
            if (dot && dot->kind == TK_DOT) dot->kind = TK_METHOD_DOT;
        }
        break;
    }
    case TK_LBRACE:
        braces.push_back(index);
        break;
    case TK_RPAREN:
    case TK_RBRACE: {
        std::vector<unsigned>& stack = t.kind == TK_RPAREN ? parens : braces;
        if (stack.empty()) {
            cursor = index + 1;
            if (t.kind == TK_RPAREN)
                setErrorWithSource(2011070300, u"mismatched parenthesis; found right parenthesis with no matching "
                                               u"left parenthesis(s)");
            else
                setErrorWithSource(2011062900, u"mismatched curly braces; found right brace(s) with no matching "
                                               u"left brace(s)");
            return;
        }
        Token* open = getToken(stack.back());
        stack.pop_back();
        open->tokenFlags |= Token::PARTNER;
        // The left bracket remembers the index of its right one. This index counts deleted slots
        // too, so tokenize_Compact has to renumber it.
        open->value = static_cast<std::int32_t>(index);
        break;
    }
    default:
        break;
    }
}

// A leading zero does not mean octal: 0x10 gives 16, 010 gives 10, 0 gives 0 and 0.5 is a float.
void JkProgramStore::classifyNumber(Token& t)
{
    const std::u16string_view text = t.view();
    if (text[0] == u'0') {
        const std::u16string_view rest = text.substr(1);
        if (!rest.empty() && (rest[0] == u'x' || rest[0] == u'X')) {
            t.kind = TK_INTEGER;
            t.value = hexValue(rest.substr(1));
        } else if (isDigits(rest)) {
            t.kind = TK_INTEGER;
            t.value = clampedDecimal(rest);
        } else if (isExactlyOneDecimalPoint(rest)) {
            t.kind = TK_FLOAT;
        } else {
            return;   // stays a name
        }
    } else if (isDigits(text)) {
        t.kind = TK_INTEGER;
        t.value = clampedDecimal(text);
    } else {
        t.kind = TK_FLOAT;
    }
    if (t.kind == TK_INTEGER) t.hasIntValue = 1;
    else t.aux().floatValue = readDecimalDouble(t.getText());
}

// Turns a minus and the integer after it into one negative literal, but only after a comma, a left
// parenthesis or a token flagged as comparison or logical. In f(-5) the literal becomes -5 and the
// minus is deleted; in $a - 5 a name stands before the minus, so the subtraction stays.
void JkProgramStore::tokenize_FoldNegativeLiterals()
{
    for (unsigned i = 0; i < count; ++i) {
        Token* minus = getToken(i);
        if (!minus || minus->kind != TK_MINUS) continue;
        unsigned at = 0;
        unsigned unused = 0;
        Token* literal = getFollowingToken(i, at);
        Token* before = getPreviousToken(i, unused);
        if (!literal || !literal->hasIntValue || !before) continue;
        if (before->kind != TK_COMMA && before->kind != TK_LPAREN &&
            !(before->tokenFlags & (Token::COMPARISON | Token::LOGICAL)))
            continue;
        // Negated as unsigned because negating the smallest signed value would overflow:
        // 0x80000000 keeps its bits and stays -2147483648.
        literal->value = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(literal->value));
        deleteToken(i);
        i = at;
    }
}

void JkProgramStore::tokenize_Operators()
{
    // The nearest remaining token before i, kept as the scan goes on: a chain
    // of joined literals leaves ever more deleted slots to search back over.
    int previous = -1;
    for (unsigned i = 0; i < count; ++i) {
        Token* t = getToken(i);
        if (!t) continue;
        switch (t->kind) {
        case TK_MUL: case TK_BITAND: case TK_SHL: case TK_BITOR: case TK_SHR: case TK_XOR: case TK_DIV:
        case TK_GREATER: case TK_GREATER_EQUAL: case TK_IDENTICAL: case TK_LESS: case TK_LESS_EQUAL:
        case TK_AND: case TK_OR: case TK_MINUS: case TK_MOD:
            t->tokenFlags |= Token::BINARY_OPERATOR;
            break;
        case TK_EQUAL:
        case TK_NOT_EQUAL:
            t->tokenFlags |= Token::BINARY_OPERATOR;
            tokenize_GetSingleStringArg2(i);
            break;
        case TK_PLUS:
            i = tokenize_JoinStrings(i, previous);
            break;
        case BI_getValueInt:
        case BI_getValueString:
            tokenize_GetIntParamList(i);
            break;
        case BI_setToVar: {
            unsigned at = i;
            // The first token after the name is taken to be the left parenthesis, the second the
            // variable marker. The marker is deleted because InterpreterW::methodWithArgument
            // reads the reference without accepting a marker first.
            Token* second = getFollowingToken(i, at) ? getFollowingToken(at, at) : nullptr;
            if (second && second->kind == TK_VARIABLE) deleteToken(at);
            break;
        }
        default:
            break;
        }
        // Not updated when the token at i was deleted, so after a join previous still names the
        // literal on the left, ready for the next plus.
        if (getToken(i)) previous = static_cast<int>(i);
    }
}

// Moves a quoted literal that is the whole right side of == or != into the operator token. That
// holds only when a right parenthesis or an unquoted left brace follows; if a plus follows, the
// literal stays where it is.
void JkProgramStore::tokenize_GetSingleStringArg2(unsigned index)
{
    Token* op = getToken(index);
    if (!op) throw Exception(u"JkProgramStore::tokenize_GetSingleStringArg2: functoken is NULL");
    unsigned at = 0;
    unsigned unused = 0;
    Token* literal = getFollowingToken(index, at);
    if (!literal || !literal->isQuoted()) return;
    Token* after = getFollowingToken(at, unused);
    if (!after || (after->firstChar != u'{' && after->kind != TK_RPAREN)) return;
    // The token must survive leaving the list, since the operator keeps it as linkedToken.
    withPlace(u"2012082000", [&] { tokens->setPointer(nullptr, at); });
    delete op->linkedToken;
    op->linkedToken = literal;
    op->tokenFlags |= Token::LINKED_LITERAL;
}

// Joins the quoted literals on both sides of a "+" (`before`: the nearest
// remaining token before it, -1 for none); returns the index from which the
// scan goes on.
unsigned JkProgramStore::tokenize_JoinStrings(unsigned index, int before)
{
    Token* plus = getToken(index);
    unsigned after = 0;
    Token* left = before < 0 ? nullptr : getToken(static_cast<unsigned>(before));
    Token* right = getFollowingToken(index, after);
    if (!left || !right || !left->isQuoted() || !right->isQuoted()) {
        plus->tokenFlags |= Token::BINARY_OPERATOR;
        return index;
    }
    // The left literal collects the text. For "a" + "b" + "c" in slots 0 to 4, slot 0 first
    // becomes ab, the scan goes on after slot 2, and the plus in slot 3 finds slot 0 again and
    // makes it abc.
    left->append(*right);
    deleteToken(index);
    deleteToken(after);
    return after;
}

// Moves the leading integer literals of a call into aux.intList and deletes them with the commas
// behind them. getValueInt(3, $x) stores 3 and leaves ( $x ); getValueInt(3, 4) stores both and
// leaves no parentheses, which CONSTANT_ARGUMENTS records.
unsigned JkProgramStore::tokenize_GetIntParamList(unsigned index)
{
    Token* call = getToken(index);
    if (!call) throw Exception(u"JkProgramStore::tokenize_GetIntParamList(): functoken is NULL");
    unsigned open = 0;
    Token* paren = getFollowingToken(index, open);
    if (!paren || paren->kind != TK_LPAREN) return index;
    Token::AuxDataClass& aux = call->aux();
    delete aux.intList;
    aux.intList = new IntStoreW();
    unsigned position = open;
    for (;;) {
        unsigned literalAt = 0;
        unsigned nextAt = 0;
        Token* literal = getFollowingToken(position, literalAt);
        if (!literal || !literal->hasIntValue) break;
        Token* next = getFollowingToken(literalAt, nextAt);
        // A literal counts only as a whole argument: in getValueInt(3 + $x) a plus follows the 3,
        // so nothing is taken.
        if (!next || (next->kind != TK_COMMA && next->kind != TK_RPAREN)) break;
        aux.intList->append(literal->value);
        deleteToken(literalAt);
        const bool closing = next->kind == TK_RPAREN;
        deleteToken(nextAt);
        if (closing) {
            deleteToken(open);
            call->tokenFlags |= Token::CONSTANT_ARGUMENTS;
            break;
        }
        position = nextAt;
    }
    if (aux.intList->getCount() == 0) {
        delete aux.intList;
        aux.intList = nullptr;
    }
    return index;
}

// deletedBefore[i] is the number of empty slots before i, which is how far the token at i moves
// down. With slots 2 and 3 deleted, a partner index of 6 becomes 4.
void JkProgramStore::tokenize_Compact()
{
    if (!tokens) return;
    std::vector<unsigned> deletedBefore(count + 1, 0);
    for (unsigned i = 0; i < count; ++i) deletedBefore[i + 1] = deletedBefore[i] + (getToken(i) ? 0 : 1);
    if (deletedBefore[count] != 0) {
        for (unsigned i = 0; i < count; ++i) {
            Token* t = getToken(i);
            if (!t || !t->has(Token::PARTNER)) continue;
            const unsigned partner = static_cast<unsigned>(t->value);
            if (partner >= count || !getToken(partner))
                throw Exception(u"JkProgramStore::tokenize_Compact(): reference to deleted token");
            t->value = static_cast<std::int32_t>(partner - deletedBefore[partner]);
        }
    }
    count = tokens->compactArray(1);
}

// Narrows TK_VARIABLE where a plain name follows the marker and the token after it settles the
// use: $a before a right parenthesis becomes a read, $a before = an assignment, while $a before a
// left bracket keeps the general kind. The scan starts at 1 because the literal test looks at i -
// 1.
void JkProgramStore::tokenize_MarkVariables()
{
    for (unsigned i = 1; i < count; ++i) {
        Token* t = getToken(i);
        if (t->kind == TK_COMMA || t->kind == TK_LBRACE || t->kind == TK_RPAREN) {
            Token* before = getToken(i - 1);
            if (before->isQuoted()) before->tokenFlags |= Token::LITERAL_OPERAND;
        }
        if (t->kind != TK_VARIABLE || i + 2 >= count) continue;
        const char16_t lead = getToken(i + 1)->leadChar;
        const bool plainName = lead == u'_' || (lead < 0x80 && u_isalpha(lead));
        if (!plainName) continue;
        const TokenKind third = getToken(i + 2)->kind;
        if (third == TK_COMMA || third == TK_LBRACE || third == TK_RPAREN || third == TK_SEMICOLON)
            t->kind = TK_VARIABLE_READ;
        else if (third == TK_ASSIGN)
            t->kind = TK_VARIABLE_ASSIGN;
    }
}

// Records the token after each unquoted word function, with the index just behind that name: for
// function at 10 and foo at 11 the entry is foo with 12. Names are not compared, so a repeated
// name gets a second entry.
void JkProgramStore::tokenize_FunctionTable()
{
    if (ownership & OwnsFunctionTable) delete functionTable;
    functionTable = new PointerArrayManagerT<StrStoreExW>();
    ownership |= OwnsFunctionTable;
    for (unsigned i = 0; i + 1 < count; ++i) {
        Token* t = getToken(i);
        if (t->isQuoted() || *t != u"function") continue;
        auto* entry = new StrStoreExW();
        entry->setStringAndStringLength(getToken(i + 1)->getText(), -1);
        entry->indexNumber = i + 2;
        functionTable->addPointer(entry);
    }
}
