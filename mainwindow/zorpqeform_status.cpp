// The main window's status line, its document fields and the caption.
#include "mainwindow/statusline.h"
#include "mainwindow/statuslinerelease.h"
#include "mainwindow/zorpqeform.h"

#include "app/editviewcaret.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "app/windowhelpers.h"
#include "documents/documentlist.h"
#include "documents/fileinfoclass.h"
#include "documents/documenttabbar.h"
#include "documents/tabinfoclass.h"
#include "foundation_qt/qtext.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTabBar>

#include <chrono>
#include <string>

// Keeps the status line, the document fields and the caption in step with what the user does.
// ShowStatusText() writes the message line: a coloured notice starts a hold, and weaker texts
// arriving meanwhile are handed to statusRelease to be shown later. Signals of the views and
// documents reach LMDEditStatusChanged() and DocumentStateChanged(), which pass on what concerns
// the current view to UpdateDocumentStatus(). The hold is measured with this clock, a replaceable
// function giving milliseconds that do not jump when the system time is set.
std::function<int64_t()> statusLineTickCount = [] {
    using namespace std::chrono;
    return static_cast<int64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
};

namespace {

// The hold ends once more than this has passed: a notice at tick 10000 still holds at 12000 and no
// longer at 12001.
constexpr int64_t HoldMilliseconds = 2000;
constexpr char16_t ProductCaption[] = u"Zorp Vantor v14.05";

// Bits of the status bar's tag: the document state field 4 shows.
constexpr unsigned ShowsReadOnly = 0x1;
// At most one of the three bits is set, as showState() clears them all before it sets one.
constexpr unsigned ShowsChanged = 0x2;
constexpr unsigned ShowsUnchanged = 0x4;

// A missing program or run state counts as shutting down, so callers may use prg->runState after a
// false answer.
bool shuttingDown()
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

void setLabelColour(QLabel* label, const QColor& colour, bool bold)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

// Returns 1 when the text was dealt with, which includes an empty text or a clear, and 2 when
// nothing was written because the hold stands or the status bar is not built.
int TZorpQEForm::ShowStatusText(const char16_t* text, int flags)
{
    // Nothing shows before the status bar is built (the splash may write first).
    if (!statusRelease) return 2;
    // 1-2. The hold of the last coloured notice; what it keeps back shows when it ends.
    const int64_t now = statusLineTickCount();
    // The hold ends by time, or early for a green or navy notice unless the last text was red. So
    // a green notice replaces a green one at once, but waits after a red one.
    if (!statusHoldReleased
        && (now - lastWeightyNoticeTick > HoldMilliseconds
            || ((flags & (StatusGreen | StatusNavy)) && !(lastStatusFlags & StatusRed))))
        statusHoldReleased = 1;
    // Red passes through any hold. Other calls, StatusClear among them, are kept back with the
    // time left: 1500 ms into the hold that is 2000 - 1500 = 500.
    if (!(flags & StatusRed) && !statusHoldReleased) {
        statusRelease->keptBack(text, flags, writingHint, HoldMilliseconds - (now - lastWeightyNoticeTick));
        return 2;
    }
    // 3-4.
    if (flags & StatusClear) {
        statusRelease->written(false);
        StatusTextStatusBarLabel->clear();
        return 1;
    }
    if (!text || !*text) return 1;
    // Tells statusRelease whether this text is a hint, which showHint() marks through the member
    // because the parameters have no place for it.
    statusRelease->written(writingHint);
    // 5.
    StrStoreW shown(text);
    if (flags & StatusTrim) shown.removeTags();
    SetStatusLineText(shown.getText(), flags);
    // 6. A notification pops up once: the last one is remembered across runs.
    if (flags & StatusNotification) {
        StrStoreW& last = prg->interfaceSettings->quickUpdateCheckLastMessage;
        // The untrimmed text is compared and stored, while the box shows the trimmed one. It is
        // stored even when no popup was asked for, so the same text sent later with the popup flag
        // opens no box.
        if (last.view() != std::u16string_view(text)) {
            if (flags & StatusNotificationPopup)
                TaskMessageBox(this, shown.getText(), u"Zorp: New Update Notification", 0x10040,
                               u"A new update notification is available:", nullptr);
            last.setString(text);
        }
    }
    // 7. The weight's colour and the hold it starts.
    if (flags & (StatusRed | StatusGreen | StatusNavy)) {
        // When several colours are given, red goes before green and green before navy.
        const QColor colour = (flags & StatusRed) ? QColor(255, 0, 0)
                              : (flags & StatusGreen) ? QColor(0, 128, 0)
                                                      : QColor(0, 0, 128);
        setLabelColour(StatusTextStatusBarLabel, colour, true);
        // The hold counts from the tick read on entry, the same one the test above used.
        lastWeightyNoticeTick = now;
        statusHoldReleased = 0;
    } else {
        // A plain text must undo the colour and bold face that an earlier notice left on the
        // label.
        setLabelColour(StatusTextStatusBarLabel, QApplication::palette(StatusTextStatusBarLabel).color(QPalette::WindowText),
                       false);
    }
    // 8-10. Painted now: the work that follows a notice ("Validating...")
    // may keep the event loop from painting until it is done.
    StatusTextStatusBarLabel->repaint();
    // With the status bar hidden there is no beep, unless StatusTrim is given.
    if ((flags & StatusBeep) && (statusBar()->isVisible() || (flags & StatusTrim))) QApplication::beep();
    // Set just for texts that were written. The next call reads it to see whether a red notice
    // still stands, and showHint() saves it before covering the text.
    lastStatusFlags = static_cast<uint32_t>(flags);
    return 1;
}

void TZorpQEForm::SetStatusLineText(const char16_t* text, int flags)
{
    StrStoreW folded(text);
    if (folded.containsChar(u'\n')) {
        // One pass can leave new pairs behind, so it repeats until none is found.
        // "Done.\n\n\nNext" becomes "Done. Next", with one blank instead of three.
        while (folded.replaceString(u"\n\n", u"\n", 1, 0) > 0) {}
        folded.replaceChar(u'\n', u' ');
    }
    SetStatusBarLabel(folded.getText());
    // The title then holds this message until UpdateCaption() or another caption text replaces it.
    if (flags & StatusCaption) setWindowTitle(toQString(folded));
}

// Takes back a text that a finished step had put up. When statusRelease refuses, the line and its
// hold stay as they are. A null text is treated as an empty one.
void TZorpQEForm::releaseStatusText(const char16_t* text)
{
    if (!statusRelease->release(toQString(std::u16string_view(text ? text : u"")))) return;
    // The step's hold goes with it: what it kept back shows now.
    statusHoldReleased = 1;
    // Both fields are reset before showKeptBack(), since a text going through ShowStatusText()
    // during the hold would be kept back again.
    lastStatusFlags = 0;
    statusRelease->showKeptBack();
}

// A text covers the status line with a hint, and a null or empty one ends the hint. The flags of
// the covered text are saved and put back, so the rules for red notices hold again afterwards.
void TZorpQEForm::showHint(const char16_t* text)
{
    if (!text || !*text) {
        uint32_t flags = lastStatusFlags;
        if (statusRelease->uncover(flags)) lastStatusFlags = flags;
        return;
    }
    // Must come before the write, which sets lastStatusFlags to the hint's own 0.
    statusRelease->coverBy(lastStatusFlags);
    writingHint = true;
    const int written = ShowStatusText(text, 0);
    writingHint = false;
    // A hint kept back by a running hold returns 2, and is reported here as not written.
    statusRelease->hintWritten(written == 1);
}

void TZorpQEForm::SetStatusBarLabel(const char16_t* text)
{
    // A plain-text label shows "&" as itself.
    StatusTextStatusBarLabel->setText(toQString(std::u16string_view(text)));
}

// Each flag bit asks for one part of the fields to be refreshed. The two bools count just with
// DocumentShowState. DocumentCurrentState looks up the state itself and calls the method again
// with it. Returns 1 without touching the fields before the start-up is done or while shutting
// down.
int TZorpQEForm::UpdateDocumentStatus(int flags, bool notModified, bool readOnly)
{
    if (shuttingDown() || !prg->runState->startupFinished) return 1;
    // 1-2. Field 4 is rewritten only when it shows another state.
    auto showState = [this](unsigned bit, const char* caption) {
        // This runs on many events, so an unchanged state costs no label update.
        if (statusBarTag & bit) return;
        statusBarTag = (statusBarTag & ~(ShowsReadOnly | ShowsChanged | ShowsUnchanged)) | bit;
        DocModifiedStatusBarLabel->setText(QString::fromLatin1(caption));
    };
    if (flags & DocumentShowChanged) showState(ShowsChanged, "CHANGED");
    if (flags & DocumentShowUnchanged) showState(ShowsUnchanged, "UNCHANGED");
    if (flags & DocumentShowReadOnly) showState(ShowsReadOnly, "READ ONLY");
    // Read-only goes before the modified state: a changed document that is read-only shows READ
    // ONLY.
    if (flags & DocumentShowState)
        UpdateDocumentStatus(readOnly ? DocumentShowReadOnly : notModified ? DocumentShowUnchanged : DocumentShowChanged,
                             false, false);
    // 3.
    if ((flags & DocumentInsertMode) && currentEditView)
        EditorStatusBarInsOvrLabel->setText(currentEditView->overwriteMode() ? QStringLiteral("OVR")
                                                                              : QStringLiteral("INS"));
    // 4.
    if (flags & DocumentCaret) {
        if (currentEditView && EditDocument::ofView(currentEditView)) {
            const CaretPosition caret = GetCaretLineColumn(currentEditView);
            DocLocationStatusBarLabel->setText(QStringLiteral("%1: %2").arg(caret.line + 1).arg(caret.column + 1));
        } else {
            DocLocationStatusBarLabel->clear();
        }
        // The Line page lists the messages of the caret's line.
        if (ResultsPanel->isVisible() && ResultsPageControl->currentWidget() == LineSheet)
            if (fileinfoclass* current = getCurrentFileInfo()) current->updateResults(0x80);
    }
    // 5-6.
    if (flags & DocumentCurrentState) {
        if (fileinfoclass* current = getCurrentFileInfo()) {
            EditDocument* document = current->editDocument.get();
            // A document without an edit document counts as unchanged and not read-only.
            UpdateDocumentStatus(DocumentShowState, !document || !document->isModified(),
                                 document && document->isReadOnly());
        } else {
            UpdateDocumentStatus(DocumentClearState, false, false);
        }
    }
    if (flags & DocumentClearState) {
        DocModifiedStatusBarLabel->clear();
        // The bits must go with the text. Otherwise showState() would take the old state as still
        // shown and leave the field empty.
        statusBarTag &= ~(ShowsReadOnly | ShowsChanged | ShowsUnchanged);
    }
    return 0;
}

// Turns view events into field flags. Events of the other pane are dropped, because the fields
// describe the current view, and so are those sent while the window is still being built.
void TZorpQEForm::LMDEditStatusChanged(QsciScintilla* view, int changes)
{
    if (shuttingDown() || !constructed || (prg->runState->stateFlags & volatileclass::MainWindowBuilding)) return;
    if (view != currentEditView) return;
    int flags = 0;
    if (changes & EditInsertModeChanged) flags |= DocumentInsertMode;
    if (changes & EditCaretMoved) flags |= DocumentCaret;
    if (flags) UpdateDocumentStatus(flags, false, false);
}

void TZorpQEForm::DocumentStateChanged(EditDocument* document, int changes)
{
    // Compares documents, not views, so a change made through the other pane still counts when
    // both show the same document.
    if (shuttingDown() || !currentEditView || EditDocument::ofView(currentEditView) != document) return;
    if (!(changes & EditModifiedChanged)) return;
    fileinfoclass* current = getCurrentFileInfo();
    if (!current || !current->editDocument) return;
    const bool modified = current->editDocument->isModified();
    UpdateDocumentStatus(DocumentShowState, !modified, current->editDocument->isReadOnly());
    current->updateModifiedState();
    UpdateCaption(nullptr, nullptr);
    // A placeholder the user wrote in stays open when another document opens.
    if (modified) current->flags &= ~fileinfoclass::Provisional;
}

// Each call adds new connections, so a view should be passed once. They end with the view or with
// this window.
void TZorpQEForm::watchEditView(QsciScintilla* view)
{
    connect(view, &QsciScintilla::cursorPositionChanged, this,
            [this, view](int, int) { LMDEditStatusChanged(view, EditCaretMoved); });
    // Overwrite has no event of its own: every update of the view looks again.
    connect(view, &QsciScintillaBase::SCN_UPDATEUI, this,
            [this, view](int) { LMDEditStatusChanged(view, EditInsertModeChanged); });
}

void TZorpQEForm::watchEditDocument(EditDocument* document)
{
    // Once per document and window, however often it is shown.
    static const char* const watcher = "mainWindowWatching";
    if (!document || document->property(watcher).value<void*>() == this) return;
    document->setProperty(watcher, QVariant::fromValue<void*>(this));
    connect(document, &EditDocument::modifiedChanged, this,
            [this, document](bool) { DocumentStateChanged(document, EditModifiedChanged); });
}

void TZorpQEForm::EditorStatusBarLabelClick(QObject* sender)
{
    if (sender == DocLocationStatusBarLabel) {
        EditGoToLineClick();
        return;
    }
    if (sender != EditorStatusBarInsOvrLabel || !currentEditView) return;
    currentEditView->setOverwriteMode(!currentEditView->overwriteMode());
    // Called directly, so the field changes with the click instead of at the next update of the
    // view.
    LMDEditStatusChanged(currentEditView, EditInsertModeChanged);
}

// Tells whether the view can be edited and may change the caller's view: a read-only one that is
// not current is replaced by the current view. A refusal is told on the status line, except when
// there is no view at all.
bool TZorpQEForm::CanEditView(QsciScintilla*& view, int flags)
{
    if (!view) return false;
    if (view->isReadOnly() && view != currentEditView) {
        view = currentEditView;
        if (!view) return false;
        // The focus follows the switch, unless bit 0x1 asks to leave it where it is.
        if (!(flags & 0x1)) SafeSetFocus(view);
    }
    const EditDocument* document = EditDocument::ofView(view);
    // The view and its document each have a read-only state, and either one is enough to refuse. A
    // view without a document is judged by its own state.
    if (!view->isReadOnly() && (!document || !document->isReadOnly())) return true;
    ShowStatusText(u"Cannot do this with a read-only document or view.", StatusRed | StatusBeep);
    return false;
}

// Builds the caption in the member captionText, so the pointer returned holds good until the next
// call. A changed, read-only document named a.html gives "Zorp Vantor v14.05 - a.html** -
// [READ-ONLY]".
const char16_t* TZorpQEForm::MakeCaptionText(QTabBar* tabRow, fileinfoclass* document)
{
    if (shuttingDown()) return u"[shutting down]";
    fileinfoclass* current = currentDocumentOfRow(tabRow);
    // Null tells UpdateCaption() to leave the title alone, as a document in the background has no
    // say in it.
    if (document && document != current) return nullptr;
    captionText.setString(ProductCaption);
    if (current) {
        StrStoreW name;
        current->getName(name, 0x200);
        captionText.append(u" - ");
        captionText.append(name);
        if (current->editDocument && current->editDocument->isModified()) captionText.append(u"**");
        if (current->editDocument && current->editDocument->isReadOnly()) captionText.append(u" - [READ-ONLY]");
    }
    return captionText.getText();
}

void TZorpQEForm::UpdateCaption(QTabBar* tabRow, fileinfoclass* document)
{
    if (const char16_t* caption = MakeCaptionText(tabRow, document)) setWindowTitle(toQString(std::u16string_view(caption)));
}

// A null row stands for the row of the current pane. An empty row gives null.
fileinfoclass* TZorpQEForm::currentDocumentOfRow(QTabBar* tabRow)
{
    QTabBar* row = tabRow ? tabRow : tabRowOfView(currentEditView);
    return row && row->count() > 0 ? getTabDocument(row, -1) : nullptr;
}
