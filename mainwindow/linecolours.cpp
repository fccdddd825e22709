/*
 * Redefines the line markers of both editor panes whenever highlighting or a pane's document
 * changes, and ignores any other view.
 */
#include "mainwindow/linecolours.h"

#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editbookmarks.h"

#include <Qsci/qsciscintilla.h>

bool LineColours::shown() const
{
    return !removed && w.lineHighlightingActive();
}

void LineColours::apply()
{
    for (QsciScintilla* view : {w.LMDEdit1, w.LMDEdit2}) apply(view);
}

void LineColours::apply(QsciScintilla* view)
{
    if (view != w.LMDEdit1 && view != w.LMDEdit2) return;
    EditBookmarks::defineMarkers(view, shown());
    view->viewport()->update();
}

void LineColours::remove()
{
    // Set first, so that shown already answers false when the markers are redefined.
    removed = true;
    apply();
}
