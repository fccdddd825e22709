// The built-ins of the batch run: progress lines, the current target's
// engine results, the job string, the cookie store and addTarget.

#include "script/builtins.h"

#include "foundation/exceptionchain.h"
#include "script/scripthost.h"

// Reads a text, then optionally a type and a level. The job gets the line only after the closing
// parenthesis has been read, so a syntax error adds nothing; without a job the arguments are still
// parsed.
void InterpreterW::processProgressMessage(BuiltinCall& call)
{
    withPlace(u"2013010700", [&] {
        static constexpr char16_t context[] = u" for ProgressMessage()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        PooledString text(*this);
        getStringArgument(*text, p);
        if (p.hasError()) return;
        // These values stand when the arguments are left out, and a level can only follow a type.
        // A type of 0x43 reaches the job as 0x842: bit 0x1 is masked out and 0x800 added.
        std::int32_t type = 0;
        std::int32_t level = 1;
        if (p.acceptComma()) {
            type = getIntArgument(p);
            if (p.hasError()) return;
            if (p.acceptComma()) {
                level = getIntArgument(p);
                if (p.hasError()) return;
            }
        }
        if (!p.expectRightParenthesis(context)) return;
        // Of the type only the bits 0x2, 0x40, 0x400 and 0x1000 pass; 0x800
        // marks the line as written by a user function.
        if (job && job->isProgressLevelShown(level))
            job->addProgressMessage(level, text->getText(), (static_cast<unsigned>(type) & 0x1442u) | 0x800u);
    });
}

void InterpreterW::processAddTarget(BuiltinCall& call)
{
    withPlace(u"2011051100", [&] {
        static constexpr char16_t context[] = u" for addTarget()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        // A null result comes with the error already set, so returning is enough.
        if (!requireArrayReference(p, 2012053100, u"variable array reference required for addTarget()", 2012053101,
                                   u"valid variable array reference required for addTarget()"))
            return;
        p.expectRightParenthesis(context);
    });
}

// Returns the array variable named at the current position, or null with an error set. The caller
// supplies two codes and texts, one for a missing variable marker and one for a variable that is
// absent or not an array.
VariableStore* InterpreterW::requireArrayReference(JkProgramStore& p, int markerCode, const char16_t* markerText,
                                                   int arrayCode, const char16_t* arrayText)
{
    if (!p.acceptVariableMarker()) {
        // An error the parser has already raised is kept, not replaced by the more general one.
        if (!p.hasError()) p.setErrorWithSource(markerCode, markerText);
        return nullptr;
    }
    PooledString name(*this);
    VariableStore* variable = getVariableReference(*name, p, false);
    if (p.hasError()) return nullptr;
    if (!variable || variable->type != VariableStore::TypeArray) {
        p.setErrorWithSource(arrayCode, arrayText);
        return nullptr;
    }
    return variable;
}

// Gets the id from the token when it was stored there, without moving the program position, or
// else by parsing the parenthesised argument. On false the id may already have been written, so
// callers must use it only on true.
bool InterpreterW::readValueId(BuiltinCall& call, const char16_t* context, std::int32_t& id)
{
    // A single constant argument was taken into the name's token.
    if (call.token.has(Token::CONSTANT_ARGUMENTS) && call.token.auxData && call.token.auxData->intList &&
        call.token.auxData->intList->getCount() == 1) {
        id = (*call.token.auxData->intList)[0];
        return true;
    }
    JkProgramStore& p = call.program;
    if (!p.expectLeftParenthesis(context)) return false;
    id = getIntArgument(p);
    return !p.hasError() && p.expectRightParenthesis(context);
}

// Answers -1 for an unknown id, and for ids 1 to 4 when there is no job. Those four index the
// query table from zero: id 3 asks the job for 6007.
std::int32_t InterpreterW::getValueIntRP(std::int32_t id)
{
    static constexpr int targetQueries[] = {6000, 6001, 6007, 6008};
    if (id >= 1 && id <= 4) return job ? job->getTargetInteger(targetQueries[id - 1]) : -1;
    if (id == 5) return 1;
    if (id == 13) return counter[0];
    // Turns away other ids before the clock is read, which leaves 107 as the only one to reach the
    // default case below.
    if (id != 41 && (id < 100 || id > 107)) return -1;
    // The local date and time, read afresh for each call.
    const SystemTime now = job ? job->localTime() : localNow();
    switch (id) {
    case 41:
    case 100: return now.year;
    case 101: return now.month;
    case 102: return now.day;
    case 103: return now.hour;
    case 104: return now.minute;
    case 105: return now.second;
    case 106: return now.milliseconds;
    default: return now.dayOfWeek;
    }
}

void InterpreterW::getValueStringRP(std::int32_t id, StrStoreW& text)
{
    text.setString(u"");
    // The text is emptied again on failure, so whatever the job may have put there does not reach
    // the script. Any id but 5, or having no job, also gives an empty text.
    if (id == 5 && job && !job->getTargetJobString(8000, text)) text.setString(u"");
}

void InterpreterW::processGetValueInt(BuiltinCall& call)
{
    withPlace(u"2011041246", [&] {
        // Set before parsing, so that a syntax error leaves -1 as the answer.
        call.intAnswer = -1;
        std::int32_t id = 0;
        if (readValueId(call, u" for getValueInt()", id)) call.intAnswer = getValueIntRP(id);
    });
}

void InterpreterW::processGetValueString(BuiltinCall& call)
{
    withPlace(u"2011041247", [&] {
        // Emptied first, so a failed parse does not leave an earlier text as the answer; call.text
        // must point to a store.
        call.text->setString(u"");
        std::int32_t id = 0;
        if (readValueId(call, u" for getValueString()", id)) getValueStringRP(id, *call.text);
    });
}

void InterpreterW::processGetValueFloat(BuiltinCall& call)
{
    withPlace(u"2011041245", [&] {
        static constexpr char16_t context[] = u" for getValueFloat()";
        JkProgramStore& p = call.program;
        call.floatAnswer = -1.0;
        if (!p.expectLeftParenthesis(context)) return;
        // The argument is read to move past it and report its errors; its value does not affect
        // the answer, which stays -1.0.
        getIntArgument(p);
        if (!p.hasError()) p.expectRightParenthesis(context);
    });
}

void InterpreterW::processClearCookies(BuiltinCall& call)
{
    withPlace(u"2011041291", [&] {
        static constexpr char16_t context[] = u" for clearCookies()";
        JkProgramStore& p = call.program;
        // Both parentheses must be read before the cookies are cleared, so a malformed call leaves
        // them alone.
        if (!p.expectLeftParenthesis(context) || !p.expectRightParenthesis(context)) return;
        if (job) job->clearCookies();
    });
}
