#include "mainwindow/countedtext.h"

#include "foundation/char16.h"
#include "foundation/strstorew.h"

std::u16string countedText(int count, const char16_t* word)
{
    return fromUtf8(std::to_string(count)) + u" " + std::u16string(StrStoreW::pluralize(word, count).view());
}
