// The markers that tie each message to its place in the text, the write-back
// of moved lines to the engine, and the highlight of message lines.
#include "documents/fileinfoclass.h"

#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "documents/msginfoclass.h"
#include "foundation/char16.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"
#include "platform/editdoc/editmarkerset.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <string>

namespace {

constexpr int32_t MessageLine = 15001;
constexpr int MaxMarkerNumber = 32768;
constexpr int MarkerWarningCount = 10000;

// Editor options (Flags40).
constexpr uint32_t MessageLineHighlighting = 0x20000000;
constexpr uint32_t ErrorLinesMaroon = 0x01000000;
constexpr uint32_t WarningLinesYellow = 0x02000000;
constexpr uint32_t MessageLinesBlue = 0x00100000;

bool markerWarningShown = false;

// The name is the key shared by placing and lookup: marker 0 is "mark0".
std::u16string markerName(int n)
{
    return u"mark" + fromUtf8(std::to_string(n));
}

// Without loaded options the result is 0, which turns line highlighting off.
uint32_t editorOptions()
{
    return prg && prg->editorOptions ? prg->editorOptions->optionFlags : 0;
}

void warnOfTooManyMarkers()
{
    // The once-flag is set only when the dialog can be shown, so an early call does not use up the
    // warning.
    if (markerWarningShown || !mainWindowServices) return;
    markerWarningShown = true;
    mainWindowServices->ShowMessageDialog(
        u"The maximum number of bookmarks has been exceeded. This is usually caused by more messages than can be "
        u"properly bookmarked. Clicking on some messages may not take you to the correct location in the document. "
        u"One possible solution to this problem is to reduce the maximum number of errors and/or warnings Zorp will "
        u"generate before aborting. This can be set in the Validator Engine Options. This message is only displayed "
        u"once per session.",
        u"Zorp: Maximum Number of Bookmarks Exceeded",
        MainWindowServices::MessageInformation | MainWindowServices::NoStatusText, u"Too many bookmarks.", nullptr);
}

} // namespace

// Rebuilds all markers from the messages' line and character. The numbers start again at 0, so a
// marker number kept from before the call is no longer valid. Returns -8 without markers or an
// editor document.
int fileinfoclass::setMessageMarks()
{
    if (!messageMarkers || !editDocument) return -8;
    messageMarkers->clear();
    int placed = 0;
    const int textLength = editDocument->length();
    // The header's first number says how many messages count, a negative one reading as 0; the
    // loop is also held to what the store really has.
    const unsigned n = messages->header ? static_cast<unsigned>(std::max((*messages->header)[0], 0)) : 0;
    for (unsigned i = 0; i < n && i < messages->getCount(); ++i) {
        msginfoclass* m = messages->getPointer(i);
        if (!m) continue;
        // The warning does not stop the placing: it comes once 10,001 markers are set, and placing
        // goes on up to number 32768.
        if (placed > MarkerWarningCount) warnOfTooManyMarkers();
        // Reset first, so that a message skipped below is known to have no marker;
        // syncMessageLines passes over those.
        m->markerNumber = -1;
        if (m->line < 1 || placed > MaxMarkerNumber) continue;
        // Lines and characters count from 1, offsets from 0. With a line starting at offset 200
        // and 12 long, character 5 gives 204, while character 40 is held to the line's end at 212.
        // A message without a character is marked at the start of its line.
        int offset = editDocument->lineStartOffset(m->line - 1);
        if (offset >= 0 && m->character > 0)
            offset = std::min(offset + m->character - 1, offset + editDocument->lineLength(m->line - 1));
        if (offset < 0 || offset > textLength) continue;
        messageMarkers->add(markerName(placed), offset, m);
        // The number advances only when a marker was added, so skipped messages leave no gaps.
        m->markerNumber = placed++;
    }
    updateLineMarks();
    return 0;
}

