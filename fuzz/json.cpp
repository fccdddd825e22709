// Harness: JSON input (jsonDecode of the script language, the engine's JSON
// settings) read into a value; what reads is written as JSON again, and that
// text must read too. Bit 0 of the first byte drops members with empty keys.

#include "foundation/variablestore.h"
#include "fuzz/fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::u16string text = input.text();
    const bool dropEmptyKeys = input.choice & 1;
    VariableStore value;
    const char16_t* end = nullptr;
    if (!value.parseJsonText(text.c_str(), &end, dropEmptyKeys)) return 0;

    StrStoreW written;
    value.toJsonText(written, false);
    VariableStore again;
    if (!again.parseJsonText(written.getText(), nullptr, dropEmptyKeys)) std::abort();
    return 0;
}
