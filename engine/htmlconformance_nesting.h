#pragma once
// Misnested formatting elements (a, b, i ...) and how the parser repairs
// them: which elements the repair closed, and the end tags of formatting
// elements that the parser drops without recording an error.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <string_view>

namespace HtmlNesting {

bool isFormattingElement(std::string_view name);

// Whether the element was closed by the repair of misnested formatting
// elements rather than by an end tag, another element's start or the end of
// the document. `source` is the parsed text.
bool closedByRepair(const GumboElement& element, std::string_view source);

// The parent the element had when the parser met it: the repair moves an
// element that a formatting element held (a p inside a b) out of it, and
// puts a copy of the formatting element inside. `parent` is its parent now.
std::string_view parentBeforeRepair(const GumboNode* node, std::string_view parent);

// Whether the element is a copy the parser made to reopen a formatting
// element the page left open (to carry its formatting on).
bool isReopened(const GumboNode* node);

// Where the parser reopened it: the start of the text or element that made it
// reopen, the first content of the innermost copy of that run.
GumboSourcePosition reopenedAt(const GumboNode* copy);

// Whether the end of the document (at offset `end`) closed an element that
// needs its end tag.
bool openAtEnd(const GumboNode* root, std::size_t end);

// Reports as stray each end tag of a formatting element that closed nothing
// and drew no parse error. `errors` are the parser's.
void reportDroppedEndTags(const GumboNode* root, const GumboVector& errors, std::string_view source,
                          HtmlProblems& problems);

} // namespace HtmlNesting
