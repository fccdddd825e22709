// The program store's life cycle, cursor operations and error composition.

#include "script/jkprogramstore.h"

#include "foundation/errorstorew.h"
#include "foundation/exceptionchain.h"
#include "foundation/numberformat.h"

using JkToken::TokenKind;

// The ownership bit set here decides whether the destructor or replaceErrorStore deletes the error
// store; without it the store must outlive its use here.
JkProgramStore::JkProgramStore(ErrorStoreW* errors, bool ownErrors)
    : errorStore(errors), ownership(ownErrors ? unsigned{OwnsErrorStore} : 0u)
{
}

// A pointer is deleted only when its ownership bit is set; the others belong to someone else.
JkProgramStore::~JkProgramStore()
{
    if (ownership & OwnsTokens) delete tokens;
    if (ownership & OwnsErrorStore) delete errorStore;
    if (ownership & OwnsFunctionTable) delete functionTable;
    if (ownership & OwnsSource) delete source;
}

void JkProgramStore::replaceErrorStore(ErrorStoreW* errors)
{
    // Passing the current store again must change nothing: going on would delete an owned store
    // and then keep a pointer to it.
    if (errors == errorStore) return;
    if (ownership & OwnsErrorStore) delete errorStore;
    // The new store is only borrowed, so whoever passed it remains responsible for deleting it.
    ownership &= ~OwnsErrorStore;
    errorStore = errors;
}

// The match is exact, including case. A negative fromIndex starts at 0, and passing the last
// result plus 1 finds the next entry of the same name.
int JkProgramStore::findFunction(const char16_t* name, int fromIndex) const
{
    if (!functionTable || !name) return -1;
    std::u16string_view wanted(name);
    for (unsigned i = fromIndex < 0 ? 0 : static_cast<unsigned>(fromIndex); i < functionTable->getCount(); ++i)
        if (functionTable->getPointer(i)->view() == wanted) return static_cast<int>(i);
    return -1;
}

// Looks backward from the entry before index and passes over null entries. When nullptr is
// returned, found has not been written.
JkProgramStore::Token* JkProgramStore::getPreviousToken(unsigned index, unsigned& found) const
{
    while (index > 0) {
        --index;
        if (Token* t = getToken(index)) {
            found = index;
            return t;
        }
    }
    return nullptr;
}

JkProgramStore::Token* JkProgramStore::getFollowingToken(unsigned index, unsigned& found) const
{
    for (++index; index < count; ++index) {
        if (Token* t = getToken(index)) {
            found = index;
            return t;
        }
    }
    return nullptr;
}

// ---- the cursor ----

void JkProgramStore::noMoreTokens()
{
    if (errorStore) errorStore->setError(2011062800, u"no more program tokens");
}

// Always throws. With an error store the exception carries the text composed there, without one
// only a place code.
void JkProgramStore::throwNoMoreTokens()
{
    noMoreTokens();
    if (!errorStore) throw JkPrgStore_NoMoreTokens_Exception(u"2013101802");
    StrStoreW message(std::u16string_view{});
    errorStore->getErrorText(message);
    throw JkPrgStore_NoMoreTokens_Exception(std::u16string(message.view()));
}

// Moves past the wanted token, or leaves the cursor on the wrong one, which the message then
// quotes. An error that is already set stops it at once, so the first error is kept and callers
// can chain these calls.
bool JkProgramStore::expectToken(TokenKind kind, int code, const char16_t* word, const char16_t* context)
{
    if (hasError()) return false;
    if (cursor >= count) {
        if (errorStore) errorStore->clear();
        setExpectedTokenError(code, context, word, 1);
        return false;
    }
    if (getToken(cursor)->kind == kind) {
        ++cursor;
        return true;
    }
    setExpectedTokenError(code, context, word, 1);
    return false;
}

bool JkProgramStore::expectLeftParenthesis(const char16_t* context)
{
    return expectToken(JkToken::TK_LPAREN, 98012902, u"left parenthesis", context);
}

bool JkProgramStore::expectRightParenthesis(const char16_t* context)
{
    return expectToken(JkToken::TK_RPAREN, 98012903, u"right parenthesis", context);
}

bool JkProgramStore::expectComma(const char16_t* context)
{
    return expectToken(JkToken::TK_COMMA, 98081402, u"comma", context);
}

bool JkProgramStore::expectSemicolon(const char16_t* context)
{
    return expectToken(JkToken::TK_SEMICOLON, 98081401, u"semicolon", context);
}

bool JkProgramStore::expectEndBracket(const char16_t* context)
{
    return expectToken(JkToken::TK_RBRACKET, 99072001, u"end bracket", context);
}

