#pragma once
// Reading a job's output lines and putting them into an edit document, the
// two halves of FillDocumentFromJob for the callers that act between them.

#include <cstdint>
#include <string>
#include <vector>

class EditDocument;
class fileinfoclass;

enum class JobOutput { Read, NoLineCount, JobFailed, LineMissing };

// Reads every output line (12000) of the result; anything but Read leaves
// the lines incomplete and nothing may be taken.
JobOutput readJobOutput(int32_t result, std::vector<std::u16string>& lines);
// Takes the output code page and byte-order mark (onto the record, else the
// document), then replaces the text by the lines in one compound edit and
// clears the undo history.
void putJobOutput(EditDocument& document, fileinfoclass* record, int32_t result,
                  const std::vector<std::u16string>& lines);
