#pragma once
// LineColours: the colours of message lines in the two editor panes. Each
// document marks its message lines by the worst kind (error, warning,
// message: EditBookmarks); the panes show those marks, with the background
// and text colour of the kind, only while message-line highlighting is
// active. Every other view of a document keeps them hidden and shows only
// the flashes of jumps. Owned by the window.

class QsciScintilla;
class TZorpQEForm;

class LineColours {
public:
    explicit LineColours(TZorpQEForm& window) : w(window) {}

    // Both panes, as highlighting stands now.
    void apply();
    // A pane that shows another document now.
    void apply(QsciScintilla* view);
    // At exit: the panes colour no line any more.
    void remove();

private:
    bool shown() const;

    TZorpQEForm& w;
    bool removed = false;
};