bool JkProgramStore::acceptSemicolon()
{
    if (hasError() || cursor >= count) return false;
    if (getToken(cursor)->kind != JkToken::TK_SEMICOLON) return false;
    ++cursor;
    return true;
}

bool JkProgramStore::acceptRightParenthesis()
{
    // Running out of tokens is an error here, unlike in acceptSemicolon and acceptComma, so a
    // caller that gets false must ask hasError before it goes on.
    if (cursor >= count) {
        noMoreTokens();
        return false;
    }
    if (getToken(cursor)->kind != JkToken::TK_RPAREN) return false;
    ++cursor;
    return true;
}

bool JkProgramStore::acceptComma()
{
    // The end of the tokens gives a plain false. Argument lists rely on the expectRightParenthesis
    // that follows to report it.
    if (cursor >= count || getToken(cursor)->kind != JkToken::TK_COMMA) return false;
    ++cursor;
    return true;
}

bool JkProgramStore::acceptVariableMarker()
{
    if (cursor >= count) {
        noMoreTokens();
        return false;
    }
    TokenKind k = getToken(cursor)->kind;
    if (k != JkToken::TK_VARIABLE && k != JkToken::TK_VARIABLE_READ) return false;
    ++cursor;
    return true;
}

bool JkProgramStore::acceptEitherToken(TokenKind kind1, TokenKind kind2, TokenKind& taken)
{
    if (hasError() || cursor >= count) return false;
    TokenKind k = getToken(cursor)->kind;
    if (k != kind1 && k != kind2) return false;
    // Written only on success; after a false answer the caller's variable is unchanged.
    taken = k;
    ++cursor;
    return true;
}

JkProgramStore::Token* JkProgramStore::acceptMethodCall()
{
    // The dot and the name are taken together or not at all. If the name is not called, the cursor
    // stays on the dot, so the caller can still read it another way.
    if (cursor + 1 >= count || getToken(cursor)->kind != JkToken::TK_METHOD_DOT) return nullptr;
    Token* name = getToken(cursor + 1);
    if (!name->isCalled) return nullptr;
    cursor += 2;
    return name;
}

void JkProgramStore::skipCallParentheses()
{
    Token* t = nextToken();
    if (!t) return;
    // A token with the PARTNER flag holds the index of its counterpart in value: a partner at 12
    // puts the cursor at 13. Any other token is given back by stepping the cursor back.
    if (t->kind == JkToken::TK_LPAREN && t->has(Token::PARTNER)) cursor = static_cast<unsigned>(t->value) + 1;
    else --cursor;
}

void JkProgramStore::skipStatementOrBlock()
{
    Token* t = nextToken();
    if (!t) return;
    // A block with a known partner is left in one jump; anything else is walked token by token up
    // to its semicolon.
    if (t->firstChar == u'{' && t->has(Token::PARTNER)) cursor = static_cast<unsigned>(t->value) + 1;
    else skipStatement(t);
}

void JkProgramStore::skipStatement(Token* first)
{
    try {
        // A quoted literal cannot start a statement, so it is reported instead of skipped over.
        if (first->isQuoted()) {
            setExpectedTokenError(98081706, u"found token '%s' where { expected to start a statement block",
                                  first->getText(), 2);
            return;
        }
        // Semicolons inside parentheses do not end the statement: in "for (a; b; c) x();" two are
        // passed at depth 1, and the one after x() ends it at depth 0. A right parenthesis at
        // depth 0 is ignored.
        int depth = 0;
        for (Token* t = first;;) {
            if (t->kind == JkToken::TK_SEMICOLON && depth == 0) return;
            if (t->kind == JkToken::TK_LPAREN) ++depth;
            else if (t->kind == JkToken::TK_RPAREN && depth > 0) --depth;
            // This comes after the semicolon test, so a statement whose semicolon is the very last
            // token still ends normally.
            if (cursor >= count) {
                std::u16string text = u"can't find end of skipped single statement; looking for ';'; inpar is " +
                                      formatInt(depth);
                if (errorStore) errorStore->setError(2005032900, text.c_str());
                return;
            }
            // The caller has already taken the first token, so the cursor is one ahead of t and
            // ends just behind the semicolon.
            t = getToken(cursor++);
        }
    } catch (const Exception& e) {
        StrStoreW text(u"*** An exception occurred (2011041184). ");
        text.appendExceptionText(e);
        text.append(u". ***");
        throw Exception(std::u16string(text.view()));
    }
}

