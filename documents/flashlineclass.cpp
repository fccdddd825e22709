/*
 * Marks one line of an edit document in colours that only the flashing view defines, and takes the
 * marks away again when a single-shot timer fires. show() places the marks through the document's
 * holder view and starts the timer; onTimer() removes them and sets finished, but leaves the
 * object in its list. The find functions delete finished entries before they search, so a flash
 * ends in two steps. The list functions delete what they remove, and the destructor clears marks
 * that are still set.
 */
#include "documents/flashlineclass.h"

#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "platform/editdoc/caretlinebox.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QTimer>

namespace {

using Sci = QsciScintillaBase;

template <typename Match>
bool removeMatching(FlashLineList* list, Match match)
{
    if (!list) return false;
    bool removed = false;
    // Counting down keeps the entries still to be visited in place when one is taken out, and with
    // an empty list the loop body does not run.
    for (unsigned i = list->getCount(); i-- > 0;) {
        FlashLineClass* flash = list->getPointer(i);
        if (flash && match(*flash)) {
            list->deletePointer(flash);
            removed = true;
        }
    }
    return removed;
}

void dropFinished(FlashLineList* list)
{
    // onTimer() runs from a signal of the timer the flash owns, so it only sets the flag; the
    // deletion happens here, outside that signal.
    removeMatching(list, [](const FlashLineClass& flash) { return flash.finished != 0; });
}

// The view gives the flash marks no colour.
void definePlain(QsciScintilla* view)
{
    view->SendScintilla(Sci::SCI_MARKERDEFINE, static_cast<unsigned long>(FlashLineClass::Marker),
                        static_cast<long>(Sci::SC_MARK_EMPTY));
    view->SendScintilla(Sci::SCI_INDICSETSTYLE, static_cast<unsigned long>(FlashLineClass::Indicator),
                        static_cast<long>(Sci::INDIC_HIDDEN));
    defineLineBox(view, FlashLineClass::BoxIndicator, QColor(), false);
}

} // namespace

FlashLineClass::FlashLineClass(QsciScintilla* view, EditDocument* document, int key, uint32_t backColor)
    : view(view), document(document ? document : EditDocument::ofView(view)), backColor(backColor), key(key)
{
}

FlashLineClass::~FlashLineClass()
{
    removeMarks();
    // A view that has moved on to another document keeps its styles, since they may serve a flash
    // there.
    if (view && viewShowsDocument()) definePlain(view);
}

bool FlashLineClass::viewShowsDocument() const
{
    // Without a document, any living view passes; the QPointer is also null once the document has
    // been destroyed.
    return view && (!document || EditDocument::ofView(view) == document);
}

int FlashLineClass::line() const
{
    const EditDocument* text = document ? document.data() : EditDocument::ofView(view);
    // The key counts characters from the start of the whole text, and the position just behind the
    // last character is still valid: with a length of 5, key 5 has a line and key 6 gives -1.
    if (!text || key < 0 || key > text->length()) return -1;
    return text->lineFromOffset(key);
}

void FlashLineClass::show()
{
    const int at = line();
    if (!view || !document || at < 0 || !viewShowsDocument()) return;
    // A repeated show() would otherwise overwrite the handle and range of the earlier marks, and
    // they could no longer be removed.
    removeMarks();
    // The colours belong to this view; every other view of the document shows nothing.
    for (QsciScintilla* other : document->attachedViews())
        if (other != view) definePlain(other);
    view->SendScintilla(Sci::SCI_MARKERDEFINE, static_cast<unsigned long>(Marker), static_cast<long>(Sci::SC_MARK_BACKGROUND));
    view->SendScintilla(Sci::SCI_MARKERSETBACK, static_cast<unsigned long>(Marker), static_cast<long>(backColor));
    view->SendScintilla(Sci::SCI_INDICSETSTYLE, static_cast<unsigned long>(Indicator), static_cast<long>(Sci::INDIC_TEXTFORE));
    view->SendScintilla(Sci::SCI_INDICSETFORE, static_cast<unsigned long>(Indicator), static_cast<long>(textColor));
    // backColor holds red in its lowest byte, so the default 0x8000 splits into red 0, green 128
    // and blue 0.
    defineLineBox(view, BoxIndicator, QColor(static_cast<int>(backColor & 0xff), static_cast<int>((backColor >> 8) & 0xff),
                                             static_cast<int>((backColor >> 16) & 0xff)),
                  true);
    keepLineBoxUnderCaret(view, {Marker, Indicator, BoxIndicator});
    QsciScintilla& holder = document->holderView();
    // The handle is kept rather than the line number because Scintilla moves a marker with its
    // line when text is inserted or deleted above it.
    markerHandle = static_cast<int>(
        holder.SendScintilla(Sci::SCI_MARKERADD, static_cast<unsigned long>(at), static_cast<long>(Marker)));
    // Character offsets and Scintilla positions can differ, so both ends are converted and the
    // length is their difference.
    markedStart = static_cast<int>(document->positionFromOffset(document->lineStartOffset(at)));
    markedLength = static_cast<int>(document->positionFromOffset(document->lineStartOffset(at) + document->lineLength(at))) -
                   markedStart;
    // INDICATORFILLRANGE works on the current indicator, so the selection has to come first.
    holder.SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
    holder.SendScintilla(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(markedStart), markedLength);
    view->viewport()->update();
    startTimer();
}

