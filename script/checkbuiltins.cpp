// The check built-ins checkArray, checkString and checkStringEx: argument
// reading and the array checks. The text checks are in textchecks.cpp.

#include "script/builtins.h"

#include "foundation/charclass.h"
#include "foundation/exceptionchain.h"
#include "foundation/textmatch.h"
#include "script/textchecks.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// A value's text when it is a string or a number; false for any other value.
bool comparisonText(VariableStore& value, std::u16string& text)
{
    // Undefined values and arrays are turned away here, and the text argument then keeps what it
    // held.
    if (value.type != VariableStore::TypeString && value.type != VariableStore::TypeInt &&
        value.type != VariableStore::TypeDouble)
        return false;
    // Copied into an own string, so the text does not depend on the value's storage later on.
    text = std::u16string(value.getString()->view());
    return true;
}

// Collects the elements in the order forEach visits them. The array must really be of TypeArray,
// since the payload is read without a test. The pointers still belong to the array and hold only
// as long as it is not changed.
std::vector<VariableStore*> arrayValues(const VariableStore& array)
{
    std::vector<VariableStore*> values;
    // A null slot pointer stands for an array without elements and gives an empty list.
    if (const ArraySlots* slots = array.payload.array->values)
        slots->forEach([&](unsigned, VariableStore* v) {
            values.push_back(v);
            return true;
        });
    return values;
}


// The autocomplete tokens of check 11; `narrow` tells whether a narrow field is named.
std::int32_t checkAutocomplete(const std::vector<VariableStore*>& values, bool& narrow, bool& decided)
{
    // These fields may stand alone or follow a section, shipping or billing token, but not a
    // place: "home", "name" is refused, because only a contact may follow a place.
    static const char16_t* const fields[] = {
        u"name", u"honorific-prefix", u"given-name", u"additional-name", u"family-name", u"honorific-suffix",
        u"nickname", u"organization-title", u"organization", u"street-address", u"address-line1", u"address-line2",
        u"address-line3", u"locality", u"region", u"country", u"country-name", u"postal-code", u"cc-name",
        u"cc-given-name", u"cc-additional-name", u"cc-family-name", u"cc-number", u"cc-exp", u"cc-exp-month",
        u"cc-exp-year", u"cc-csc", u"cc-type", u"language", u"bday", u"bday-day", u"bday-month", u"bday-year",
        u"sex", u"url", u"photo", u""};
    static const char16_t* const places[] = {u"home", u"work", u"mobile", u"fax", u"pager", u""};
    static const char16_t* const contacts[] = {u"tel", u"tel-country-code", u"tel-national", u"tel-area-code",
                                               u"tel-local", u"tel-local-prefix", u"tel-local-suffix",
                                               u"tel-extension", u"email", u"impp", u""};
    // A subset of the fields above. It does not influence the answer, only what is reported
    // through narrow.
    static const char16_t* const narrowFields[] = {
        u"honorific-prefix", u"given-name", u"additional-name", u"family-name", u"honorific-suffix",
        u"address-line1", u"address-line2", u"address-line3", u"cc-given-name", u"cc-additional-name",
        u"cc-family-name", u""};
    // Index of the value now held in token. Each optional prefix that is recognized moves it on by
    // one.
    std::size_t at = 0;
    std::u16string token;
    // Loads value i into token. It is false past the end or for a value that is not a string, so a
    // number anywhere in the sequence makes the check fail. The comma expression makes the
    // assignment count as true.
    auto take = [&](std::size_t i) { return i < values.size() && values[i]->type == VariableStore::TypeString &&
                                            (token = std::u16string(values[i]->getString()->view()), true); };
    if (!take(0)) return 0;
    // For "section-a", "shipping", "home", "tel" the index goes 0, 1, 2, 3. The contact is found
    // at 3, and 3 + 1 equals the four values, so the answer is 1.
    if (TextMatch::startsWith(token, u"section-", true) && !take(at = 1)) return 0;
    if ((TextMatch::equal(token, u"shipping", true) || TextMatch::equal(token, u"billing", true)) && !take(++at))
        return 0;
    // A token that is no plain field must be a contact, with at most one place before it. "work"
    // alone fails, because taking the next value runs past the end.
    if (TextMatch::findInList(token, fields, false) < 0) {
        if (TextMatch::findInList(token, places, false) >= 0 && !take(++at)) return 0;
        if (TextMatch::findInList(token, contacts, false) < 0) return 0;
    }
    // The field has to be the last value; anything after it makes the list invalid.
    if (at + 1 != values.size()) return 0;
    // Set only for an accepted list, so that the caller leaves the script's symbol alone when the
    // check fails.
    decided = true;
    narrow = false;
    for (VariableStore* v : values)
        if (v->type == VariableStore::TypeString && TextMatch::findInList(v->getString()->view(), narrowFields, false) >= 0)
            narrow = true;
    return 1;
}

