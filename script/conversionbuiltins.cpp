// convertString, convertStringEx and dissect: derived texts and texts cut
// into arrays.

#include "script/builtins.h"

#include "foundation/exceptionchain.h"
#include "foundation/textmatch.h"

namespace {

// The conversions of convertString, in the order they run.
enum : std::int32_t {
    DecodeReferences = 0x1,
    LinkPageTarget = 0x2,
    CharsetValue = 0x4,
    CollapseWhitespace = 0x8,
    RemoveSpaces = 0x10,
    // Runs second, directly after DecodeReferences and before the steps with lower bits, so that
    // the link target and the charset are searched in decoded text.
    DecodeUrl = 0x20,
    TrimWhitespace = 0x10000,
};

// Each step works on the result of the one before, so the order of the tests matters and the bits
// can be combined. With flags 0 the text stays as it is.
void convertStringRP(StrStoreW& text, std::int32_t flags)
{
    if (flags & DecodeReferences) text.decodeCharacterReferences(nullptr, nullptr, 0);
    if (flags & DecodeUrl) text.urlDecode(0);
    if (flags & LinkPageTarget) {
        // The text is both source and destination of the extraction, so the source has to be a
        // separate copy.
        const StrStoreW source(text);
        // When no target is found the result is empty, not the original text.
        if (!StrStoreW::getScriptLinkTarget(source.getText(), text, 2)) text.clear();
    }
    if (flags & CharsetValue) {
        static constexpr std::u16string_view charset = u"charset=";
        // Keeps everything behind the first match: "text/html; charset=utf-8" matches at 11, and
        // 11 + 8 leaves "utf-8". Nothing is cut at the end, so further parameters would stay. The
        // rest is copied before it is stored, because the view points into the string being
        // replaced.
        const int at = TextMatch::find(text.view(), charset, 0, true);
        if (at < 0) text.clear();
        else text.setString(StrStoreW(text.view().substr(at + charset.size())).getText());
    }
    if (flags & CollapseWhitespace) text.collapseWhitespace(0);
    if (flags & RemoveSpaces) text.replaceString(u" ", u"", 1, 0);
    if (flags & TrimWhitespace) text.trimWhitespace(0);
}

constexpr const char16_t* clearValues[] = {u"none", u"left", u"right", u""};

// Unlike the flags of convertStringRP, n selects exactly one conversion. A number without a case
// leaves the text unchanged.
void convertStringExRP(StrStoreW& text, std::int32_t n)
{
    switch (n) {
    case 1:
        text.keepLetters();
        return;
    case 2:
        text.keepLettersAndDigits();
        return;
    case 3: {
        // The extension of the last part of the address, without query and fragment.
        const std::size_t end = text.view().find_first_of(u"?#");
        // Without "?" or "#" end is npos, and substr then takes the whole text.
        const StrStoreW path(text.view().substr(0, end));
        StrStoreW::getFileExtension(text, path.getText(), 2);
        return;
    }
    case 4: {
        // Saved before the clearing, so that a value matching neither branch gives an empty
        // result. "all" becomes the style value "both", and "left" gives: , like style="clear:
        // left".
        const StrStoreW value(text);
        text.clear();
        if (value.equalsNoCase(u"all")) {
            text.setString(u", like style=\"clear: both\"");
        } else if (value.isOneOf(clearValues)) {
            StrStoreW lower(value);
            lower.toLowerCase();
            text.setString(u", like style=\"clear: ");
            text.append(lower);
            text.appendChar(u'"');
        }
        return;
    }
    case 5:
        // Both cuts are made, so the text ends at whichever character comes first: "a?b,c" becomes
        // "a?b" and then "a".
        text.truncateAtChar(u',');
        text.truncateAtChar(u'?');
        return;
    default:
        return;
    }
}

} // namespace

void InterpreterW::processConvertString(BuiltinCall& call)
{
    withPlace(u"2011041233", [&] { processConversion(call, false); });
}

void InterpreterW::processConvertStringEx(BuiltinCall& call)
{
    withPlace(u"2011041234", [&] { processConversion(call, true); });
}

