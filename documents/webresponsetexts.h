#pragma once
// Texts of a web request that the interactive fetch and the batch downloads
// share: the media type of a Content-Type and the engine's cookies for an
// address.

#include <string>
#include <string_view>

// The Content-Type without its parameters, trimmed.
std::u16string_view mediaTypeOf(std::u16string_view contentType);
// The Cookie header the engine's store holds for the address; empty when none.
std::u16string engineCookies(std::u16string_view address);