// Check 12: an empty array, or one or two values: "reversed" at most once and
// at most one positive decimal number.
std::int32_t checkReversedAndNumber(const std::vector<VariableStore*>& values)
{
    // With no values the loop below does not run and the answer is 1.
    if (values.size() > 2) return 0;
    bool reversed = false, number = false;
    for (VariableStore* v : values) {
        std::u16string text;
        if (!comparisonText(*v, text)) return 0;
        if (TextMatch::equal(text, u"reversed", true)) {
            if (reversed) return 0;
            reversed = true;
            continue;
        }
        // Blanks are skipped before the digits but not after them: " 12" passes and "12 " fails.
        // Leading zeros are allowed, so "007" passes, while "0" and "000" contain no positive
        // digit and fail.
        std::size_t i = 0;
        while (i < text.size() && CharClass::isBlank(text[i])) ++i;
        const std::size_t digitsStart = i;
        bool positive = false;
        // Only the presence of a nonzero digit is noted. No number is computed, so a long run of
        // digits cannot overflow.
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            if (text[i] != u'0') positive = true;
        // The first test catches empty and all-blank text, the second anything after the digits,
        // and the last a second number.
        if (i == digitsStart || i != text.size() || !positive || number) return 0;
        number = true;
    }
    return 1;
}

} // namespace

// Runs the check numbered n and answers 1 for passed, 0 for failed or for a number without a
// check. Only check 1 looks at flags. The checks leave their details in script symbols, which a
// script reads after the call.
std::int32_t InterpreterW::checkArrayRP(JkProgramStore& p, std::int32_t flags, std::int32_t n, VariableStore& x)
{
    if (x.type != VariableStore::TypeArray) {
        // This goes to the error store and not into the program as a syntax error, so the answer 0
        // is still delivered.
        if (p.errorStore) p.errorStore->setError(2006051203, u"checkArrayRP(): variable is not an array");
        return 0;
    }
    const std::vector<VariableStore*> values = arrayValues(x);
    switch (n) {
    case 1: {
        if (values.size() < 2) return 1;
        // A string is a duplicate when a later value has its text.
        const bool noCase = !(flags & 0x1);
        // The first pass stores the highest index of each text, numbers included. In the second
        // pass only strings can be reported: "5" before the integer 5 is a duplicate, the integer
        // before the string is not.
        std::unordered_map<std::u16string, std::size_t> last;
        for (std::size_t j = 0; j < values.size(); ++j) {
            std::u16string text;
            if (comparisonText(*values[j], text)) last[textKey(text, noCase)] = j;
        }
        std::vector<std::u16string> duplicates;
        // Its keys ignore case whatever the flags say, so spellings that differ only in case are
        // listed once, in the form met first.
        std::unordered_set<std::u16string> listed;
        for (std::size_t i = 0; i + 1 < values.size(); ++i) {
            if (values[i]->type != VariableStore::TypeString) continue;
            const std::u16string text(values[i]->getString()->view());
            // For "a", "b", "a" the last index of "a" is 2, greater than 0, so "a" is reported;
            // "b" has last index 1, which is not greater than its own. The insert must stay behind
            // the comparison, or values without a later twin would enter the set.
            if (last[textKey(text, noCase)] > i && listed.insert(textKey(text, true)).second) duplicates.push_back(text);
        }
        // A passed check leaves both symbols as they were, so they describe this array only after
        // the answer 0.
        if (duplicates.empty()) return 1;
        symbols.findOrAddSymbol(u"checkarray1duplistnum")->setInt(static_cast<std::int32_t>(duplicates.size()));
        const std::u16string list = quotedList(duplicates);
        symbols.findOrAddSymbol(u"checkarray1duplist")->setString(list.c_str(), static_cast<int>(list.size()));
        return 0;
    }
    // Fails as soon as the array holds a string. The strings are listed once each, ignoring case,
    // and other values are passed over, so an array of numbers alone passes.
    case 9: {
        std::vector<std::u16string> strings;
        std::unordered_set<std::u16string> listed;
        for (VariableStore* v : values)
            if (v->type == VariableStore::TypeString && listed.insert(textKey(v->getString()->view(), true)).second)
                strings.emplace_back(v->getString()->view());
        if (strings.empty()) return 1;
        symbols.findOrAddSymbol(u"checkarray9badlistnum")->setInt(static_cast<std::int32_t>(strings.size()));
        const std::u16string list = quotedList(strings);
        symbols.findOrAddSymbol(u"checkarray9badlist")->setString(list.c_str(), static_cast<int>(list.size()));
        return 0;
    }
    case 11: {
        bool narrow = false, decided = false;
        const std::int32_t answer = checkAutocomplete(values, narrow, decided);
        if (decided) symbols.findOrAddSymbol(u"checkarray11narrowfield")->setInt(narrow ? 1 : 0);
        return answer;
    }
    case 12:
        return checkReversedAndNumber(values);
    default:
        return 0;
    }
}

