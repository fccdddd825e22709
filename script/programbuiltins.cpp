// The built-ins that read the clock or act on the program: date, time,
// random and setPriority.

#include "script/builtins.h"

#include "foundation/datetimetext.h"
#include "foundation/exceptionchain.h"
#include "script/scripthost.h"

#include <random>

void InterpreterW::processDateOrTime(BuiltinCall& call, bool date)
{
    const char16_t* context = date ? u" for date()" : u" for time()";
    JkProgramStore& p = call.program;
    if (!p.expectLeftParenthesis(context)) return;
    PooledString picture(*this);
    // This picture is used when the parentheses are empty; otherwise the argument is read into the
    // same string.
    picture->setString(date ? u"ddd',' MMM dd yyyy" : u"hh':'mm':'ss tt");
    if (!p.acceptRightParenthesis()) {
        // A false answer from acceptRightParenthesis means either that an argument follows or that
        // the tokens ran out. Only the second sets an error, so this check tells them apart.
        if (p.hasError()) return;
        getPlainTextArgument(*picture, p);
        if (p.hasError() || !p.expectRightParenthesis(context)) return;
    }
    // The clock is read after the argument is evaluated, from the job if there is one.
    const SystemTime now = job ? job->localTime() : localNow();
    StrStoreW& text = *call.value.setEmptyString();
    if (date) getDateString(text, picture->getText(), &now);
    else getTimeString(text, picture->getText(), &now);
}

void InterpreterW::processDate(BuiltinCall& call)
{
    withPlace(u"2012052300", [&] { processDateOrTime(call, true); });
}

void InterpreterW::processTime(BuiltinCall& call)
{
    withPlace(u"2012052303", [&] { processDateOrTime(call, false); });
}

std::int32_t InterpreterW::randomRP(JkProgramStore& p, std::int32_t bound)
{
    if (bound < 0) {
        if (p.errorStore) p.errorStore->setError(2005081901, u"argument must be non-negative for random()");
        return 0;
    }
    // Zero is answered before the remainder below, which would otherwise divide by 0.
    if (bound == 0) return 0;
    // Seeded afresh before every call: the next value of 0 to 2147483647.
    std::mt19937 generator(job ? job->randomSeed() : currentSecondSeed());
    // Dropping one bit of the 32-bit output leaves 0 to 2147483647, and the remainder brings it to
    // 0 to bound - 1: an output of 4294967295 with bound 10 gives 2147483647 % 10 = 7. The same
    // seed and bound give the same answer.
    return static_cast<std::int32_t>((generator() >> 1) % static_cast<std::uint32_t>(bound));
}

void InterpreterW::processRandom(BuiltinCall& call)
{
    withPlace(u"2011041267", [&] {
        static constexpr char16_t context[] = u" for random()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        const std::int32_t bound = getIntArgument(p);
        if (p.hasError() || !p.expectRightParenthesis(context)) return;
        // For a negative bound randomRP sets the error and returns 0, which is stored here all the
        // same.
        call.intAnswer = randomRP(p, bound);
    });
}

void InterpreterW::processSetPriority(BuiltinCall& call)
{
    withPlace(u"2011041289", [&] {
        static constexpr char16_t context[] = u" for setPriority()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        const std::int32_t level = getIntArgument(p);
        if (p.hasError()) return;
        // The level is checked while the cursor stands right after the argument, so the excerpt in
        // the message is taken there and not at the parenthesis.
        if (level < 1 || level > 3) {
            p.setErrorWithSource(98122401, u"invalid priority for setPriority()");
            return;
        }
        if (!p.expectRightParenthesis(context)) return;
        // Without a job the priority of the calling thread is changed instead.
        if (job) job->setPriority(level);
        else setCallingThreadPriority(level);
    });
}
