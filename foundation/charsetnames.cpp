#include "foundation/charsetnames.h"

namespace {

struct CharsetRow {
    const char* name;
    int codePage;
};

// A plain "utf-16" or "utf-32" is big-endian.
constexpr CharsetRow charsetCodePageTable[] = {
    {"utf-8", 65001},        {"utf-16", 1201},        {"utf-16be", 1201},      {"utf-16le", 1200},
    {"iso-8859-1", 28591},   {"us-ascii", 20127},     {"iso-8859-2", 28592},   {"iso-8859-3", 28593},
    {"iso-8859-4", 28594},   {"iso-8859-5", 28595},   {"iso-8859-6", 28596},   {"iso-8859-7", 28597},
    {"iso-8859-8", 28598},   {"iso-8859-9", 28599},   {"iso-8859-15", 28605},  {"shift-jis", 932},
    {"shift_jis", 932},      {"utf-32", 12001},       {"utf-32be", 12001},     {"utf-32le", 12000},
    {"utf-7", 65000},        {"windows-874", 874},    {"windows-1250", 1250},  {"windows-1251", 1251},
    {"windows-1252", 1252},  {"windows-1253", 1253},  {"windows-1257", 1257},  {"windows-1258", 1258},
};

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

} // namespace

int charsetNameToCodePage(std::string_view name)
{
    for (const auto& row : charsetCodePageTable)
        if (equalNoCase(name, row.name)) return row.codePage;
    return -1;
}
