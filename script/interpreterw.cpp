// The interpreter object: loading a user functions file and calling its
// functions.

#include "script/interpreterw.h"

#include "foundation/exceptionchain.h"
#include "script/scripthost.h"
#include "foundation/filestorew.h"

InterpreterW::InterpreterW() = default;

InterpreterW::~InterpreterW()
{
    // The interpreter owns its program but not `job`, so only the program is released here.
    delete program;
}

void InterpreterW::loadFunctionsFile(ErrorStoreW& errors, const char16_t* fileName)
{
    delete program;
    // Cleared at once because a failed read returns without a new program; processUserFunction
    // then answers 2, and later deletes find null.
    program = nullptr;
    FileStoreW file;
    if (file.loadFileEx(fileName, "rb", 65001, 0) != 1) {
        const ErrorStoreW& failure = file.error();
        errors.setError(failure.code, failure.text ? failure.text->getText() : u"");
        return;
    }
    StrStoreExW text;
    file.getAsString(text, 0);
    loadFunctionsSource(errors, text);
}

void InterpreterW::loadFunctionsSource(ErrorStoreW& errors, const StrStoreExW& text)
{
    delete program;
    // The program starts with an error store of its own, so tokenizing errors land there and are
    // copied to the caller's store below.
    program = new JkProgramStore(new ErrorStoreW(0), true);
    program->tokenize(text, JkProgramStore::BuildFunctionTable);
    if (!program->hasError()) return;
    const ErrorStoreW& failure = *program->errorStore;
    errors.setError(failure.code, failure.text ? failure.text->getText() : u"");
}

// Answers 2 when no program is loaded, 1 when the name is missing and MissingIsNoError is set, and
// 0 otherwise, errors included, so callers must look at the error store too. An index of -1 means
// look the name up.
int InterpreterW::processUserFunction(VariableStore& result, ErrorStoreW& errors, const char16_t* name, int index,
                                      unsigned flags)
{
    if (!program) return 2;
    JkProgramStore& p = *program;
    return withPlace(u"2011041240", [&]() -> int {
        if (index == -1) index = p.findFunction(name, 0);
        if (!(flags & KeepErrorStore)) errors.clear();
        p.replaceErrorStore(&errors);

        // The cursor, the return flag and the depth are restored on every way out.
        struct Restore {
            JkProgramStore& p;
            int& depth;
            unsigned cursor;
            ~Restore()
            {
                p.cursor = cursor;
                p.returnFlag = 0;
                --depth;
            }
        } restore{p, callDepth, p.cursor};
        ++callDepth;

        if (index >= 0) {
            if ((flags & LogCall) && job && job->isProgressLevelShown(3)) {
                std::u16string line = u"Executing user function " + std::u16string(name) + u"()...";
                job->addProgressMessage(3, line.c_str(), 1);
            }
            // The depth already counts this call: with a limit of 200, the 201st nested call fails
            // here, and Restore lowers the depth again.
            if (callDepth > MaxCallDepth) {
                p.setErrorWithSource(2026121601, u"user function calls nested too deeply");
                return 0;
            }
            if (stopRequested(p, 0)) return 0;
        }
        bool ran = false;
        // A name may be defined more than once, and its definitions run in table order until one
        // fails. With entries 2 and 5, the search resumes at 3 and finds 5. The result is made
        // undefined before each run, so the last one decides it.
        for (int i = index; i >= 0 && !p.hasError(); i = p.findFunction(name, i + 1)) {
            p.cursor = p.functionTable->getPointer(static_cast<unsigned>(i))->indexNumber;
            if (!p.expectLeftParenthesis(u" for function definition") ||
                !p.expectRightParenthesis(u" for function definition"))
                return 0;
            if (result.type != VariableStore::TypeUndefined) result.setType(VariableStore::TypeUndefined);
            processStatement(result, p, false);
            ran = true;
        }
        if (ran) return 0;
        if (flags & MissingIsNoError) return 1;
        p.cursor = restore.cursor;
        std::u16string text = u"call to undefined function '" + std::u16string(name) + u"()'";
        p.setErrorWithSource(99121301, text.c_str());
        return 0;
    });
}

// The callee runs before the call's own parentheses are read. That works because Restore puts the
// cursor back on them, and since nothing is accepted between them, a call takes no arguments.
void InterpreterW::processFunctionCall(VariableStore& result, JkProgramStore& p, const char16_t* name)
{
    withPlace(u"2011041239", [&] {
        processUserFunction(result, *p.errorStore, name, -1, KeepErrorStore);
        if (p.expectLeftParenthesis(u" for function call")) p.expectRightParenthesis(u" for function call");
    });
}
