#pragma once
// The text of a page that its reader sees, for the spell checker. In a view
// coloured by the HTML or XML lexer that is the text content outside script
// and style elements (with its character references) and the values of the
// attributes a reader is shown: "alt", "title" and "placeholder". Tags, other
// attribute values, comments, scripts, style sheets and server code are no
// reader's text. A view without such a lexer is all text.

#include <string>

class QsciScintillaBase;

// The UTF-8 bytes between the byte positions `from` and `to` of the view,
// every byte a reader does not see turned into a space, so that each byte
// keeps its place. The view is coloured up to `to` first, as painting it
// would colour it.
std::string ReaderTextOfViewRange(QsciScintillaBase* view, long from, long to);
