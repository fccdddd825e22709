// The value and variable built-ins: tests for variables, removing them,
// setting and converting values.

#include "script/builtins.h"

#include "foundation/exceptionchain.h"
#include "script/valuechanges.h"

#include <cstdio>
#include <locale.h>
#include <string>
#include <vector>

using namespace JkToken;

namespace {

// Caps width and precision separately, which bounds the padding and decimals one conversion can
// ask for and keeps the sum in readFormatNumber far from overflow.
constexpr unsigned MaxFormatNumber = 1024;

// Reads the digits of a width or precision at `i`; false when they exceed the limit.
bool readFormatNumber(std::u16string_view format, std::size_t& i, std::string& spec)
{
    unsigned n = 0;
    for (; i < format.size() && format[i] >= u'0' && format[i] <= u'9'; ++i) {
        n = n * 10 + (format[i] - u'0');
        // Checked after each digit: 1024 passes, 1025 is refused at its last digit. Having no
        // digits at all is allowed, so %f and %.f pass here.
        if (n > MaxFormatNumber) return false;
        spec += static_cast<char>(format[i]);
    }
    return true;
}

// A toStringF format: literal text and "%%" around exactly one floating
// conversion %[flags][width][.precision][l](f|F|e|E|g|G|a|A). False for any
// other format; else the text before and after the conversion and the
// conversion itself.
bool splitFloatFormat(std::u16string_view format, std::u16string& before, std::string& spec, std::u16string& after)
{
    // Also selects the target: literal text goes to before until the conversion is met and to
    // after from then on. The format Sum=%08.2f%% gives Sum= before, the conversion %08.2f, and a
    // single percent sign after.
    bool found = false;
    for (std::size_t i = 0; i < format.size();) {
        std::u16string& literal = found ? after : before;
        if (format[i] != u'%') {
            literal += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            literal += u'%';
            i += 2;
            continue;
        }
        // formatInCLocale passes exactly one double, so a second conversion would read an argument
        // that is not there.
        if (found) return false;
        found = true;
        spec.assign(1, '%');
        for (++i; i < format.size() && std::u16string_view(u"-+ #0").find(format[i]) != std::u16string_view::npos; ++i)
            spec += static_cast<char>(format[i]);
        if (!readFormatNumber(format, i, spec)) return false;
        if (i < format.size() && format[i] == u'.') {
            spec += '.';
            if (!readFormatNumber(format, ++i, spec)) return false;
        }
        // The l is accepted but not copied, since it changes nothing for a double.
        if (i < format.size() && format[i] == u'l') ++i;
        // Refuses a format that ends inside the conversion, and types such as d or s that would
        // not read the argument as a double.
        if (i >= format.size() || std::u16string_view(u"fFeEgGaA").find(format[i]) == std::u16string_view::npos)
            return false;
        spec += static_cast<char>(format[i++]);
    }
    return found;
}

// One double through a checked conversion, in the "C" locale whatever the
// process locale is.
std::u16string formatInCLocale(const std::string& spec, double value)
{
    // Created once and kept for later calls. uselocale affects only the calling thread, and the
    // previous locale is put back before returning.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = uselocale(cLocale);
    // The first call only measures; the buffer then gets one more char for the terminator, which
    // the returned string leaves out. A negative n gives an empty text.
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    std::vector<char> text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
    if (n > 0) std::snprintf(text.data(), text.size(), spec.c_str(), value);
    uselocale(previous);
    return std::u16string(text.data(), text.data() + (n > 0 ? n : 0));
}

} // namespace

// Takes the variable's name as a string, not a reference, and asks only whether the symbol exists.
// A variable that unset() left with TypeUndefined still has its symbol, so the answer is 1 where
// isSet() answers 0.
void InterpreterW::processIsDefined(BuiltinCall& call)
{
    withPlace(u"2011041261", [&] {
        static constexpr char16_t context[] = u" for isDefined()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        PooledString name(*this);
        getStringArgument(*name, p);
        if (!p.expectRightParenthesis(context)) return;
        call.intAnswer = symbols.findSymbolStore(*name) ? 1 : 0;
    });
}

