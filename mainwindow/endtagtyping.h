#pragma once
// End tags completed while typing in the document views: "/" right after
// "<" completes the open element's end tag (the auto-complete option), and
// ">" closing a start tag of a listed element types its end tag behind the
// caret (the auto-type option). The characters typed in a row are kept; a
// backspace takes the last one off, any other key, a click or another view
// getting the focus empties them. A modifier key alone (Shift pressed for
// ">") changes nothing. Characters typed right after a "</"
// completion that equal the completed text in turn are taken as that text
// (nothing more is inserted), so typing the end tag in full gives one.

#include <QObject>
#include <QPointer>
#include <QString>

#include <string>
#include <string_view>

class QsciScintilla;
class TZorpQEForm;

class EndTagTyping : public QObject {
public:
    // Owned by the window as its child.
    explicit EndTagTyping(TZorpQEForm& window);
    void watch(QsciScintilla* view);
    const std::u16string& typedChars() const { return typed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void charAdded(QsciScintilla* view, int ch);
    void typeEndTag(QsciScintilla* view);

    TZorpQEForm& window;
    std::u16string typed;
    // The completed text not yet typed over, the view and the caret position
    // after the completion.
    QString completionLeft;
    QPointer<QsciScintilla> completionView;
    long completionEnd = -1;
};

// The elements whose end tag the auto-type option types (ignoring case).
bool isEndTagElement(std::u16string_view name);