// Answers the line, counted from 1, where the marker stands now, or -1 when it is missing or no
// longer valid. Bit 1 of flags also removes the marker, valid or not.
int fileinfoclass::getMessageMarkLine(EditDocument* document, int markerNumber, int flags)
{
    if (!messageMarkers || !document) return -1;
    const std::u16string name = markerName(markerNumber);
    const EditMarkerSet::Marker* marker = messageMarkers->find(name);
    if (!marker || !marker->isValid()) {
        if (marker && (flags & 1)) messageMarkers->remove(name);
        return -1;
    }
    // Read before the removal, because marker points to the entry being removed.
    const int line = document->markerLine(*marker) + 1;
    if (flags & 1) messageMarkers->remove(name);
    return line;
}

int fileinfoclass::getMessageMarkOffset(int markerNumber) const
{
    const EditMarkerSet::Marker* marker = messageMarkers ? messageMarkers->find(markerName(markerNumber)) : nullptr;
    return marker && marker->isValid() ? marker->offset() : -1;
}

int fileinfoclass::syncMessageLines()
{
    if (resultHandle < 0) return -1;
    getResultsFromDLL(0x8);
    bool changed = false;
    for (unsigned i = 0, n = messages->getCount(); i < n; ++i) {
        msginfoclass* m = messages->getPointer(i);
        if (!m || m->markerNumber < 0) continue;
        const int line = getMessageMarkLine(editDocument.get(), m->markerNumber, 0);
        // A lost marker answers -1; the message then keeps its last known line.
        if (line <= 0 || line == m->line) continue;
        m->line = line;
        // The engine knows the message by its own number, not by its index in this store.
        zorpDll.ZorpSetInteger2(resultHandle, MessageLine, m->number, line);
        setMessageLineText(this, m, 1);
        changed = true;
    }
    // Done once after the loop, since each call clears and rebuilds all line marks.
    if (changed) updateLineMarks();
    return 0;
}

// Rebuilds the line marks from the messages. A line has one mark, and the strongest message type
// wins: error 1, then warning 2, then message 3. Returns 3 when the messages' ownerWord1 is zero,
// otherwise 0.
int fileinfoclass::updateLineMarks()
{
    clearLineMarks(0);
    int result = 0;
    const uint32_t options = editorOptions();
    if (!messages->ownerWord1) {
        result = 3;
    } else if ((options & MessageLineHighlighting) && editDocument) {
        const int lines = editDocument->lineCount();
        const unsigned n = messages->header ? static_cast<unsigned>(std::max((*messages->header)[0], 0)) : 0;
        for (unsigned i = 0; i < n && i < messages->getCount(); ++i) {
            const msginfoclass* m = messages->getPointer(i);
            // After edits a message can name a line beyond the end of the text; such a line gets
            // no mark.
            if (!m || m->line < 1 || m->line > lines) continue;
            const int line = m->line - 1;
            // Shows what earlier messages of this pass have set, so their order does not matter:
            // an error replaces a warning's 2 with 1, while a warning arriving after the error
            // finds 1 and leaves it.
            const int kind = getBookmarkLine(line);
            int wanted = kind;
            if (m->type == msginfoclass::TypeError && (options & ErrorLinesMaroon)) wanted = 1;
            else if (m->type == msginfoclass::TypeWarning && (options & WarningLinesYellow) && kind != 1) wanted = 2;
            else if (m->type == msginfoclass::TypeMessage && (options & MessageLinesBlue) && kind != 1 && kind != 2)
                wanted = 3;
            if (wanted != kind) setLineBookmark(line, wanted);
        }
    }
    // Runs even when no marks were set, so that the cleared ones disappear from the screen. Both
    // views are tried, as each may show this document.
    if (mainWindowServices && editDocument) {
        for (int v = 0; v < 2; ++v)
            if (QsciScintilla* view = mainWindowServices->editView(v);
                view && EditDocument::ofView(view) == editDocument.get())
                view->viewport()->update();
    }
    return result;
}
