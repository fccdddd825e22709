#pragma once
// One token of a user functions file, and the lexer that reads it.

#include "foundation/intstorew.h"
#include "foundation/strstorew.h"
#include "script/tokenkind.h"

#include <cstdint>

class ErrorStoreW;

// A text holder that allocates no buffer until text is stored.
class StrStoreW_NoPreAlloc : public StrStoreW {
public:
    StrStoreW_NoPreAlloc();

private:
    static const StrStoreW& unallocated();
};

namespace JkToken {

class JkTokenClass : public StrStoreW_NoPreAlloc {
public:
    enum : unsigned {   // tokenFlags
        PARTNER = 0x1,
        CONSTANT_ARGUMENTS = 0x2,
        COMPARISON = 0x4,
        LOGICAL = 0x8,
        LINKED_LITERAL = 0x10,
        BINARY_OPERATOR = 0x20,
        LITERAL_OPERAND = 0x40,
    };
    enum : unsigned {   // lexicalFlags
        QUOTED = 0x1,
        LAST = 0x2,
        DOUBLE_QUOTED = 0x4,
    };

    class AuxDataClass {
    public:
        AuxDataClass() = default;
        ~AuxDataClass();
        AuxDataClass(const AuxDataClass&) = delete;
        AuxDataClass& operator=(const AuxDataClass&) = delete;

        IntStoreW* intList = nullptr;   // owned: constant arguments of getValueInt/getValueString
        double floatValue = 0.0;        // the value of a float literal
    };

    JkTokenClass() = default;
    ~JkTokenClass();
    JkTokenClass(const JkTokenClass&) = delete;
    JkTokenClass& operator=(const JkTokenClass&) = delete;

    bool isQuoted() const { return lexicalFlags & QUOTED; }
    bool has(unsigned flag) const { return tokenFlags & flag; }
    AuxDataClass& aux();

    unsigned tokenFlags = 0;
    unsigned lexicalFlags = 0;
    unsigned char hasIntValue = 0;
    unsigned char isCalled = 0;
    char16_t firstChar = 0;
    char16_t leadChar = 0;
    JkTokenClass* linkedToken = nullptr;   // owned
    unsigned sourcePosition = 0;
    TokenKind kind = TK_NAME;
    std::int32_t value = 0;
    AuxDataClass* auxData = nullptr;       // owned
};

// Moves the position over TAB, LF, CR and space.
void skipWhiteSpace(const StrStoreW& source, unsigned& position);

// Reads one token from the position into text (empty at the end of the
// source) and moves the position past it and the white space after it.
// Errors go to the store; nothing is read while it holds one.
void getNextToken(StrStoreW& text, unsigned& lexicalFlags, const StrStoreW& source, unsigned& position,
                  ErrorStoreW& errors);

} // namespace JkToken
