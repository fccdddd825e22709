#pragma once
// Wrapping the lines of a large selection through editor commands on the
// document's own view costs in proportion to the document for every command.
// The scratch runs the same commands on a small document of its own, set up
// like the view, that holds only what the commands read: the line being
// written and the last non-empty line before it (the auto indent copies its
// indentation). Finished lines leave the scratch; at the end the whole block
// goes into the view in one replacement, with the caret where the commands
// left it.

#include <memory>
#include <string>
#include <string_view>

class QsciScintilla;
class ticlass;

class LineWrapScratch {
public:
    // True when the item's per-line texts give in the scratch what they give
    // in the view: no backspace (it could reach back into finished lines) and
    // an auto indent, if any, that only keeps the previous line's indentation.
    static bool fits(QsciScintilla* view, const ticlass& item);

    explicit LineWrapScratch(QsciScintilla* view);
    ~LineWrapScratch();
    LineWrapScratch(const LineWrapScratch&) = delete;
    LineWrapScratch& operator=(const LineWrapScratch&) = delete;

    // The editor the commands go to.
    QsciScintilla* editor() const { return scratch.get(); }
    // After each new line: the lines before the caret's line leave the scratch.
    void lineDone();
    // The block into the view.
    void finish();

private:
    void reset(std::string_view current, long caretColumn);
    std::string textRange(long start, long end) const;

    QsciScintilla* view;
    std::unique_ptr<QsciScintilla> scratch;
    std::string eol;
    long lineStart = 0, lineEnd = 0;   // the view's line at the caret
    std::string original;              // its text
    std::string seed;                  // the last non-empty line before the current one
    std::string done;                  // lines finished
};
