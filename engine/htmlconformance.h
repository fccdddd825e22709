#pragma once
// The HTML conformance pass: the document parsed once by the HTML standard's
// algorithm, its parse errors, and its tree checked against the standard's
// rules (elements, attributes and their values, content models, ids,
// headings, tables, ARIA). A page with an older doctype (HTML 4.01, XHTML 1.0)
// is checked against its own version where the versions differ.

#include "engine/resultdata.h"

#include <string>
#include <vector>

struct ConformanceInput {
    const std::vector<std::u16string>& lines;   // positions of the messages
    const std::string& utf8;                     // the same lines joined with "\n"
    bool xhtml = false;                          // an XHTML document: XML syntax is allowed
    bool php = false;                            // PHP blocks written as spaces: what they print is unknown
};

// `complete` is false when the parser was stopped at the time or memory the
// engine allows it: then no messages are made.
std::vector<Message> checkConformance(const ConformanceInput& input, bool& complete);
