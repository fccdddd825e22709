#pragma once
// JkProgramStore: a tokenized user functions file with its read cursor, its
// function table and the operations that take, expect, accept and skip
// tokens and compose errors with an excerpt of the source.

#include "foundation/errorstorew.h"
#include "foundation/exception.h"
#include "foundation/pointerarraymanagert.h"
#include "foundation/strstoreexw.h"
#include "script/jktoken.h"

#include <vector>

// Raised when evaluation needs a token after the last one; the message is the
// program's current error.
class JkPrgStore_NoMoreTokens_Exception : public Exception {
public:
    using Exception::Exception;
    const char16_t* className() const override { return u"JkPrgStore_NoMoreTokens_Exception"; }
};

class JkProgramStore {
public:
    using Token = JkToken::JkTokenClass;

    enum : unsigned {   // ownership
        OwnsTokens = 0x1,
        OwnsErrorStore = 0x2,
        OwnsFunctionTable = 0x4,
        OwnsSource = 0x8,
    };
    static constexpr unsigned BuildFunctionTable = 0x1;   // tokenize flag

    // A store reporting into `errors`; with `ownErrors` the store deletes it.
    explicit JkProgramStore(ErrorStoreW* errors, bool ownErrors);
    ~JkProgramStore();
    JkProgramStore(const JkProgramStore&) = delete;
    JkProgramStore& operator=(const JkProgramStore&) = delete;

    // Tokenizing and lookup.
    void tokenize(const StrStoreExW& source, unsigned flags);
    int findFunction(const char16_t* name, int fromIndex) const;
    Token* getToken(unsigned index) const { return tokens ? tokens->getPointer(index) : nullptr; }
    Token* getPreviousToken(unsigned index, unsigned& found) const;
    Token* getFollowingToken(unsigned index, unsigned& found) const;

    // Puts another error store in place of the current one; an owned one is deleted.
    void replaceErrorStore(ErrorStoreW* errors);
    bool hasError() const { return errorStore && errorStore->code != 0; }

    // The cursor.
    Token* nextToken()
    {
        if (cursor < count) return tokens->getPointer(cursor++);
        noMoreTokens();
        return nullptr;
    }
    Token* peekToken() const { return cursor < count ? tokens->getPointer(cursor) : nullptr; }
    void noMoreTokens();
    [[noreturn]] void throwNoMoreTokens();
    bool expectLeftParenthesis(const char16_t* context);
    bool expectRightParenthesis(const char16_t* context);
    bool expectComma(const char16_t* context);
    bool expectSemicolon(const char16_t* context);
    bool expectEndBracket(const char16_t* context);
    bool acceptSemicolon();
    bool acceptRightParenthesis();
    bool acceptComma();
    bool acceptVariableMarker();
    bool acceptEitherToken(JkToken::TokenKind kind1, JkToken::TokenKind kind2, JkToken::TokenKind& taken);
    Token* acceptMethodCall();
    void skipCallParentheses();
    void skipStatementOrBlock();
    void skipStatement(Token* first);
    void skipBlock(char16_t closeChar, char16_t openChar);

    // Errors with source excerpts.
    void getSourceExcerpt(StrStoreW& dest, const Token* token, bool wrap) const;
    void setErrorWithSource(ErrorStoreW* errors, int code, const char16_t* text);
    void setErrorWithSource(int code, const char16_t* text) { setErrorWithSource(errorStore, code, text); }
    void setExpectedTokenError(int code, const char16_t* context, const char16_t* what, int mode);
    void getVariableReferenceText(StrStoreW& dest) const;
    void getSourceBetweenTokens(StrStoreW& dest, const Token* first, const Token* last) const;

    ErrorStoreW* errorStore = nullptr;
    unsigned cursor = 0;
    unsigned count = 0;
    unsigned ownership = 0;
    PointerArrayManagerT<Token>* tokens = nullptr;
    PointerArrayManagerT<StrStoreExW>* functionTable = nullptr;
    StrStoreW* source = nullptr;
    unsigned char returnFlag = 0;

private:
    void tokenize_Classify(const StrStoreExW& text);
    void classifyToken(unsigned index, std::vector<unsigned>& parens, std::vector<unsigned>& braces);
    void classifyNumber(Token& token);
    void tokenize_FoldNegativeLiterals();
    void tokenize_Operators();
    void tokenize_GetSingleStringArg2(unsigned index);
    unsigned tokenize_JoinStrings(unsigned index, int before);
    unsigned tokenize_GetIntParamList(unsigned index);
    void tokenize_Compact();
    void tokenize_MarkVariables();
    void tokenize_FunctionTable();
    void deleteToken(unsigned index);
    void setTokenToConstant(Token& token, std::int32_t value, unsigned index);

    bool expectToken(JkToken::TokenKind kind, int code, const char16_t* word, const char16_t* context);
    const Token* defaultToken() const;
};
