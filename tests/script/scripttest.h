#pragma once
// Shared fixture of the script tests: a fake host and an interpreter that
// loads a program text and calls its functions.

#include "foundation/char16.h"
#include "foundation/errorstorew.h"
#include "foundation/numberformat.h"
#include "script/interpreterw.h"
#include "script/scripthost.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

struct FakeHost : ScriptHost {
    struct Line {
        int level;
        std::u16string text;
        unsigned flags;
    };

    bool isProgressLevelShown(int level) override { return level <= shownLevel; }
    void addProgressMessage(int level, const char16_t* text, unsigned flags) override
    {
        lines.push_back({level, text, flags});
    }
    bool stopRequested() override { return ++stopQueries > stopAfter; }
    bool getCurrentTarget(StrStoreW& dest, bool withRedirect) override
    {
        if (target.empty()) return false;
        dest.setString((withRedirect ? redirect : target).c_str());
        return true;
    }
    int getTargetInteger(int query) override { return target.empty() ? -1 : query + 1; }
    bool getTargetJobString(int query, StrStoreW& dest) override
    {
        if (target.empty() || query != 8000) return false;
        dest.setString(u"job name");
        return true;
    }
    void clearCookies() override { ++cookieClears; }
    int checkText(int query, const char16_t* text) override
    {
        checkedTexts.push_back(std::to_string(query) + ":" + toUtf8(text));
        return checkAnswer;
    }
    void getInstallationFolder(StrStoreW& dest) override { dest.setString(installationFolder.c_str()); }
    // The desktop's player is never started by a test.
    bool playSoundFile(const char16_t* file, bool wait) override
    {
        playedSounds.push_back(toUtf8(file) + (wait ? "" : " (no wait)"));
        return true;
    }
    SystemTime localTime() override { return clock; }
    std::uint32_t randomSeed() override { return seed; }
    void setPriority(int level) override { priorities.push_back(level); }

    int shownLevel = 1;
    int stopQueries = 0;
    int stopAfter = 1 << 30;
    std::u16string target;
    std::u16string redirect;
    std::vector<Line> lines;
    // Tue 15 Dec 2026 05:14:41.250
    SystemTime clock{2026, 12, 2, 15, 5, 14, 41, 250};
    std::uint32_t seed = 12345;
    std::vector<int> priorities;
    int cookieClears = 0;
    std::vector<std::string> checkedTexts;
    int checkAnswer = 0;
    std::u16string installationFolder;
    std::vector<std::string> playedSounds;
};

// A value as "type:text" for comparisons: "int:8", "double:7.5",
// "string:abc", "array:array(1, 2)", "undefined:".
inline std::string describe(VariableStore& v)
{
    switch (v.type) {
    case VariableStore::TypeInt:
        return "int:" + std::to_string(v.payload.intValue);
    case VariableStore::TypeDouble:
        return "double:" + toUtf8(formatGeneral(v.payload.doubleValue, 15));
    case VariableStore::TypeString:
        return "string:" + toUtf8(v.getString()->view());
    case VariableStore::TypeArray: {
        StrStoreW text(std::u16string_view{});
        v.dumpValue(text);
        return "array:" + toUtf8(text.view());
    }
    case VariableStore::TypeUndefined:
        return "undefined:";
    default:
        return "type" + std::to_string(v.type) + ":";
    }
}

class ScriptRun {
public:
    ScriptRun() { interpreter.job = &host; }

    // Loads the program; the load error as "code: text", empty when none.
    std::string load(const std::u16string& source)
    {
        StrStoreExW text;
        text.setStringAndStringLength(source.c_str(), static_cast<int>(source.size()));
        errors.clear();
        interpreter.loadFunctionsSource(errors, text);
        return error();
    }

    // Loads "function t() { BODY }" and calls t.
    std::string run(const std::u16string& body)
    {
        std::string loadError = load(u"function t() { " + body + u" }");
        if (!loadError.empty()) return "load " + loadError;
        call(u"t");
        return error();
    }

    int call(const char16_t* name, unsigned flags = 0)
    {
        return interpreter.processUserFunction(result, errors, name, -1, flags);
    }

    std::string error()
    {
        if (!errors.code) return "";
        StrStoreW text(std::u16string_view{});
        errors.getErrorText(text);
        return toUtf8(text.view());
    }

    std::string variable(const char16_t* name)
    {
        VariableStoreWithName* v = interpreter.symbols.findSymbol(name);
        return v ? describe(*v) : "missing";
    }

    FakeHost host;
    ErrorStoreW errors;
    InterpreterW interpreter;
    VariableStore result;
};

// Runs each body as the function t(): it must run without error and leave the
// expected value in the variable, or, without a variable, as the call's value.
struct ValueCase {
    std::u16string body;
    std::string expected;
    const char16_t* variable = nullptr;
};

inline void expectValues(const std::vector<ValueCase>& cases)
{
    for (const ValueCase& c : cases) {
        ScriptRun run;
        EXPECT_EQ(run.run(c.body), "") << toUtf8(c.body);
        std::string actual = c.variable ? run.variable(c.variable) : describe(run.result);
        EXPECT_EQ(actual, c.expected) << toUtf8(c.body);
    }
}

// Runs each body as the function t(), which must end with the error.
struct ErrorCase {
    std::u16string body;
    std::string error;
};

inline void expectErrors(const std::vector<ErrorCase>& cases)
{
    for (const ErrorCase& c : cases) {
        ScriptRun run;
        EXPECT_EQ(run.run(c.body), c.error) << toUtf8(c.body);
    }
}

// Sets the process locale for a scope (as the program's Qt start-up does)
// and puts the previous one back.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) : previous(std::setlocale(LC_ALL, nullptr))
    {
        set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, previous.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

    bool set = false;

private:
    std::string previous;
};

// Runs the checks once in the "C" locale and once under a locale whose
// decimal separator is a comma: numbers must come out alike.
template <class Checks>
void inCAndGermanLocale(Checks checks)
{
    checks();
    ProcessLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.set) << "de_DE.UTF-8 is missing (scripts/install-deps makes it)";
    checks();
}