// Shared by isSet() and unset(). The test answers 1 only if all references are set, but one that
// is not does not end the loop, because the remaining arguments must still be read up to the right
// parenthesis.
std::int32_t InterpreterW::processReferenceList(JkProgramStore& p, bool unsetting, const char16_t* context,
                                                const char16_t* required)
{
    if (!p.expectLeftParenthesis(context)) return 0;
    std::int32_t allSet = 1;
    for (;;) {
        if (!p.acceptVariableMarker()) {
            if (!p.hasError()) p.setErrorWithSource(2012053002, required);
            return 0;
        }
        PooledString name(*this);
        VariableStore* variable = getVariableReference(*name, p, false);
        if (p.hasError()) return 0;
        if (!unsetting) {
            if (!variable || variable->type == VariableStore::TypeUndefined) allSet = 0;
        } else if (variable) {
            aboutToChange(*variable);
            variable->setType(VariableStore::TypeUndefined);
        }
        if (p.acceptComma()) continue;
        return p.expectRightParenthesis(context) ? allSet : 0;
    }
}

void InterpreterW::processIsSet(BuiltinCall& call)
{
    withPlace(u"2012053001", [&] {
        call.intAnswer =
            processReferenceList(call.program, false, u" for isSet()", u"variable reference required for isSet()");
    });
}

void InterpreterW::processUnset(BuiltinCall& call)
{
    processReferenceList(call.program, true, u" for unset()", u"variable reference required for unset()");
}

// Removes the symbols themselves, where unset() keeps them with TypeUndefined. Names are removed
// as they are read, so those before a faulty argument are already gone when the error is found.
void InterpreterW::processUnDefine(BuiltinCall& call)
{
    withPlace(u"2011041270", [&] {
        static constexpr char16_t context[] = u" for unDefine()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        do {
            PooledString name(*this);
            getStringArgument(*name, p);
            if (p.hasError()) return;
            // A reference held to the variable or into it is no longer valid.
            if (symbols.removeSymbol(name->getText())) ++releaseEpoch;
        } while (p.acceptComma());
        p.expectRightParenthesis(context);
    });
}

void InterpreterW::processSetInt(BuiltinCall& call)
{
    withPlace(u"2011041290", [&] {
        static constexpr char16_t context[] = u" for setInt()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        PooledString name(*this);
        getStringArgument(*name, p);
        if (!p.expectComma(context)) return;
        const std::int32_t n = getIntArgument(p);
        if (p.hasError()) return;
        // Looked up only after the number has been read, so an argument that fails adds no
        // variable and no pointer is held while the expression runs.
        VariableStoreWithName* variable = symbols.findOrAddSymbolStore(*name);
        aboutToChange(*variable);
        variable->setInt(n);
        call.intAnswer = n;
        p.expectRightParenthesis(context);
    });
}

void InterpreterW::processToInt(BuiltinCall& call)
{
    withPlace(u"2012052301", [&] { processChangedArgument(call, BI_toInt, u" for toInt()"); });
}

void InterpreterW::processToString(BuiltinCall& call)
{
    withPlace(u"2011041275", [&] {
        if (readArgumentIntoValue(call, u" for toString()")) call.value.convertToString();
    });
}

void InterpreterW::processToStringF(BuiltinCall& call)
{
    withPlace(u"2011041274", [&] {
        static constexpr char16_t context[] = u" for toStringF()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        PooledValue number(*this);
        processExpression(*number, p, true);
        if (p.hasError()) return;
        PooledString format(*this);
        // Stands when the second argument is absent: toStringF(3.14159) gives 3.14.
        format->setString(u"%.2f");
        if (p.acceptComma()) getStringArgument(*format, p);
        if (p.hasError() || !p.expectRightParenthesis(context)) return;
        std::u16string before, after;
        std::string spec;
        // The format comes from the script, so it is taken apart before snprintf sees it. Only the
        // rebuilt conversion is passed on, and the literal text is joined around the result.
        if (!splitFloatFormat(format->view(), before, spec, after)) {
            p.setErrorWithSource(2026121609, u"format for toStringF() must hold exactly one floating-point "
                                             u"conversion with width and precision up to 1024");
            return;
        }
        const std::u16string text = before + formatInCLocale(spec, number->floatReading()) + after;
        call.value.setString(text.c_str(), static_cast<int>(text.size()));
    });
}

// An integer is compared with 14 and a floating value with 14.05: checkVersion(14) answers 1 and
// checkVersion(14.1) answers 0. For other types, a string included, intAnswer is left as it was.
void InterpreterW::processCheckVersion(BuiltinCall& call)
{
    withPlace(u"2011041306", [&] {
        static constexpr char16_t context[] = u" for checkVersion()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        PooledValue version(*this);
        processExpression(*version, p, true);
        if (p.hasError() || !p.expectRightParenthesis(context)) return;
        if (version->type == VariableStore::TypeInt) call.intAnswer = version->payload.intValue <= 14;
        else if (version->type == VariableStore::TypeDouble) call.intAnswer = version->payload.doubleValue <= 14.05;
    });
}
