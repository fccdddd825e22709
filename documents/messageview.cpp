// The message view and the jump from a message to its place in the text.
#include "documents/resultviews.h"

#include "app/editviewcaret.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "documents/fileinfoclass.h"
#include "documents/msginfoclass.h"
#include "documents/resultviewset.h"
#include "foundation/numberformat.h"
#include "foundation_qt/qtext.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <string>

namespace {

using Sci = QsciScintillaBase;

// Bit tested in the flags5 setting by fillMessageView: when set, the view also lists the other
// messages of the same line.
constexpr uint32_t MessagesOfLineInView = 0x2000;   // Flags5
// Bit tested in the flags2V45 setting, a different word from flags5, so the equal value is no
// clash. It chooses between selecting and highlighting a span.
constexpr uint32_t SelectMessageSpan = 0x2000;      // Flags2V45

const interfaceclass* settings()
{
    return prg ? prg->interfaceSettings.get() : nullptr;
}

// With oneUpdate, painting is held back until the new text is in, so the user doesn't see a
// half-replaced view. Does nothing while there is no message view.
void setMessageViewText(const std::u16string& text, bool oneUpdate)
{
    const ResultViewSet* set = resultViewSet();
    QsciScintilla* view = set ? set->messageView : nullptr;
    if (!view) return;
    if (oneUpdate) view->setUpdatesEnabled(false);
    if (EditDocument* document = EditDocument::ofView(view)) {
        document->setText(text);
    } else {
        // Scintilla refuses changes to a read-only document, so the state is lifted for the
        // replacement and then put back as it was, not simply set to true.
        const bool readOnly = view->isReadOnly();
        view->setReadOnly(false);
        view->setText(toQString(text));
        view->setReadOnly(readOnly);
    }
    if (oneUpdate) view->setUpdatesEnabled(true);
}

void clearHighlight(QsciScintilla* view)
{
    // Scintilla's range calls act on the current indicator, so it must be chosen before the clear.
    // Other indicators keep their ranges.
    view->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(MessageHighlightIndicator));
    view->SendScintilla(Sci::SCI_INDICATORCLEARRANGE, 0UL, view->SendScintilla(Sci::SCI_GETLENGTH));
}

// Expects Scintilla positions with start before end. The look is set again on each call, so no
// earlier setup of the view is needed.
void highlight(QsciScintilla* view, long start, long end)
{
    view->SendScintilla(Sci::SCI_INDICSETSTYLE, static_cast<unsigned long>(MessageHighlightIndicator),
                        static_cast<long>(QsciScintilla::StraightBoxIndicator));
    // Scintilla colours are written blue, green, red: 0x00a0ff is blue 0, green 0xa0 and red 0xff,
    // an orange.
    view->SendScintilla(Sci::SCI_INDICSETFORE, static_cast<unsigned long>(MessageHighlightIndicator), 0x00a0ffL);
    view->SendScintilla(Sci::SCI_INDICSETALPHA, static_cast<unsigned long>(MessageHighlightIndicator), 110L);
    view->SendScintilla(Sci::SCI_INDICSETUNDER, static_cast<unsigned long>(MessageHighlightIndicator), 1L);
    view->SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(MessageHighlightIndicator));
    // The last argument is a length, not an end position: a span from 40 to 52 is sent as 40 and
    // 12.
    view->SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
}

} // namespace

// The view is never left blank: a null or empty text gives just "---", and "Done" gives "Done", a
// line break and "---".
void clearMessageView(const char16_t* text, int flags)
{
    std::u16string lines;
    if (text && *text) {
        lines = text;
        lines += u'\n';
    }
    lines += u"---";
    setMessageViewText(lines, !(flags & 1));
}

