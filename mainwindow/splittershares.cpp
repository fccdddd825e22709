/*
 * Dragging a divider writes to the interface settings, and resizing or showing a page reads them
 * back to lay out its parts. QSplitter emits splitterMoved when a handle is moved, not for
 * setSizes, so applying a share does not store a rounded one in its place. Store and apply must
 * measure against the same whole, or the divider would creep.
 */
#include "mainwindow/splittershares.h"

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "mainwindow/viewstate.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QEvent>
#include <QSplitter>

#include <algorithm>

namespace {

interfaceclass& settings()
{
    return *prg->interfaceSettings;
}

// Missing program state counts as closing, so the settings are not touched then.
bool closing()
{
    return !prg || !prg->runState || prg->runState->closing || QCoreApplication::closingDown();
}

// The least width of the tag-count list and of either scratch pad.
constexpr int LeastPartWidth = 50;

// A part of 200 in a whole of 800 gives 0.25; a whole of 0, as before the first layout, gives 0
// instead of a division by zero.
float shareOf(int part, int whole)
{
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.0f;
}

} // namespace

SplitterShares::SplitterShares(TZorpQEForm& window) : w(window)
{
    // Shares out of range from an earlier version come back into it.
    for (float* share : {&settings().structureSplitPosition, &settings().scratchPadSplitPosition}) {
        // A stored 0.03 becomes 0.1 and 0.97 becomes 0.9, while 0.05 and 0.95 themselves stay.
        if (*share < 0.05f) *share = 0.1f;
        else if (*share > 0.95f) *share = 0.9f;
    }
    w.TagCountListView->setMinimumWidth(LeastPartWidth);
    w.LMDScratchPad1Edit->setMinimumWidth(LeastPartWidth);
    // LMDScratchPad2EditResize: scratch pad 2 is never narrower than 50.
    w.LMDScratchPad2Edit->setMinimumWidth(LeastPartWidth);
    connect(w.EditorResultsSplitter, &QSplitter::splitterMoved, this, [this] { EditorResultsSplitterMoved(); });
    connect(w.LMDEditsSplitter, &QSplitter::splitterMoved, this, [this] { LMDEditsSplitterMoved(); });
    connect(w.StructureSplitter, &QSplitter::splitterMoved, this, [this] { StructureSplitterMoved(); });
    connect(w.ScratchSplitter, &QSplitter::splitterMoved, this, [this] { ScratchSplitterMoved(); });
    // A page's layout has sized its splitter when the page's own resize comes here.
    for (QWidget* page : {w.LMDEditorsSheet, w.StructureSheet, w.ScratchSheet}) page->installEventFilter(this);
}

bool SplitterShares::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        if (watched == w.LMDEditorsSheet) BothLMDEditsPanelResize();
        else if (watched == w.StructureSheet) StructureSheetResize();
        else if (watched == w.ScratchSheet) ScratchSheetResize();
    }
    // The base class answers false, so the page still handles the event itself.
    return QObject::eventFilter(watched, event);
}

void SplitterShares::applyShare(QSplitter* splitter, float share, int whole)
{
    // With a whole of 1000, a share of 0.25 and a handle 5 wide, the parts get 250 and 745. The
    // limit at 0 keeps the second part from going negative on a page narrower than the handle.
    const int first = static_cast<int>(static_cast<float>(whole) * share);
    splitter->setSizes({first, std::max(0, whole - first - splitter->handleWidth())});
}

void SplitterShares::EditorResultsSplitterMoved()
{
    if (closing() || w.ResultsPanel->isHidden()) return;
    // The height is stored before the call, because ShowResultsPanel is what clamps it.
    settings().horzSplit1Position = w.ResultsPanel->height();
    w.ShowResultsPanel(1, ViewState::ResultsAlways);
}

void SplitterShares::LMDEditsSplitterMoved()
{
    // With the second pane hidden the first one fills the splitter, and storing that would
    // overwrite the user's share with about 1.
    if (w.LMDTabControl2->isHidden()) return;
    const QSplitter* splitter = w.LMDEditsSplitter;
    if (splitter->orientation() == Qt::Horizontal)
        settings().editorSplitPosition = shareOf(w.LMDTabControl1->width(), splitter->width());
    else
        settings().editorSplitPosition = shareOf(w.LMDTabControl1->height(), splitter->height());
}

void SplitterShares::BothLMDEditsPanelResize()
{
    if (w.LMDTabControl2->isHidden()) return;
    QSplitter* splitter = w.LMDEditsSplitter;
    const bool sideBySide = splitter->orientation() == Qt::Horizontal;
    applyShare(splitter, settings().editorSplitPosition, sideBySide ? splitter->width() : splitter->height());
}

void SplitterShares::StructureSplitterMoved()
{
    // Divided by the sheet's width, the same whole that StructureSheetResize multiplies by.
    settings().structureSplitPosition = shareOf(w.StructureSplitter->sizes().value(0), w.StructureSheet->width());
}

void SplitterShares::StructureSheetResize()
{
    applyShare(w.StructureSplitter, settings().structureSplitPosition, w.StructureSheet->width());
}

void SplitterShares::ScratchSplitterMoved()
{
    settings().scratchPadSplitPosition = shareOf(w.ScratchSplitter->sizes().value(0), w.ScratchSheet->width());
}

void SplitterShares::ScratchSheetResize()
{
    applyShare(w.ScratchSplitter, settings().scratchPadSplitPosition, w.ScratchSheet->width());
}
