/*
 * Joins the two parts from one count, so the number printed and the word's ending agree.
 */
#include "mainwindow/countedtext.h"

#include "foundation/numberformat.h"
#include "foundation/strstorew.h"

std::u16string countedText(int count, const char16_t* word)
{
    return formatInt(count) + u" " + std::u16string(StrStoreW::pluralize(word, count).view());
}