// Reads "(" and then count integers, each with the comma behind it, which leaves the cursor at the
// next argument. It therefore suits only built-ins that have a further argument. After false, some
// of the values may not have been written.
bool InterpreterW::readLeadingIntegers(JkProgramStore& p, const char16_t* context, std::int32_t* values, int count)
{
    if (!p.expectLeftParenthesis(context)) return false;
    for (int i = 0; i < count; ++i) {
        values[i] = getIntArgument(p);
        if (p.hasError() || !p.expectComma(context)) return false;
    }
    return true;
}

void InterpreterW::processCheckArray(BuiltinCall& call)
{
    withPlace(u"2013070501", [&] {
        static constexpr char16_t context[] = u" for checkArray()";
        JkProgramStore& p = call.program;
        std::int32_t numbers[2];
        if (!readLeadingIntegers(p, context, numbers, 2)) return;
        const std::int32_t flags = numbers[0], n = numbers[1];
        PooledValue x(*this);
        processExpression(*x, p, true);
        // The error test comes first, so no parenthesis is demanded after an argument that failed.
        if (p.hasError() || !p.expectRightParenthesis(context)) return;
        // Every earlier return leaves intAnswer at 0, the same number as a failed check; the error
        // state tells the two apart.
        call.intAnswer = checkArrayRP(p, flags, n, *x);
    });
}

void InterpreterW::processCheckString(BuiltinCall& call)
{
    withPlace(u"2011041224", [&] {
        static constexpr char16_t context[] = u" for checkString()";
        JkProgramStore& p = call.program;
        std::int32_t flags = 0;
        if (!readLeadingIntegers(p, context, &flags, 1)) return;
        PooledString text(*this);
        // The text goes into a pooled temporary, because the expression's own value is to receive
        // the integer answer.
        getStringArgument(*text, p);
        if (p.hasError() || !p.expectRightParenthesis(context)) return;
        call.intAnswer = checkStringRP(flags, *text);
    });
}

void InterpreterW::processCheckStringEx(BuiltinCall& call)
{
    withPlace(u"2011041225", [&] {
        static constexpr char16_t context[] = u" for checkStringEx()";
        JkProgramStore& p = call.program;
        std::int32_t numbers[2];
        // The order in the script is flags, then the check's number, then the text.
        if (!readLeadingIntegers(p, context, numbers, 2)) return;
        const std::int32_t flags = numbers[0], n = numbers[1];
        PooledString text(*this);
        getStringArgument(*text, p);
        if (p.hasError() || !p.expectRightParenthesis(context)) return;
        call.intAnswer = checkStringExRP(flags, n, *text);
    });
}
