/*
 * Rethrows as a plain Exception: a caught subclass survives only as a name in the text.
 */
#include "foundation/exceptionchain.h"

#include "foundation/strstorew.h"

void raiseChained(const char16_t* place, const Exception& caught)
{
    StrStoreW text(place);
    text.append(u": ", 2);
    text.appendExceptionText(caught);
    throw Exception(std::u16string(text.view()));
}
