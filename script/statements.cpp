// Statements: the expression statement, if/else, while, do/while and for.

#include "script/interpreterw.h"

#include "foundation/exceptionchain.h"
#include "script/scripthost.h"

using namespace JkToken;

// Reads one expression into result and then steps over a ";" if one follows. The outcome of
// acceptSemicolon() is ignored, so an expression that ends at ")" passes too, as the step of a for
// loop does.
void InterpreterW::processStatement(VariableStore& result, JkProgramStore& p, bool wantValue)
{
    withPlace(u"2012051810", [&] {
        if (p.hasError()) return;
        processExpression(result, p, wantValue);
        p.acceptSemicolon();
    });
}

void InterpreterW::processExpressionStatement(JkProgramStore& p)
{
    withPlace(u"2011041180", [&] {
        PooledValue discarded(*this);
        processStatement(*discarded, p, false);
    });
}

// A value read while an error arose counts as false, because the error is looked at after the
// evaluation. Callers must still test hasError() to tell a false condition from a failed one.
bool InterpreterW::conditionHolds(JkProgramStore& p)
{
    return getIntArgument(p) != 0 && !p.hasError();
}

// Asks the job on passes divisible by StopCheckInterval, and not at all without a job. The error
// set here also ends the enclosing loops, since each of them returns on hasError().
bool InterpreterW::stopRequested(JkProgramStore& p, unsigned pass)
{
    if (!job || pass % StopCheckInterval != 0 || !job->stopRequested()) return false;
    p.setErrorWithSource(2026121603, u"user function ended by a stop request of the run");
    return true;
}

void InterpreterW::processIf(JkProgramStore& p)
{
    withPlace(u"2011041248", [&] {
        const bool holds = conditionHolds(p);
        if (p.hasError()) return;
        PooledValue branch(*this);
        // Exactly one branch is evaluated. The other must still be skipped, or its tokens would
        // run as the next statement.
        if (holds) processStatement(*branch, p, false);
        else p.skipStatementOrBlock();
        if (p.hasError()) return;
        Token* next = p.peekToken();
        // Without an else the token stays unread for the next statement.
        if (!next || next->kind != TK_ELSE) return;
        ++p.cursor;
        if (holds) p.skipStatementOrBlock();
        else processStatement(*branch, p, false);
    });
}

void InterpreterW::processWhile(JkProgramStore& p)
{
    withPlace(u"2011041271", [&] {
        const unsigned condition = p.cursor;
        for (unsigned pass = 1;; ++pass) {
            const bool holds = conditionHolds(p);
            if (p.hasError()) return;
            if (!holds) {
                // The cursor stands before the body here, so the body is skipped to end behind the
                // loop, even when it never ran.
                p.skipStatementOrBlock();
                return;
            }
            processExpressionStatement(p);
            if (p.hasError() || stopRequested(p, pass)) return;
            p.cursor = condition;
        }
    });
}

void InterpreterW::processDoWhile(JkProgramStore& p)
{
    withPlace(u"2011041235", [&] {
        const unsigned body = p.cursor;
        for (unsigned pass = 1;; ++pass) {
            processExpressionStatement(p);
            if (p.hasError()) return;
            // The word while is read after each pass, since the cursor returns to the body every
            // time.
            Token* word = p.nextToken();
            if (!word) return;
            if (*word != u"while") {
                p.errorStore->setError(98081701, u"found token '%s' where while expected in do/while loop",
                                       word->getText());
                return;
            }
            const bool holds = conditionHolds(p);
            if (p.hasError() || !holds || stopRequested(p, pass)) return;
            p.cursor = body;
        }
    });
}

void InterpreterW::processFor(JkProgramStore& p)
{
    withPlace(u"2011041237", [&] {
        if (!p.expectLeftParenthesis(u" for for loop")) return;
        // A ";" right after "(" means an empty start part; otherwise the start expression runs
        // once and takes its own ";" with it.
        if (!p.acceptSemicolon()) processExpressionStatement(p);
        if (p.hasError()) return;
        const unsigned condition = p.cursor;
        // Evaluated before the body is located, because reading the condition is what moves the
        // cursor on to the second ";".
        bool holds = conditionHolds(p);
        if (!p.expectSemicolon(u" for for loop")) return;
        unsigned step = 0;
        const bool hasStep = !p.acceptRightParenthesis();
        if (p.hasError()) return;
        if (hasStep) {
            step = p.cursor;
            // The step is only passed over here, its position being kept; it first runs after the
            // first body.
            p.skipBlock(u')', u'(');
            if (p.hasError()) return;
        }
        const unsigned statement = p.cursor;
        for (unsigned pass = 1; holds; ++pass) {
            processExpressionStatement(p);
            if (p.hasError()) return;
            if (hasStep) {
                p.cursor = step;
                processExpressionStatement(p);
                if (p.hasError()) return;
            }
            p.cursor = condition;
            holds = conditionHolds(p);
            if (p.hasError() || stopRequested(p, pass)) return;
            p.cursor = statement;
        }
        // The last condition left the cursor in the loop head. Going back to the statement and
        // skipping it ends behind the loop, also when no pass ran.
        p.cursor = statement;
        p.skipStatementOrBlock();
    });
}
