// Value methods: value.name() after a variable or any other value. Test
// methods answer an integer and end the chain; the others change the value
// in place and the chain goes on.

#include "script/interpreterw.h"

#include "script/valuechanges.h"

#include "foundation/exceptionchain.h"
#include "foundation/charclass.h"

#include <algorithm>

using namespace JkToken;

namespace {

// Empty, or only white space and no-break spaces.
bool isBlankText(const StrStoreW& text)
{
    // all_of is true for an empty range, so an empty text needs no test of its own.
    return std::all_of(text.view().begin(), text.view().end(),
                       [](char16_t c) { return c == 0xA0 || CharClass::isWhitespace(c); });
}

// The answer of a test method; false for a name that is no test method.
bool testMethod(TokenKind kind, VariableStore& v, std::int32_t& answer)
{
    const auto type = v.type;
    switch (kind) {
    case BI_arrayLength:
        answer = type == VariableStore::TypeArray ? static_cast<std::int32_t>(v.payload.array->nextIndex) : 0;
        return true;
    case BI_isArray: answer = type == VariableStore::TypeArray; return true;
    case BI_isInt: answer = type == VariableStore::TypeInt; return true;
    case BI_isString: answer = type == VariableStore::TypeString; return true;
    case BI_isSet: answer = type != VariableStore::TypeUndefined; return true;
    case BI_isNotSet: answer = type == VariableStore::TypeUndefined; return true;
    case BI_isEmpty: answer = v.isEmpty(); return true;
    case BI_isNotEmpty: answer = !v.isEmpty(); return true;
    case BI_isEmpty2:
        // Differs from isEmpty for strings only: a text of two spaces answers 1 here. Other types
        // get the answer of isEmpty.
        answer = type == VariableStore::TypeString ? isBlankText(*v.getString()) : v.isEmpty();
        return true;
    case BI_isZero: answer = v.isZero(); return true;
    case BI_stringLength:
        // Numbers are not converted to text first, so the length of 123 held as an integer is 0.
        answer = type == VariableStore::TypeString ? static_cast<std::int32_t>(v.getString()->length) : 0;
        return true;
    default:
        return false;
    }
}

} // namespace

// The result says whether the name is known, not whether the value changed: toLower on an integer
// returns true and leaves it alone. The false return is what lets methodCall report an unknown
// function.
bool changeInPlace(TokenKind kind, VariableStore& v)
{
    const bool isString = v.type == VariableStore::TypeString;
    switch (kind) {
    case BI_ltrim: if (isString) v.getString()->trimSpaces(1); return true;
    case BI_rtrim: if (isString) v.getString()->trimRightSpaces(); return true;
    case BI_trim:
        // For an array, trim works on the values; ltrim and rtrim change strings only.
        if (isString) v.getString()->trimSpaces(0);
        else if (v.type == VariableStore::TypeArray) v.trimArrayValues(2);
        return true;
    case BI_toLower: if (isString) v.getString()->toLowerCase(); return true;
    case BI_toUpper: if (isString) v.getString()->toUpperCase(); return true;
    case BI_toInt: v.convertToInt(); return true;
    case BI_toFloat: v.convertToDouble(); return true;
    case BI_reset:
    case BI_unset: v.setType(VariableStore::TypeUndefined); return true;
    case BI_resetArray: v.setType(VariableStore::TypeArray); return true;
    case BI_resetInt: v.setInt(0); return true;
    case BI_resetString: v.setEmptyString(); return true;
    case BI_resetStringSetCase: v.setType(VariableStore::TypeSetCase); return true;
    case BI_resetStringSetNoCase: v.setType(VariableStore::TypeSetNoCase); return true;
    default:
        return false;
    }
}

// Without a receiver, methodWithArgument skips its checks that the reference is still valid and
// that storing is allowed.
bool InterpreterW::processMethodCall(VariableStore& result, JkProgramStore& p, VariableStore& target,
                                     const Token& nameToken)
{
    return methodCall(result, p, target, nameToken, nullptr);
}

