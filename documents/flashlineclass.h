#pragma once
// FlashLineClass: a line of an edit view coloured for a moment after a jump
// to it. The run-time state keeps the flashes in one list (GetFlashLines,
// viewrecords.h); the same view and key flash once at a time, and finished
// flashes leave the list at the next lookup.
//
// Scintilla has no paint callback per line: a flash marks its line in the
// document (a background marker and a text-colour indicator, and the box of
// its colour under the text on the caret line, caretlinebox.h) and only the
// flashing view gives them their colours, so another view of the document
// stays plain. The marks go when the timer fires.

#include "foundation/pointerarraymanagert.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class EditDocument;
class QTimer;
class QsciScintilla;

class FlashLineClass {
public:
    // The marker and indicator numbers of a flash.
    static constexpr int Marker = 24;
    static constexpr int Indicator = 31;
    static constexpr int BoxIndicator = 25;

    // The document the view shows now when none is given.
    FlashLineClass(QsciScintilla* view, EditDocument* document, int key, uint32_t backColor);
    // Deletes the timer and takes the marks away.
    ~FlashLineClass();
    FlashLineClass(const FlashLineClass&) = delete;
    FlashLineClass& operator=(const FlashLineClass&) = delete;

    // Colours the line in the view (when it still shows the document) and
    // starts the timer.
    void show();
    // Makes the timer once, with the interval of "EditorFocusTime", and starts it.
    void startTimer();
    // Finished; when the view still shows the document (or none was given)
    // its line is painted plainly again.
    void onTimer();
    // The document line of the key, -1 when it cannot be told.
    int line() const;
    bool viewShowsDocument() const;

    std::unique_ptr<QTimer> timer;
    QPointer<QsciScintilla> view;
    QPointer<EditDocument> document;
    uint32_t backColor = 0x8000;     // 0x00BBGGRR
    uint32_t textColor = 0xffffff;
    int32_t key = -1;                // character offset in the line
    uint8_t finished = 0;

private:
    void removeMarks();
    int markerHandle = -1;
    int markedStart = -1;   // the indicator's range, Scintilla positions
    int markedLength = 0;
};

using FlashLineList = PointerArrayManagerT<FlashLineClass>;

// Appends the flash after removing every entry of the same view and key;
// false for none.
bool addFlashLine(FlashLineList* list, FlashLineClass* flash);
// Remove (and delete) the entries of the edit document or of the view; true
// when one was removed.
bool removeFlashLinesOfDocument(FlashLineList* list, const EditDocument* document);
bool removeFlashLinesOfView(FlashLineList* list, const QsciScintilla* view);
// Both first drop the finished entries. The entry of the view and key; the
// first entry of the view whose key lies on the document line.
FlashLineClass* findFlashLine(FlashLineList* list, const QsciScintilla* view, int key);
FlashLineClass* findFlashLineAtLine(FlashLineList* list, const QsciScintilla* view, int line);