// Builds the whole text first and sets it once. The chosen message comes first, then the others of
// its line in store order, each closed by "---".
void fileinfoclass::fillMessageView(fileinfoclass* document, msginfoclass* message)
{
    if (!message) {
        clearMessageView(nullptr, 0);
        return;
    }
    std::u16string lines(message->text.view());
    lines += u"\n---";
    const interfaceclass* options = settings();
    const MessageStore* store = document ? document->messages.get() : nullptr;
    // A line of 0 or less means the message has no line. Without this test all such messages would
    // be gathered as if they shared one.
    if (options && (options->flags5 & MessagesOfLineInView) && store && store->getCount() > 0 && message->line > 0) {
        unsigned count = 1;
        for (unsigned i = 0, n = store->getCount(); i < n; ++i) {
            const msginfoclass* other = store->getPointer(i);
            if (!other || other == message || other->line != message->line) continue;
            lines += u'\n';
            if (other->messageFlags & msginfoclass::StyleMessage) lines += u"(Styles) ";
            else if (other->messageFlags & msginfoclass::AccessibilityMessage) lines += u"(Accessibility) ";
            lines += other->text.view();
            lines += u"\n---";
            ++count;
        }
        lines += u'\n';
        lines += formatInt(static_cast<int>(count));
        lines += count >= 2 ? u" messages for line " : u" message for line ";
        lines += formatInt(message->line);
    }
    setMessageViewText(lines, true);
}

// Records and shows the message first, then tries to move the caret. Each early return after that
// leaves the selection and the message view already updated, so a message without a place in the
// text can still be read. Flag 1 asks for that first part only.
void showMessageDetails(fileinfoclass* document, msginfoclass* message, int flags)
{
    if (!document || !message) return;
    MainWindowServices* window = mainWindowServices;
    QsciScintilla* view = window ? window->activeEditView() : nullptr;
    if (view) {
        // Drops the selection but keeps the caret where it is and doesn't scroll, so the mark of
        // the previous message is gone even if no jump follows.
        view->SendScintilla(Sci::SCI_SETEMPTYSELECTION, view->SendScintilla(Sci::SCI_GETCURRENTPOS));
        clearHighlight(view);
    }
    document->selectedMessage = message;
    fileinfoclass::fillMessageView(document, message);
    if (window && window->activeMainPage() == MainPage::Other) window->showRememberedEditorPage();
    if (flags & 1) return;

    // The caret goes to the marker's current place in the view that shows the document.
    EditDocument* text = EditDocument::ofView(view);
    // The marker's offset counts in this document's text. If the active view shows another
    // document, the same number would land at an unrelated place, so there is no jump.
    if (message->markerNumber < 0 || !text || text != document->editDocument.get()) return;
    const int offset = document->getMessageMarkOffset(message->markerNumber);
    if (offset < 0 || !GotoOffset(view, offset, GotoFlash | GotoClearSelection)) return;
    view->SendScintilla(Sci::SCI_SCROLLCARET);
    // Without a character and a length there is no span to show; the caret at the marker is the
    // whole result.
    if (message->character <= 0 || message->length <= 0) return;

    // The span, cut at the end of its line.
    const int line = text->lineFromOffset(offset);
    // With offset 100, length 30 and a line that starts at 90 and is 25 long, the line ends at
    // 115, so the span is 100 to 115 and not 100 to 130.
    const int end = std::min(offset + message->length, text->lineStartOffset(line) + text->lineLength(line));
    if (end <= offset) return;
    // Scintilla addresses text by byte position, so the document's offsets are converted before
    // they are sent to the view.
    const long startPosition = text->positionFromOffset(offset);
    const long endPosition = text->positionFromOffset(end);
    // Only an unwrapped line can run out of sight sideways. Scintilla favours the second argument
    // when the range doesn't fit, so the start of the span stays visible.
    if (view->wrapMode() == QsciScintilla::WrapNone)
        view->SendScintilla(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(endPosition), startPosition);
    const interfaceclass* options = settings();
    if (options && (options->flags2V45 & SelectMessageSpan)) {
        // The first argument is the anchor and the second the caret, so the caret ends up behind
        // the span.
        view->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(startPosition), endPosition);
    } else {
        // Leaves nothing selected, so typing doesn't replace the marked text. The indicator stays
        // until clearHighlight runs on this view at a later message.
        view->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(startPosition));
        highlight(view, startPosition, endPosition);
    }
}
