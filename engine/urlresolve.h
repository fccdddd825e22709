#pragma once
// Absolute URLs of link texts. The base is a URL or an absolute POSIX path
// (taken as a file: URL); the answer is empty when none can be computed.

#include <string>
#include <string_view>

std::u16string resolveUrl(std::u16string_view base, std::u16string_view link);
