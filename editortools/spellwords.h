#pragma once
// The words of a stretch of an edit view's text, split as the engine's
// spell-check service splits them (JkSpellCheckArgsClass with the spell
// checker's ignore rules), each with its place in the view: Scintilla's byte
// positions of its UTF-8 text. Only the text a reader of the page sees is
// checked (readertext.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QsciScintillaBase;
class SpellChecker;

struct ViewWord {
    long start = 0;   // byte position of its first character
    long end = 0;     // byte position after it
    std::u16string text;
};

// The words between the byte positions `from` and `to` of the view.
std::vector<ViewWord> WordsOfViewRange(QsciScintillaBase* view, long from, long to, uint32_t ignoreRules);

// The position, when it falls inside a word of its line, moved to that word's
// start (`toStart`) or end; else the position itself.
long WordBoundaryAt(QsciScintillaBase* view, long position, uint32_t ignoreRules, bool toStart);

// A word the checker reports: no dictionary accepts it and no ignore rule
// lets it pass.
bool IsMisspelled(SpellChecker& checker, std::u16string_view word);
