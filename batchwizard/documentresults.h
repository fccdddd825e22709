#pragma once
// The results of a run over open documents, given back to the documents.

#include "batchwizard/targetlist.h"

// Each target of a run's list that stands for an open document and holds a
// validator result gives the result to its document while the document is
// still open (a document that has results keeps them and the new ones are
// freed); the target's handle becomes -1. A document closed since the run
// started is not touched: its result stays with the target. Window thread
// only.
void attachDocumentResults(BatchTargetList& runList);
