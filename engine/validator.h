#pragma once
// The checks of a run over a document.

#include "engine/documenttext.h"
#include "engine/resultdata.h"
#include "engine/validationoptions.h"

// Kind 6: messages from the document's checker, the links and document facts,
// the structure outline and the tag counts.
ResultData validateDocument(const DocumentText& document, const ValidationOptions& options);

// Kind 10: the messages of the style sheet checker.
ResultData validateStyleSheet(const DocumentText& document, const ValidationOptions& options);

// Kind 14: the messages of the script checker (a module for a ".mjs" name,
// or when the script holds import or export declarations).
ResultData validateScript(const DocumentText& document, const ValidationOptions& options);

// Kind 8: the links and document facts only.
ResultData extractLinksOnly(const DocumentText& document);
