// Harness: a user functions file loaded by the script interpreter: tokenized,
// its literals folded and its function table built. Nothing is run (the
// built-ins reach files and programs).

#include "foundation/errorstorew.h"
#include "foundation/strstoreexw.h"
#include "fuzz/fuzzinput.h"
#include "script/interpreterw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    StrStoreExW source;
    source.setStringAndStringLength(text.c_str(), static_cast<int>(text.size()));
    ErrorStoreW errors;
    InterpreterW interpreter;
    interpreter.loadFunctionsSource(errors, source);
    return 0;
}