// Shared by both built-ins. The integer argument is a set of bits when numbered is false and the
// number of a conversion when it is true.
void InterpreterW::processConversion(BuiltinCall& call, bool numbered)
{
    const char16_t* context = numbered ? u" for processConvertStringEx()" : u" for processConvertString()";
    JkProgramStore& p = call.program;
    // The string can still hold the value's previous text, which would otherwise survive a syntax
    // error.
    call.text->clear();
    if (!p.expectLeftParenthesis(context)) return;
    const std::int32_t n = getIntArgument(p);
    if (!p.expectComma(context)) return;
    // The argument is read straight into the answer's string and converted there, without a
    // temporary.
    getStringArgument(*call.text, p);
    if (!p.expectRightParenthesis(context)) return;
    if (numbered) convertStringExRP(*call.text, n);
    else convertStringRP(*call.text, n);
}

// The number picks the form: 1 splits name=value pairs at "&", 2 splits at spaces, 3 at commas,
// and 4 splits pairs at commas and trims each piece.
void InterpreterW::dissectRP(VariableStore& result, std::int32_t n, const StrStoreW& text)
{
    const char16_t separator = n == 1 ? u'&' : n == 2 ? u' ' : u',';
    const bool namedValues = n == 1 || n == 4;
    result.setType(VariableStore::TypeArray);
    PooledValue index(*this);
    // Counts stored pieces, not separators, so the indexes have no gaps: "a,,b" with n 3 gives a
    // at 0 and b at 1.
    std::int32_t next = 0;
    const std::u16string_view all = text.view();
    // The bound includes the text's size, so that an empty text or an empty tail is still seen as
    // a piece and skipped. After the last piece start is size + 1, which ends the loop.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find(separator, start);
        if (end == std::u16string_view::npos) end = all.size();
        std::u16string_view piece = all.substr(start, end - start);
        start = end + 1;
        // Trimming precedes the test for empty, so pieces made of whitespace disappear too.
        if (n == 4) piece = TextMatch::trimWhitespace(piece);
        if (piece.empty()) continue;
        if (!namedValues) {
            index->setInt(next++);
            VariableStore* element = result.getArrayElement(*index);
            if (!element) return;   // beyond the highest slot an array has
            element->setString(piece.data(), static_cast<int>(piece.size()));
            continue;
        }
        // name=value; without "=" after the name's first character, a name with no value.
        const std::size_t equals = piece.find(u'=');
        // Only the first "=" separates: "a=1=2" gives a the value "1=2". "a=" gives an empty
        // string, "a" an undefined element, and "=x" is a name as a whole.
        const bool hasValue = equals != std::u16string_view::npos && equals > 0;
        const std::u16string_view name = hasValue ? piece.substr(0, equals) : piece;
        index->setString(name.data(), static_cast<int>(name.size()));
        VariableStore* element = result.getArrayElement(*index);
        if (!hasValue) {
            element->setType(VariableStore::TypeUndefined);
            continue;
        }
        const std::u16string_view value = piece.substr(equals + 1);
        element->setString(value.data(), static_cast<int>(value.size()));
    }
}

void InterpreterW::processDissect(BuiltinCall& call)
{
    withPlace(u"2013020100", [&] {
        static constexpr char16_t context[] = u" for dissect()";
        JkProgramStore& p = call.program;
        // Set before parsing, so a failed call does not leave an earlier value behind.
        call.value.setType(VariableStore::TypeUndefined);
        if (!p.expectLeftParenthesis(context)) return;
        const std::int32_t n = getIntArgument(p);
        if (p.hasError()) return;
        // Outside 1 to 4 no text argument is read and the value stays undefined. The parenthesis
        // must then follow the number directly: dissect(7) parses, while a second argument is a
        // syntax error.
        if (n >= 1 && n <= 4) {
            call.value.setType(VariableStore::TypeArray);
            if (!p.expectComma(context)) return;
            PooledString text(*this);
            getStringArgument(*text, p);
            if (p.hasError()) return;
            dissectRP(call.value, n, *text);
        }
        p.expectRightParenthesis(context);
    });
}
