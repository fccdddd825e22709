#pragma once
// An address as it goes out in a request line: what RFC 3986 does not allow
// in a path, a query or a fragment is percent-encoded, as browsers send it.

#include <string>
#include <string_view>

// `url` is UTF-8. The scheme and the authority (up to the first "/", "?" or
// "#" after "//") stay as they are. After them every byte that is not
// unreserved (letters, digits, "-", ".", "_", "~"), not a sub-delimiter
// ("!$&'()*+,;="), not ":", "@", "/" or "?", and not the "%" of an escape
// ("%" and two hexadecimal digits) is written as "%XX": spaces, quotes,
// "<", ">", "\", "^", "`", "{", "|", "}", "[", "]", controls, a lone "%" and
// the bytes of characters beyond ASCII. The first "#" stays; a later one is
// encoded. Existing escapes are kept, so encoding twice changes nothing.
std::string encodeRequestTarget(std::string_view url);