// The cursor must already be inside the block, past its opening token. For ")" and "(", the tokens
// "a ( b ) ) c" leave the cursor on c: the first ")" closes the inner pair, the second ends the
// block.
void JkProgramStore::skipBlock(char16_t closeChar, char16_t openChar)
{
    withPlace(u"2011041186", [&] {
        const char16_t close[2] = {closeChar, 0};
        const char16_t open[2] = {openChar, 0};
        int nesting = 0;
        while (cursor < count) {
            Token* t = getToken(cursor++);
            if (*t == close) {
                if (nesting == 0) return;
                --nesting;
            } else if (*t == open) {
                ++nesting;
            }
        }
        if (errorStore)
            errorStore->setError(98081707, u"ran out of tokens trying to skip a block looking for '%s'", close);
    });
}

// ---- errors with source excerpts ----

const JkProgramStore::Token* JkProgramStore::defaultToken() const
{
    // This is the token taken last, or the first one if none was taken. A cursor beyond the end is
    // held to the last token: with 8 tokens, cursor 5 gives token 4 and cursor 11 gives token 7.
    if (count == 0) return nullptr;
    if (cursor == 0) return getToken(0);
    return getToken(cursor <= count ? cursor - 1 : count - 1);
}

void JkProgramStore::getSourceExcerpt(StrStoreW& dest, const Token* token, bool wrap) const
{
    if (!token) token = defaultToken();
    if (!source || !token) return;
    StrStoreW excerpt;
    // The length of a quoted token leaves out its two quotes, so they are added: "abc" covers 5
    // characters of source.
    source->getContextExcerpt(excerpt, static_cast<int>(token->sourcePosition),
                              static_cast<int>(token->length + (token->isQuoted() ? 2 : 0)));
    if (wrap) dest.append(u" (source: ...");
    dest.append(excerpt);
    if (wrap) dest.append(u"...)");
}

void JkProgramStore::setErrorWithSource(ErrorStoreW* errors, int code, const char16_t* text)
{
    if (!errors) return;
    StrStoreW composed(text);
    getSourceExcerpt(composed, nullptr, true);
    errors->setError(code, composed.getText());
}

void JkProgramStore::setExpectedTokenError(int code, const char16_t* context, const char16_t* what, int mode)
{
    if (!errorStore) return;
    // The excerpt is centred on the token still to be taken, since that is the misplaced one. At
    // the end of the tokens this is null, and getSourceExcerpt falls back to defaultToken.
    const Token* atCursor = peekToken();
    StrStoreW composed(std::u16string_view{});
    // In mode 1 the context is appended behind the message; in other modes it is itself the
    // message, with its first %s replaced by what.
    if (mode == 1) {
        composed.append(u"misplaced or missing ");
        composed.append(what);
        composed.append(u" where token '");
        composed.append(atCursor ? atCursor->getText() : u"(na)");
        composed.append(u"' found");
        composed.append(context);
    } else {
        std::u16string_view format(context);
        std::size_t at = format.find(u"%s");
        if (at == std::u16string_view::npos) {
            composed.append(context);
        } else {
            composed.append(format.data(), static_cast<int>(at));
            composed.append(what);
            composed.append(format.data() + at + 2);
        }
    }
    getSourceExcerpt(composed, atCursor, true);
    errorStore->setError(code, composed.getText());
}

// Appends the source text of the reference just read, from behind the nearest TK_VARIABLE to the
// last token taken. With that marker at 2 and the cursor at 6, it covers tokens 3 to 5. If no
// marker is found, it starts at token 1.
void JkProgramStore::getVariableReferenceText(StrStoreW& dest) const
{
    if (cursor == 0 || count < 2) return;
    const unsigned last = (cursor <= count ? cursor : count) - 1;
    unsigned first = 1;
    for (unsigned i = last; i >= 1; --i) {
        if (getToken(i)->kind == JkToken::TK_VARIABLE) {
            first = i + 1;
            break;
        }
    }
    // The marker itself was the last token taken, so there is no reference text yet.
    if (first > last) return;
    getSourceBetweenTokens(dest, getToken(first), getToken(last));
}

void JkProgramStore::getSourceBetweenTokens(StrStoreW& dest, const Token* first, const Token* last) const
{
    if (!source || !first || !last) return;
    const std::u16string_view text = source->view();
    const std::size_t begin = first->sourcePosition;
    const std::size_t end = last->sourcePosition + last->length;
    // A start beyond the text would make substr throw; an end beyond it is simply cut off.
    if (begin >= end || begin >= text.size()) return;
    StrStoreW piece(text.substr(begin, end - begin));
    piece.removeNonPrintable();
    dest.append(piece);
}
