#pragma once
// The place of a document in each editor view that showed it: the caret, the
// selection and the first visible line. A view remembers it when it turns to
// another document and finds it again when it shows the document once more.
// The places live with the document (they go when it goes).

class EditDocument;
class QsciScintilla;

// Remembers the view's place in the document it shows.
void RememberViewPlace(QsciScintilla* view, EditDocument* document);
// Gives the view its remembered place in the document it now shows; nothing
// when it never showed it. Lines removed since are cut off.
void RestoreViewPlace(QsciScintilla* view, EditDocument* document);
