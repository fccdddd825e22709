#pragma once
// SplitterShares: what the window's dividers store when the user moves them
// and what the pages they divide apply when they are resized. The results
// window keeps a height (through ShowResultsPanel's clamp); the editor panes
// in split view, the Structure page and the Scratch page keep shares of
// their page, held in single precision in the interface settings. Owned by
// the window.

#include <QObject>

class QSplitter;
class TZorpQEForm;

class SplitterShares : public QObject {
public:
    explicit SplitterShares(TZorpQEForm& window);

    void EditorResultsSplitterMoved();
    void LMDEditsSplitterMoved();
    void BothLMDEditsPanelResize();
    void StructureSplitterMoved();
    void StructureSheetResize();
    void ScratchSplitterMoved();
    void ScratchSheetResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first part of the splitter gets the share of the whole.
    static void applyShare(QSplitter* splitter, float share, int whole);

    TZorpQEForm& w;
};
