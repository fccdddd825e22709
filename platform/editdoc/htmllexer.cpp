/*
 * Replaces keyword set 1 with knownNames and leaves other sets to QsciLexerHTML.
 */
#include "platform/editdoc/htmllexer.h"

const char* HtmlLexer::keywords(int set) const
{
    return set == 1 ? knownNames : QsciLexerHTML::keywords(set);
}
