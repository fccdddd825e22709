// The expression evaluator: primaries, value methods after a primary and
// binary operators without precedence (the right operand is the whole rest).

#include "script/interpreterw.h"

#include "script/readings.h"
#include "script/scripthost.h"

using namespace JkToken;

// Evaluates script code by recursion straight over the token store, moving its cursor and writing
// into a value the caller supplies. processExpression reads a primary, an optional method call and
// an optional operator, whose right side is again processExpression, so 10 - 3 - 2 is 10 - (3 - 2)
// = 9. evaluatePrimary also handles statements, blocks and calls, which lead back into
// expressions. The program's error state and returnFlag stop this recursion, and DepthGuard limits
// it through a counter kept in the interpreter.
class InterpreterW::DepthGuard {
public:
    DepthGuard(InterpreterW& owner, JkProgramStore& program) : owner(owner)
    {
        // Counts up even when the limit is exceeded, because the destructor counts down in either
        // case.
        ok = ++owner.evaluationDepth <= MaxEvaluationDepth;
        if (!ok) program.setErrorWithSource(2026121602, u"expressions or statements nested too deeply");
    }
    ~DepthGuard() { --owner.evaluationDepth; }
    // A copy would lower the counter a second time for one level.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

    bool ok;

private:
    InterpreterW& owner;
};

void InterpreterW::processExpression(VariableStore& result, JkProgramStore& p, bool wantValue)
{
    // Once a return or an error is pending, no token is read and the result keeps its value.
    if (p.returnFlag || p.hasError()) return;
    DepthGuard depth(*this, p);
    if (!depth.ok) return;
    Token* token = p.nextToken();
    // This must leave by an exception, since the token is dereferenced right after it.
    if (!token) p.throwNoMoreTokens();

    bool endsExpression = false;
    evaluatePrimary(result, p, wantValue, *token, endsExpression);
    if (endsExpression || p.returnFlag) return;
    if (Token* method = p.acceptMethodCall()) processMethodCall(result, p, result, *method);

    // Only peeks, so a comma or closing parenthesis stays in place for the caller that expects it.
    Token* op = p.peekToken();
    if (!op || !op->has(Token::BINARY_OPERATOR)) return;
    ++p.cursor;
    if (p.hasError()) return;
    // The operator token already brings its right operand, so no further expression is read.
    if (op->has(Token::LINKED_LITERAL)) {
        applyLinkedLiteral(result, *op);
        return;
    }
    // The right side is evaluated in full before the operator is applied, so its side effects
    // happen whatever the left side holds.
    PooledValue right(*this);
    processExpression(*right, p, wantValue);
    if (p.hasError()) return;
    applyOperator(result, *right, op->kind, p);
}

void InterpreterW::evaluatePrimary(VariableStore& result, JkProgramStore& p, bool wantValue, Token& token,
                                   bool& endsExpression)
{
    switch (token.kind) {
    case TK_INTEGER:
        result.setInt(token.value);
        return;
    case TK_FLOAT:
        result.setDouble(token.auxData ? token.auxData->floatValue : 0.0);
        return;
    case TK_STRING:
        result.setString(token.getText(), static_cast<int>(token.length));
        return;
    case TK_LPAREN:
        processExpression(result, p, wantValue);
        p.expectRightParenthesis(u" for expression");
        return;
    case TK_NOT:
        // Takes the whole rest of the expression, not just the next primary: !a == b is !(a == b).
        // The minus below does the same, so -2 + 3 gives -5.
        processExpression(result, p, wantValue);
        result.convertToInt();
        result.payload.intValue = result.payload.intValue == 0 ? 1 : 0;
        return;
    case TK_MINUS:
        processExpression(result, p, wantValue);
        // Negation goes through unsigned arithmetic, because negating the smallest int32 would
        // overflow; that value stays as it is.
        if (result.type == VariableStore::TypeInt)
            result.payload.intValue = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(result.payload.intValue));
        else if (result.type == VariableStore::TypeDouble)
            result.payload.doubleValue *= -1;
        else
            result.setInt(static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(integerReading(result))));
        return;
    case TK_LBRACE:
        if (!token.has(Token::PARTNER)) break;
        processBlock(result, p, wantValue, token);
        return;
    case TK_SEMICOLON:
    case TK_RBRACE:
        return;
    case TK_RBRACKET:
        // Puts the bracket back for whoever is reading an array index.
        --p.cursor;
        endsExpression = true;
        return;
    case TK_VARIABLE:
        processVariable(result, p, wantValue);
        return;
    case TK_VARIABLE_READ:
        processPlainRead(result, p);
        return;
    case TK_VARIABLE_ASSIGN:
        processPlainAssignment(result, p);
        return;
    case TK_RETURN:
        // Makes a return without an expression yield undefined, since a semicolon as primary
        // leaves the result alone.
        result.setType(VariableStore::TypeUndefined);
        processExpression(result, p, true);
        // Set only after the expression, because processExpression does nothing while the flag is
        // up.
        p.returnFlag = 1;
        return;
    case TK_IF:
        processIf(p);
        return;
    case TK_WHILE:
        processWhile(p);
        return;
    case TK_DO:
        processDoWhile(p);
        return;
    case TK_FOR:
        processFor(p);
        return;
    case BI_CurrentTarget:
    case BI_CurrentTargetWithRedirect:
        if (!job || !job->getCurrentTarget(*result.setEmptyString(), token.kind == BI_CurrentTargetWithRedirect))
            result.setType(VariableStore::TypeUndefined);
        return;
    default:
        if (processBuiltin(result, p, token)) return;
        break;
    }
    if (token.isCalled) {
        processFunctionCall(result, p, token.getText());
        return;
    }
    StrStoreW text(u"bad token '");
    text.append(token);
    text.append(u"' where expression or function expected");
    p.setErrorWithSource(2012051801, text.getText());
    endsExpression = true;
}

void InterpreterW::processBlock(VariableStore& result, JkProgramStore& p, bool wantValue, const Token& brace)
{
    // The opening brace's value is the token index of its partner, which bounds the loop and gives
    // the place to continue, one token behind it.
    const unsigned end = static_cast<unsigned>(brace.value);
    while (p.cursor < end && !p.hasError() && !p.returnFlag) {
        const unsigned before = p.cursor;
        processStatement(result, p, false);
        if (p.cursor == before && !p.hasError() && !p.returnFlag) {
            // A statement that reads nothing (a stray "]") would repeat forever.
            Token* stray = p.nextToken();
            StrStoreW text(u"bad token '");
            text.append(*stray);
            text.append(u"' where expression or function expected");
            p.setErrorWithSource(2012051801, text.getText());
        }
    }
    if (wantValue) result.setType(VariableStore::TypeUndefined);
    p.cursor = end + 1;
}
