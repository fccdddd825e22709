#pragma once
// The accessibility of edit views. QScintilla's accessible interface for a
// view counts the characters from the start of the text to the caret at
// every update of the view, which makes a large text slow to move and type
// in. While no assistive tool is active, an edit view answers a plain widget
// interface instead (made only when something asks); once one becomes active,
// the plain interfaces go and QScintilla's own are made at the next question.

class QsciScintilla;

// Makes the view an edit view so; an interface QScintilla made for it before
// goes while no assistive tool is active.
void UseQuietAccessibility(QsciScintilla& view);