void FlashLineClass::startTimer()
{
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        // The interval is read only when the timer is made; a later start runs the same timer
        // afresh with the interval it has. Without editor options it is 500 milliseconds.
        timer->setInterval(prg && prg->editorOptions ? prg->editorOptions->focusTime : 500);
        // Capturing this is sound because the flash owns the timer, and the connection ends with
        // it.
        QObject::connect(timer.get(), &QTimer::timeout, [this] { onTimer(); });
    }
    timer->start();
}

void FlashLineClass::onTimer()
{
    finished = 1;
    if (timer) timer->stop();
    removeMarks();
    if (view && viewShowsDocument()) {
        definePlain(view);
        view->viewport()->update();
    }
}

void FlashLineClass::removeMarks()
{
    if (!document) return;
    QsciScintilla& holder = document->holderView();
    if (markerHandle >= 0) holder.SendScintilla(Sci::SCI_MARKERDELETEHANDLE, static_cast<unsigned long>(markerHandle));
    if (markedStart >= 0) {
        holder.SendScintilla(Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(Indicator));
        holder.SendScintilla(Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(markedStart), markedLength);
        clearLineBox(&holder, BoxIndicator, 0, holder.SendScintilla(Sci::SCI_GETLENGTH));
    }
    // The reset makes a further call, such as the destructor's after onTimer(), send no more
    // messages.
    markerHandle = -1;
    markedStart = -1;
    markedLength = 0;
}

bool addFlashLine(FlashLineList* list, FlashLineClass* flash)
{
    if (!list || !flash) return false;
    const QsciScintilla* view = flash->view;
    const int key = flash->key;
    // Deleting an older flash of this view makes the view's flash styles plain, so show() on the
    // new one belongs after this call. On false the list has not taken the flash and the caller
    // still has it.
    removeMatching(list, [&](const FlashLineClass& other) { return other.view == view && other.key == key; });
    list->addPointer(flash);
    return true;
}

bool removeFlashLinesOfDocument(FlashLineList* list, const EditDocument* document)
{
    // The comparison needs the document alive: once it is destroyed, the flash holds null and no
    // longer matches its address.
    return removeMatching(list, [&](const FlashLineClass& flash) { return flash.document == document; });
}

bool removeFlashLinesOfView(FlashLineList* list, const QsciScintilla* view)
{
    return removeMatching(list, [&](const FlashLineClass& flash) { return flash.view == view; });
}

FlashLineClass* findFlashLine(FlashLineList* list, const QsciScintilla* view, int key)
{
    dropFinished(list);
    if (!list) return nullptr;
    for (unsigned i = 0; i < list->getCount(); ++i) {
        FlashLineClass* flash = list->getPointer(i);
        if (flash && flash->view == view && flash->key == key) return flash;
    }
    return nullptr;
}

FlashLineClass* findFlashLineAtLine(FlashLineList* list, const QsciScintilla* view, int line)
{
    dropFinished(list);
    if (!list) return nullptr;
    for (unsigned i = 0; i < list->getCount(); ++i) {
        FlashLineClass* flash = list->getPointer(i);
        // The line is worked out anew from the key for each entry. A key without a line gives -1,
        // so a search for -1 would find such a flash.
        if (flash && flash->view == view && flash->line() == line) return flash;
    }
    return nullptr;
}
