// The file and shell built-ins and playSound. The file and shell built-ins
// read their arguments and give fixed answers: paths and commands in a script
// can come from cookies and links, so nothing is read, written, deleted or
// started.

#include "script/builtins.h"

#include "foundation/exceptionchain.h"
#include "script/scripthost.h"

namespace {

// A ShellExecute "File" element that names something: a string or a number.
bool namesAFile(const VariableStore* element)
{
    // An absent element arrives as null and counts as no name. The text itself is not looked at,
    // so even an empty string counts.
    return element && (element->type == VariableStore::TypeString || element->type == VariableStore::TypeInt ||
                       element->type == VariableStore::TypeDouble);
}

} // namespace

void InterpreterW::processShellExecute(BuiltinCall& call)
{
    withPlace(u"2012062001", [&] {
        static constexpr char16_t context[] = u" for ShellExecute()";
        JkProgramStore& p = call.program;
        // The answer for every failure up to the closing parenthesis. After a complete call it
        // becomes 2 if the array names a file and -3 if not.
        call.intAnswer = -1;
        if (!p.expectLeftParenthesis(context)) return;
        VariableStore* array =
            requireArrayReference(p, 2012061501, u"variable array reference required for ShellExecute()", 2012061502,
                                  u"valid variable array reference required for ShellExecute()");
        // requireArrayReference was given the error numbers and messages for both failures, so
        // nothing is added here.
        if (!array) return;
        VariableStore key;
        bool hasFile = false;
        // Of the three elements only "File" decides the answer. It is recognized by its first
        // letter, so another name beginning with F in this list would overwrite hasFile.
        for (const char16_t* name : {u"File", u"Parameters", u"Directory"}) {
            key.setString(name);
            const VariableStore* element = array->findArrayElement(key);
            if (name[0] == u'F') hasFile = namesAFile(element);
        }
        if (!p.expectRightParenthesis(context)) return;
        call.intAnswer = hasFile ? 2 : -3;
    });
}

// Reads a path and, if optionalNumber is set, a number after it, and drops both. The arguments are
// still evaluated, so their side effects and errors occur. True means the list was complete up to
// the closing parenthesis.
bool InterpreterW::readPathArguments(BuiltinCall& call, const char16_t* context, bool optionalNumber)
{
    JkProgramStore& p = call.program;
    if (!p.expectLeftParenthesis(context)) return false;
    PooledString path(*this);
    getStringArgument(*path, p);
    if (p.hasError()) return false;
    // Without optionalNumber a comma is left unread, and the demand for the closing parenthesis
    // then fails on it.
    if (optionalNumber && p.acceptComma()) {
        getIntArgument(p);
        if (p.hasError()) return false;
    }
    return p.expectRightParenthesis(context);
}

void InterpreterW::processReadFile(BuiltinCall& call)
{
    withPlace(u"2014040800", [&] {
        // The value is undefined after a complete call as well as after a failed one; only the
        // program's error state differs.
        call.value.setType(VariableStore::TypeUndefined);
        readPathArguments(call, u" for readFile()", true);
    });
}

void InterpreterW::processGetFileInfo(BuiltinCall& call)
{
    withPlace(u"2014040801", [&] {
        call.value.setType(VariableStore::TypeUndefined);
        readPathArguments(call, u" for getFileInfo()", true);
    });
}

void InterpreterW::processGetSourceLine(BuiltinCall& call)
{
    withPlace(u"2012101500", [&] {
        static constexpr char16_t context[] = u" for getSourceLine()";
        JkProgramStore& p = call.program;
        call.value.setType(VariableStore::TypeUndefined);
        if (!p.expectLeftParenthesis(context)) return;
        getIntArgument(p);
        if (!p.hasError()) p.expectRightParenthesis(context);
    });
}

void InterpreterW::processExistsFile(BuiltinCall& call)
{
    withPlace(u"2012101600", [&] {
        call.value.setType(VariableStore::TypeUndefined);
        // The integer 0 appears only after a complete argument list, so a syntax error leaves the
        // value undefined.
        if (readPathArguments(call, u" for existsFile()", false)) call.value.setInt(0);
    });
}

void InterpreterW::processDeleteFile(BuiltinCall& call)
{
    withPlace(u"2013030400", [&] {
        // Set before parsing, so 0 is the value whether or not the arguments can be read.
        call.value.setInt(0);
        readPathArguments(call, u" for deleteFile()", false);
    });
}

void InterpreterW::processWriteFile(BuiltinCall& call)
{
    withPlace(u"2011041272", [&] {
        static constexpr char16_t context[] = u" for writeFile()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        PooledString path(*this);
        getStringArgument(*path, p);
        if (p.hasError() || !p.expectComma(context)) return;
        bool defined;
        // A variable is looked up by reference and not evaluated, and a null reference counts as
        // undefined. Any other second argument is evaluated as an expression.
        if (p.acceptVariableMarker()) {
            PooledString name(*this);
            const VariableStore* variable = getVariableReference(*name, p, false);
            defined = variable && variable->type != VariableStore::TypeUndefined;
        } else {
            PooledValue value(*this);
            processExpression(*value, p, true);
            defined = value->type != VariableStore::TypeUndefined;
        }
        if (p.hasError()) return;
        // The optional third argument is evaluated and its number dropped.
        if (p.acceptComma()) {
            getIntArgument(p);
            if (p.hasError()) return;
        }
        if (!p.expectRightParenthesis(context)) return;
        // 1 when the second argument has a value, 2 when it is undefined. A syntax error leaves
        // the 0 that intAnswer starts with.
        call.intAnswer = defined ? 1 : 2;
    });
}

// Bit 0x2 is tested first and makes 0x1 meaningless, so flags 3 acts like 2. That path needs a job
// and gives 0 without one.
std::int32_t InterpreterW::playSoundRP(const StrStoreW& file, std::int32_t flags)
{
    // 0x1: do not wait; 0x2: the installation's sound player. Every other bit
    // is ignored.
    if (flags & 0x2) return job && job->startSoundPlayer(file.getText()) ? 1 : 0;
    const bool wait = !(flags & 0x1);
    // Without a job the sound goes to the desktop player with the same wait setting, so playing
    // also works outside a job.
    return (job ? job->playSoundFile(file.getText(), wait) : playWithDesktopPlayer(file.getText(), wait)) ? 1 : 0;
}

void InterpreterW::processPlaySound(BuiltinCall& call)
{
    withPlace(u"2011041265", [&] {
        static constexpr char16_t context[] = u" for playSound()";
        JkProgramStore& p = call.program;
        if (!p.expectLeftParenthesis(context)) return;
        PooledString file(*this);
        getStringArgument(*file, p);
        if (p.hasError()) return;
        // When the second argument is left out, flags 0 means waiting for the sound to end.
        std::int32_t flags = 0;
        if (p.acceptComma()) {
            flags = getIntArgument(p);
            if (p.hasError()) return;
        }
        if (!p.expectRightParenthesis(context)) return;
        call.intAnswer = playSoundRP(*file, flags);
    });
}
