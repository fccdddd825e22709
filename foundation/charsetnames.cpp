// The charset name of a content type and its code page.

#include "foundation/charsetnames.h"

#include "foundation/charclass.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"

#include <string_view>

// The null name in the last row stops the loop in charsetToCodePage, so new rows go before it and
// the size grows here and in the header.
const CharsetCodePage charsetCodePageTable[29] = {
    {u"utf-8", 65001},        {u"utf-16", 1201},        {u"utf-16be", 1201},      {u"utf-16le", 1200},
    {u"iso-8859-1", 28591},   {u"us-ascii", 20127},     {u"iso-8859-2", 28592},   {u"iso-8859-3", 28593},
    {u"iso-8859-4", 28594},   {u"iso-8859-5", 28595},   {u"iso-8859-6", 28596},   {u"iso-8859-7", 28597},
    {u"iso-8859-8", 28598},   {u"iso-8859-9", 28599},   {u"iso-8859-15", 28605},  {u"shift-jis", 932},
    {u"shift_jis", 932},      {u"utf-32", 12001},       {u"utf-32be", 12001},     {u"utf-32le", 12000},
    {u"utf-7", 65000},        {u"windows-874", 874},    {u"windows-1250", 1250},  {u"windows-1251", 1251},
    {u"windows-1252", 1252},  {u"windows-1253", 1253},  {u"windows-1257", 1257},  {u"windows-1258", 1258},
    {nullptr, -1},
};

// The name runs over letters, digits, '-' and '_' (as in "Shift_JIS").
const char16_t* StrStoreW::setCharsetFromText(const char16_t* text)
{
    std::u16string_view s(text ? text : u"");
    int at = TextMatch::find(s, u"charset=", 0, true);
    // In "text/html; charset=utf-8" the match is at 11, so the name runs from 19 to 24. Without a
    // match from is the end of the text and the store becomes empty.
    std::size_t from = at < 0 ? s.size() : static_cast<std::size_t>(at) + 8;
    std::size_t to = from;
    while (to < s.size() && (CharClass::isAsciiAlnum(s[to]) || s[to] == u'-' || s[to] == u'_')) ++to;
    // A quote directly behind the "=" ends the run at once, so a quoted name also gives an empty
    // text.
    setStringAndStringLength(s.data() + from, static_cast<int>(to - from));
    return getText();
}

int StrStoreW::charsetToCodePage(const char16_t* name)
{
    // Null, empty and unknown names share the result -1, so callers need only test for a negative
    // value.
    if (!name || !*name) return -1;
    for (const CharsetCodePage* row = charsetCodePageTable; row->name; ++row)
        if (TextMatch::equal(row->name, name, true)) return row->codePage;
    return -1;
}
