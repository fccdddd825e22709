#pragma once
// The document list and the helpers over documents that need no window.

#include "documents/fileinfoclass.h"

#include <string_view>

class volatileclass;

// The run-time state's document list, made on first use.
DocumentList* GetDocumentList(volatileclass& state);

// An edit document for a record. Releasing one that is not the master
// document first switches each editor view that shows it to the master
// document; the pointer is null afterwards (the master is never freed).
std::unique_ptr<EditDocument> createEditDocument();
void releaseEditDocument(std::unique_ptr<EditDocument>& document);

// With flag 1, the record whose edit document it is; else null.
fileinfoclass* findDocumentByEditDocument(const DocumentList* list, const EditDocument* document, int flags);
// True when no record of the list is modified; false for a null list.
bool allDocumentsUnmodified(const DocumentList* list);
// True when no line holds anything but white space (also for no document).
bool isDocumentBlank(const EditDocument* document);
bool containsNonBlank(std::u16string_view text);
// One of the first two lines begins with "<!doctype" and names "xhtml" (no case).
bool isXhtmlDocument(const EditDocument* document);
// The engine's line-break code for the Save File Format option: LF 2, CR 1, otherwise 3.
int getLineBreakCode(const fileinfoclass* record);
// With flag 1 the document's longest line to parse becomes the interface setting.
void applyMaxLineLengthToParse(EditDocument* document, fileinfoclass* record, int flags);
// For every record: no flags detects the file type again; flag 1 or 4
// applies the longest line to parse; flag 2 recomputes the line marks. → 0.
int updateAllDocuments(DocumentList* list, int flags);
// With flag 1: the address begins (no case) with the folder of the base
// address, or with its site root when the interface option says links go
// from the root. A link the batch follows so inherits its parent's credentials.
bool startsWithBasePath(const char16_t* base, const char16_t* address, int flags);
// Destroys the previous and next versions of every record.
void clearMajorChangeSnapshots(DocumentList* list);
