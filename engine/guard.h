#pragma once
// Every export runs its body through guarded(): whatever the body throws is
// caught here and becomes the export's failure answer, so nothing crosses the
// C interface.

#include <new>

template <typename T, typename Body>
T guarded(T failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}
