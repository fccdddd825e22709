#pragma once
// BatchProgressView: the batch wizard's read-only progress view. Lines are
// only appended (or the last "% complete" line replaced); a line may carry
// one mark, kind 1 (white on dark red) or kind 3 (white on dark blue), which
// replaces any mark it had, and keeps its colours on the caret line
// (caretlinebox.h). The view keeps no undo history and shows line
// numbers; it sends no modification signals (textChanged and the like).
// Once it holds more than MaxLines lines, trimHistory drops the
// oldest DroppedLines in one step and notes it in a line of its own.

#include <Qsci/qsciscintilla.h>

#include <vector>

class BatchProgressView : public QsciScintilla {
public:
    static constexpr int MaxLines = 11000;
    static constexpr int DroppedLines = 1000;
    static constexpr int ErrorMark = 1;
    static constexpr int HighlightMark = 3;

    explicit BatchProgressView(QWidget* parent = nullptr);

    // Empties the view and its marks.
    void clearProgress();
    // Appends the text as a line, or with replacePercentage puts it in place
    // of the last non-empty line when that line holds "% complete" (without
    // case). The line's number.
    int addLine(const QString& text, bool replacePercentage);
    // Kind 1 or 3; any other kind removes the mark.
    void setLineMark(int line, int kind);
    // The line's mark kind; 0 without one.
    int lineMark(int line);
    int lineTotal();
    // Over MaxLines lines: the oldest DroppedLines go and the note
    // "Deleted first 1000 lines of progress history." is added; true then.
    bool trimHistory();
    // The caret to the start of the last line, the view scrolled to it.
    void scrollToLastLine();

private:
    void setLineText(int line, const QString& text);
    int textIndicator = -1;
    std::vector<int> boxIndicators;
};
