// json_encode and json_decode: values as JSON text and back.

#include "script/builtins.h"

#include "foundation/exceptionchain.h"

void InterpreterW::processJsonEncode(BuiltinCall& call)
{
    withPlace(u"2014040401", [&] {
        static constexpr char16_t context[] = u" for json_encode()";
        JkProgramStore& p = call.program;
        // The answer becomes undefined before any token is read, so each early return below leaves
        // it that way and not with an older value.
        call.value.setType(VariableStore::TypeUndefined);
        if (!p.expectLeftParenthesis(context)) return;
        if (!p.acceptVariableMarker()) {
            // When the tokens have run out, acceptVariableMarker has set an error itself; this
            // message is for another kind of token at the cursor.
            if (!p.hasError()) p.setErrorWithSource(2014040400, u"variable reference required for json_encode()");
            return;
        }
        PooledString name(*this);
        const VariableStore* variable = getVariableReference(*name, p, false);
        if (p.hasError()) return;
        PooledString text(*this);
        // A reference that yields no variable and no error is encoded as the JSON word null.
        if (variable) variable->toJsonText(*text, false);
        else text->setString(u"null");
        if (!p.expectRightParenthesis(context)) return;
        call.value.setEmptyString()->takeOver(*text);
    });
}

void InterpreterW::processJsonDecode(BuiltinCall& call)
{
    withPlace(u"2014040403", [&] {
        static constexpr char16_t context[] = u" for json_decode()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        PooledString text(*this);
        getPlainTextArgument(*text, p);
        // Parsing waits for the right parenthesis, so after a syntax error nothing has been
        // decoded into the answer.
        if (p.hasError() || !p.expectRightParenthesis(context)) return;
        // A faulty text leaves what was read before the fault, unreported.
        call.value.parseJsonText(text->getText(), nullptr, true);
    });
}
