#pragma once
// ViewPlaceKeeper: while it lives, the main window's active editor view keeps
// its top line and caret across a change of the document it shows (a load, or
// a tool's output put in its place), with its painting held until then.

#include "app/editviewcaret.h"
#include "mainwindow/mainwindowservices.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

class ViewPlaceKeeper {
public:
    // Nothing is kept unless the active view shows the document.
    explicit ViewPlaceKeeper(EditDocument& document)
    {
        QsciScintilla* active = mainWindowServices ? mainWindowServices->activeEditView() : nullptr;
        if (!active || !document.isAttached(active)) return;
        view = active;
        topLine = view->firstVisibleLine();
        caret = GetCaretLineColumn(view);
        view->setUpdatesEnabled(false);
    }
    ~ViewPlaceKeeper()
    {
        if (!view) return;
        SetTopLineSafe(view, topLine, 0);
        GotoLineColumnSafe(view, caret, GotoNoScroll | GotoNoFocus);
        view->setUpdatesEnabled(true);
    }
    ViewPlaceKeeper(const ViewPlaceKeeper&) = delete;
    ViewPlaceKeeper& operator=(const ViewPlaceKeeper&) = delete;

private:
    QsciScintilla* view = nullptr;
    int topLine = 0;
    CaretPosition caret;
};