// True means that the chain ended in a test method, whose answer goes to result; false means that
// it ended with the outcome in target, or with an error in p. For a target holding ab between
// spaces, trim().stringLength() changes it to ab in the first round and answers 2 in the second.
bool InterpreterW::methodCall(VariableStore& result, JkProgramStore& p, VariableStore& target,
                              const Token& nameToken, const Reference* receiver)
{
    return withPlace(u"2013090906", [&] {
        for (const Token* name = &nameToken; name; name = p.acceptMethodCall()) {
            if (p.hasError()) return false;
            switch (name->kind) {
            case BI_hasValue:
            case BI_hasValueNoCase:
                methodWithArgument(result, p, target, *name, receiver);
                return true;
            case BI_insert:
                methodWithArgument(result, p, target, *name, receiver);
                return false;
            case BI_setToVar:
                methodWithArgument(result, p, target, *name, receiver);
                // This continue applies to the for loop, not the switch, so the next method in the
                // chain works on the value just stored. insert above ends the chain instead.
                continue;
            default:
                break;
            }
            std::int32_t answer = 0;
            if (testMethod(name->kind, target, answer)) {
                // Test methods read no arguments, so the parentheses are only passed over to leave
                // the program behind the call.
                p.skipCallParentheses();
                result.setInt(answer);
                return true;
            }
            aboutToChange(target);
            if (!changeInPlace(name->kind, target)) {
                StrStoreW text(u"found unknown function '");
                text.append(*name);
                text.append(u"()'");
                p.setErrorWithSource(2012101000, text.getText());
                p.skipCallParentheses();
                return false;
            }
            p.skipCallParentheses();
        }
        return false;
    });
}

void InterpreterW::methodWithArgument(VariableStore& result, JkProgramStore& p, VariableStore& target,
                                      const Token& name, const Reference* receiver)
{
    struct Contexts {
        TokenKind kind;
        const char16_t* open;
        const char16_t* close;
        const char16_t* place;
    };
    // methodCall sends only these four kinds. The search below is used without a test for not
    // found, so a new method with an argument needs a row here as well.
    static const Contexts contexts[] = {
        {BI_hasValue, u" for hasValue()", u" for hasValue", u"2013042100"},
        {BI_hasValueNoCase, u" for hasValueNoCase()", u" for hasValueNoCase", u"2013070901"},
        {BI_insert, u" for insert()", u" for insert", u"2013041900"},
        {BI_setToVar, u" for setToVar()", u" for setToVar", u"2013012802"},
    };
    const Contexts& c = *std::find_if(std::begin(contexts), std::end(contexts),
                                      [&](const Contexts& e) { return e.kind == name.kind; });
    withPlace(c.place, [&] {
        if (!p.expectLeftParenthesis(c.open)) return;
        PooledValue argument(*this);
        if (name.kind == BI_setToVar) {
            PooledString reference(*this);
            VariableStore* source = getVariableReference(*reference, p, true);
            if (!source) return;
            // The source is copied first and target is assigned from the copy only after the
            // checks, so the source may be the target itself or a part of it.
            if (!copyValue(*argument, *source, p)) return;
        } else {
            processExpression(*argument, p, true);
        }
        if (!p.expectRightParenthesis(c.close)) return;
        // Reading the argument can run built-ins that remove the variable behind target, for
        // example unDefine(), so the receiver is checked before target is touched.
        if (receiver && (!stillValid(*receiver, p) || !storingAllowed(*receiver, *argument, p))) return;
        const StrStoreW* text = argument->type == VariableStore::TypeString ? argument->getString() : nullptr;
        switch (name.kind) {
        case BI_setToVar:
            aboutToChange(target);
            target.assign(*argument);
            return;
        case BI_insert:
            if (!text) return;
            // The set gets a new StrStoreW of its own, because text points into the pooled
            // argument. The count test comes first, so a duplicate allocates nothing.
            if (target.type == VariableStore::TypeSetCase && !target.payload.caseSet->count(const_cast<StrStoreW*>(text)))
                target.payload.caseSet->insert(new StrStoreW(*text));
            else if (target.type == VariableStore::TypeSetNoCase && !target.payload.noCaseSet->count(const_cast<StrStoreW*>(text)))
                target.payload.noCaseSet->insert(new StrStoreW(*text));
            return;
        default: {
            // Only a string can be found; hasValue(5) answers 0. The method name selects the case
            // rule for arrays, while a set is searched by the rule of its own type.
            bool found = false;
            if (text && target.type == VariableStore::TypeArray)
                found = target.findInArray(*text, 0, name.kind == BI_hasValue) >= 0;
            else if (text && target.type == VariableStore::TypeSetCase)
                found = target.payload.caseSet->count(const_cast<StrStoreW*>(text)) != 0;
            else if (text && target.type == VariableStore::TypeSetNoCase)
                found = target.payload.noCaseSet->count(const_cast<StrStoreW*>(text)) != 0;
            result.setInt(found ? 1 : 0);
            return;
        }
        }
    });
}
