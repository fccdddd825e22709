#pragma once
// The built-in functions as the evaluator dispatches them: each name's kind
// of result, the mode its handler receives and the handler. A name whose
// handler is not there yet evaluates like any other called name.

#include "script/interpreterw.h"

struct BuiltinCall {
    JkProgramStore& program;
    JkToken::JkTokenClass& token;   // the built-in's name token (constant arguments of getValueInt)
    int mode;
    VariableStore& value;           // the expression's value
    StrStoreW* text = nullptr;      // a text answer goes here
    std::int32_t intAnswer = 0;
    double floatAnswer = 0.0;
};

enum class BuiltinResult {
    Integer,      // the value becomes an integer holding intAnswer
    Floating,     // the value becomes a double holding floatAnswer
    Text,         // the value becomes a string; the handler writes into text
    FillsValue,   // the handler fills the value itself
    Unchanged,    // the value stays as it was
};

using BuiltinHandler = void (InterpreterW::*)(BuiltinCall&);

struct BuiltinEntry {
    JkToken::TokenKind kind;
    BuiltinResult result;
    int mode;
    BuiltinHandler handler;
};

// The entry of a built-in name; null for any other kind.
const BuiltinEntry* findBuiltin(JkToken::TokenKind kind);
