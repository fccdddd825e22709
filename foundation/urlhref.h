#pragma once
// An address as the value of an href: the characters that a URL may not hold
// as they stand are percent-encoded, so that a page linking it stays valid.

#include <string>
#include <string_view>

// Controls, SPACE, '"', '<', '>', '`', '{', '}', '|', '^', DEL and '\' as
// "%XX"; a '%' not followed by two hexadecimal digits as "%25"; a '#' after
// the first one as "%23". Everything else, other letters included, stays.
// The result still needs HTML escaping for its attribute.
std::u16string hrefAddress(std::u16string_view address);
