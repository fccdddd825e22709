#pragma once
// Engine jobs on documents: the editor's tools, the pass over the preview
// copy and validation, each one job run on the editor's configuration; and
// the operations that give a job its input lines and take its output lines
// into an edit document, which the batch run uses too.
//
// Results of the job operations.
//   0 done, 1 not done (declined or refused), -1 no job handle, -2 the kind
//   or mode was refused, -3 the run failed, -5 no current document, -6 the
//   input was refused, -7 the job failed (or, for ValidateDocument, no
//   document was given).

#include <cstdint>
#include <memory>
#include <string>

class EditDocument;
class FileStoreW;
class QWidget;
class fileinfoclass;
struct EditDocumentSnapshot;

// Job kinds (5001) the program starts.
namespace JobKind {
inline constexpr int32_t LowercaseTags = 1;
inline constexpr int32_t UppercaseTags = 2;
inline constexpr int32_t RemoveTags = 3;
inline constexpr int32_t Template = 4;
inline constexpr int32_t ConvertFileFormat = 5;
inline constexpr int32_t Validate = 6;
inline constexpr int32_t LinkCheckOnly = 8;
inline constexpr int32_t ValidateCss = 10;
inline constexpr int32_t QuoteAttributeValues = 11;
inline constexpr int32_t TidyWithDialog = 12;
inline constexpr int32_t Tidy = 13;
inline constexpr int32_t ValidateJavaScript = 14;
inline constexpr int32_t PathMapping = 16;
} // namespace JobKind

// Flags of RunToolOnDocument.
inline constexpr int ToolTakeOutput = 0x1;
inline constexpr int ToolQuiet = 0x2;
inline constexpr int ToolOnDragDropFile = 0x4;

// Runs the tool of the kind on the current document (or on the drag-and-drop
// file). With ToolTakeOutput the output becomes a new record in the current
// one's place, the current one kept as its previous version; a job that
// failed or whose output cannot be read whole changes nothing (-7).
int RunToolOnDocument(QWidget* owner, int32_t kind, int flags);

// Runs a job of the kind over the edit document's lines and replaces them
// with its output: 0, -1, -2, -3 or -7 (the job failed or its output could
// not be read whole; the document is then unchanged).
int ProcessTextByEngine(QWidget* owner, EditDocument* document, const char16_t* targetName, int32_t kind);

// Flags of ValidateDocument.
inline constexpr int ValidateQuiet = 0x2;
inline constexpr int ValidateDragDropFile = 0x4;
inline constexpr int ValidateNoSummary = 0x8;
inline constexpr int ValidateClearBit40000 = 0x20;
inline constexpr int ValidateSetBit2002x20 = 0x40;
inline constexpr int ValidateSetBit40000000 = 0x80;
// Modes beside an index of the engine's validation modes.
inline constexpr int ValidateOwnMode = -1;
inline constexpr int ValidateLinksOnly = -2;

// Validates the document (or the drag-and-drop file); the result handle goes
// to the document.
int ValidateDocument(fileinfoclass* document, int mode, int flags);
// 0 when the last validated file was validated again, 1 when there was none.
int RevalidateLastDocument();

// Gives the job the snapshot's lines (5003 = 0, with a record its line-break
// code 5011, then one 8002 per line). Lines past what the engine accepts are
// not offered: the run then reports the refusal.
void SetJobInputFromDocument(const EditDocumentSnapshot* snapshot, int32_t job, const fileinfoclass* record);
// Decodes the bytes by the charset name (or by detection with the flags when
// there is none) and gives the job their lines with 5000 = 2 and the code page.
// The bytes are let go once decoded; without bytes the job is left as it is.
void SetJobInputText(std::unique_ptr<std::string> bytes, int32_t job, const char16_t* charset, int detectionFlags);
// Replaces the edit document's text by the job's output lines in one
// compound edit and clears its undo history, taking the output code page and
// byte-order mark (onto the record when given). False, with the document
// unchanged, when the job failed, gave no line count or a line is missing.
bool FillDocumentFromJob(EditDocument* document, fileinfoclass* record, int32_t result);

// Mode 1 reads the result's message export (12005) into the store, one text
// per entry: 0; -2 for a negative handle, -1 without a store.
int readJobOutputLines(fileinfoclass* record, FileStoreW* store, int32_t result, int mode);
