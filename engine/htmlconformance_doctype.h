#pragma once
// The page's own doctype: where the parser met it and what the HTML standard
// makes of it where libgumbo 0.10 reads the system identifier the other way
// round (it faults "about:legacy-compat" and lets any other one pass).

#include <gumbo.h>

#include <cstddef>
#include <string_view>

namespace HtmlDoctype {

// The offset in `source` of the page's own doctype (only spaces and comments
// before it), npos when the page begins otherwise.
std::size_t ownOffset(std::string_view source);

// The line and the column (in characters) of an offset in `source`.
GumboSourcePosition positionOf(std::string_view source, std::size_t offset);

// "<!DOCTYPE html SYSTEM "about:legacy-compat">": the standard's doctype for
// generators that cannot write one without a system identifier.
bool legacyCompat(const GumboDocument& doctype);

// "<!DOCTYPE html SYSTEM "...">" with any other system identifier: a parse
// error the parser does not report.
bool otherSystemIdentifier(const GumboDocument& doctype);

} // namespace HtmlDoctype
