// A job's output lines into an edit document or a file store, and the
// document record's output documents.
#include "documents/joboutput.h"

#include "app/enginebinding.h"
#include "app/editviewsetup.h"
#include "app/enginewrappers.h"
#include "documents/documentlist.h"
#include "documents/enginejobs.h"
#include "documents/fileinfoclass.h"
#include "foundation/filestorew.h"
#include "platform/editdoc/editdocument.h"

namespace {

// Result ids.
constexpr int32_t ToolFlags = 3001;
constexpr uint32_t JobFailedBit = 0x2;
constexpr int32_t OutputLineCount = 6002;
constexpr int32_t StructureLineCount = 6004;
constexpr int32_t OutputCodePage = 6023;
constexpr int32_t OutputByteOrderMark = 6024;
constexpr int32_t OutputLine = 12000;
constexpr int32_t StructureLine = 12002;
constexpr int32_t MessageExportLine = 12005;

int32_t resultInteger(int32_t result, int32_t id)
{
    // A missing engine function reads as -1, which the callers treat like a result without that
    // value.
    return zorpDll.ZorpGetIntegerEZ ? zorpDll.ZorpGetIntegerEZ(result, id) : -1;
}

// Lines 0 .. count - 1 of the indexed text; false when one is missing.
bool readLines(int32_t result, int32_t id, int32_t count, std::vector<std::u16string>& lines)
{
    lines.clear();
    // The count must not be negative, since the cast would turn it into a huge size; callers check
    // it first.
    lines.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const char16_t* line = zorpDll.ZorpGetString2W ? zorpDll.ZorpGetString2W(result, id, i) : nullptr;
        if (!line) return false;
        // The text is copied at once, so the list does not depend on the engine's buffer after the
        // next call.
        lines.emplace_back(line);
    }
    return true;
}

// The document's whole text becomes the lines, as one undo action.
void replaceText(EditDocument& document, const std::vector<std::u16string>& lines)
{
    std::u16string text;
    const std::u16string_view lineBreak = document.lineBreakText();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Breaks stand between lines and not after the last: "a" and "b" with CR LF become "a", CR
        // LF, "b", and no lines at all give an empty text.
        if (i) text += lineBreak;
        text += lines[i];
    }
    {
        // The inner block ends the compound edit before the undo history is cleared below.
        EditDocument::CompoundEdit edit(document);
        document.setText(text);
    }
    document.clearUndoHistory();
}

} // namespace

JobOutput readJobOutput(int32_t result, std::vector<std::u16string>& lines)
{
    // Failure is asked for first, so lines of a failed job are not read. A count of 0 is a proper
    // result and gives Read with no lines.
    if (GetFlag(result, ToolFlags, JobFailedBit) > 0) return JobOutput::JobFailed;
    const int32_t count = resultInteger(result, OutputLineCount);
    if (count < 0) return JobOutput::NoLineCount;
    return readLines(result, OutputLine, count, lines) ? JobOutput::Read : JobOutput::LineMissing;
}

void putJobOutput(EditDocument& document, fileinfoclass* record, int32_t result,
                  const std::vector<std::u16string>& lines)
{
    const int32_t codePage = resultInteger(result, OutputCodePage);
    // With no code page in the result, the byte-order mark is not asked for either, and the record
    // and document keep what they have.
    if (codePage >= 0) {
        const bool mark = resultInteger(result, OutputByteOrderMark) > 0;
        // With a record the code page goes through it and both of its preamble fields take the
        // same mark; the document gets the mark in either case.
        if (record) {
            record->setCodePage(codePage, true);
            record->preambleToUse = record->diskPreamble = mark;
        } else {
            document.setCodePage(codePage);
        }
        document.setByteOrderMark(mark);
    }
    replaceText(document, lines);
}

bool FillDocumentFromJob(EditDocument* document, fileinfoclass* record, int32_t result)
{
    if (!document) return false;
    std::vector<std::u16string> lines;
    // All lines are read before the document is touched, so a failed or incomplete result leaves
    // its text and code page as they were.
    if (readJobOutput(result, lines) != JobOutput::Read) return false;
    putJobOutput(*document, record, result, lines);
    return true;
}

int readJobOutputLines(fileinfoclass*, FileStoreW* store, int32_t result, int mode)
{
    if (result < 0) return -2;
    if (!store) return -1;
    if (mode != 1) return 0;
    store->clear();
    for (int32_t i = 0;; ++i) {
        const char16_t* text = zorpDll.ZorpGetString2W ? zorpDll.ZorpGetString2W(result, MessageExportLine, i) : nullptr;
        if (!text) break;
        store->lines.addPointer(new StrStoreW(text));
    }
    return 0;
}

int fileinfoclass::loadDLLOutputDocument(int result, int flags)
{
    // Bit 4 skips the editor's text, bit 2 asks for the structure lines: flags 6 load only the
    // output document, flags 2 load both. A failure in the second part leaves the new editor text
    // in place.
    if (!(flags & 4)) {
        if (!editDocument) return -1;
        std::vector<std::u16string> lines;
        const JobOutput read = readJobOutput(result, lines);
        if (read == JobOutput::NoLineCount) return -2;
        if (read != JobOutput::Read) return -1;
        // The record's own settings go in first, so that a code page and mark named by the result
        // override them in putJobOutput.
        if (codePageToUse >= 0) editDocument->setCodePage(codePageToUse);
        editDocument->setByteOrderMark(preambleToUse);
        putJobOutput(*editDocument, this, result, lines);
        // Replacing the text is an edit, so the modified state can only be cleared after it.
        if (flags & 1) setModified(false);
    }
    // The state bit makes later calls skip this part for as long as it stays set.
    if ((flags & 2) && !(stateBits & OutputDocumentLoaded)) {
        const int32_t count = resultInteger(result, StructureLineCount);
        if (count < 0) return -2;
        std::vector<std::u16string> lines;
        if (!readLines(result, StructureLine, count, lines)) return -1;
        // The new document is filled before the old one is released, so a missing count or line
        // returns earlier with the previous output document still in place.
        std::unique_ptr<EditDocument> output = createEditDocument();
        SetupEditDocument(output.get(), SetupDocumentHtmlScheme);
        replaceText(*output, lines);
        if (outputDocument) releaseOutputDocument();
        outputDocument = std::move(output);
        stateBits |= OutputDocumentLoaded;
    }
    return 0;
}
