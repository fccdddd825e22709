#pragma once
// The handlers' convention: a caught Exception is raised again as an Exception
// whose text is the handler's place number, ": ", the caught class name, ": "
// and the caught message, so the final message names every place it passed.

#include "foundation/exception.h"

// Raises Exception("<place>: <Class>: <message>"). `place` is the bare number,
// for example u"20120817124".
[[noreturn]] void raiseChained(const char16_t* place, const Exception& caught);

// Runs `body`; an Exception leaving it is raised again chained behind `place`.
// Any other exception passes unchanged.
template <typename Body>
decltype(auto) withPlace(const char16_t* place, Body&& body)
{
    try {
        return body();
    } catch (const Exception& e) {
        raiseChained(place, e);
    }
}
