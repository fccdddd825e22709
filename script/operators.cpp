// The binary operators of the script language and the linked-literal rule.

#include "script/interpreterw.h"

#include "foundation/decimalreading.h"
#include "foundation/numberformat.h"
#include "script/readings.h"

using namespace JkToken;

namespace {

// Callers compute in 64 bits, where a sum, difference or product of two 32-bit integers fits, and
// only the low 32 bits are kept here: 2147483647 + 1 becomes -2147483648.
std::int32_t wrap(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

void appendInt(StrStoreW& dest, std::int32_t v)
{
    dest.append(formatInt(v).c_str());
}

// The length of L + R when that makes a text, for the length limit.
std::uint64_t concatenatedLength(VariableStore& left, VariableStore& right)
{
    if (left.type == VariableStore::TypeString)
        return std::uint64_t{left.getString()->length} +
               (right.type == VariableStore::TypeString ? right.getString()->length : 0);
    // The number has not been formatted yet, so a fixed upper bound stands for its length: 5 +
    // "abc" counts as 333.
    if (right.type == VariableStore::TypeString &&
        (left.type == VariableStore::TypeInt || left.type == VariableStore::TypeDouble))
        return std::uint64_t{right.getString()->length} + 330;   // the longest number text
    // Pairs not counted above, such as two numbers, pass the length check in applyOperator with 0.
    return 0;
}

// L + R by the types of both.
void add(VariableStore& left, VariableStore& right)
{
    // The left type picks the kind of sum. Integer 5 + text "7" gives the text "57", while integer
    // 5 + double 2.9 gives integer 7, because the right side is truncated first. A left value of a
    // type without a case stays as it is.
    switch (left.type) {
    case VariableStore::TypeString: {
        StrStoreW& text = *left.getString();
        if (right.type == VariableStore::TypeString) text.append(*right.getString());
        else if (right.type == VariableStore::TypeInt) appendInt(text, right.payload.intValue);
        else right.dumpValue(text);
        break;
    }
    case VariableStore::TypeInt:
        if (right.type == VariableStore::TypeInt)
            left.payload.intValue = wrap(std::int64_t{left.payload.intValue} + right.payload.intValue);
        else if (right.type == VariableStore::TypeString)
            left.convertToString()->append(*right.getString());
        else
            left.payload.intValue = wrap(std::int64_t{left.payload.intValue} + integerReading(right));
        break;
    case VariableStore::TypeDouble:
        if (right.type == VariableStore::TypeString) left.convertToString()->append(*right.getString());
        else left.payload.doubleValue += right.floatReading();
        break;
    default:
        break;
    }
}

// Gives -1, 0 or 1, or 2 when there is no order. The left type decides how the right value is
// read, so integer 2 against double 2.9 compares 2 with 2 and gives 0, while double 2.9 against
// integer 2 gives 1.
int compareOrder(VariableStore& left, VariableStore& right)
{
    switch (left.type) {
    case VariableStore::TypeInt: {
        std::int32_t a = left.payload.intValue;
        std::int32_t b = integerReading(right);
        return a < b ? -1 : a > b;
    }
    case VariableStore::TypeString: {
        // Texts are ordered by their UTF-16 units, so case counts here and "B" comes before "a";
        // TK_EQUAL ignores case.
        int c = left.getString()->view().compare(right.getString()->view());
        return c < 0 ? -1 : c > 0;
    }
    case VariableStore::TypeDouble: {
        double a = left.payload.doubleValue;
        double b = right.floatReading();
        if (a < b) return -1;
        if (a > b) return 1;
        return a == b ? 0 : 2;   // 2: unordered (NaN)
    }
    default:
        return 2;
    }
}

bool ordered(TokenKind op, int order)
{
    // Without an order all four comparisons are false: NaN is neither less than a number nor
    // greater than or equal to it.
    if (order == 2) return false;
    switch (op) {
    case TK_LESS: return order < 0;
    case TK_LESS_EQUAL: return order <= 0;
    case TK_GREATER: return order > 0;
    // TK_GREATER_EQUAL ends up here, the one remaining kind that applyOperator passes in.
    default: return order >= 0;
    }
}

} // namespace

// The result replaces the left operand, and a failure is reported through the program store.
// Comparisons and logical operators answer with integer 1 or 0.
void InterpreterW::applyOperator(VariableStore& left, VariableStore& right, TokenKind op, JkProgramStore& p)
{
    const bool leftDouble = left.type == VariableStore::TypeDouble;
    switch (op) {
    case TK_PLUS:
        // The length is checked before add, which appends to the left text in place; on this error
        // the left operand is still unchanged.
        if (concatenatedLength(left, right) > MaxTextLength) {
            p.setErrorWithSource(2026121608, u"text too long");
            return;
        }
        add(left, right);
        return;
    case TK_MINUS:
        // A double on the left keeps the calculation in floating point. Any other left type goes
        // through integerReading, so "10" - 3 gives integer 7.
        if (leftDouble) left.setDouble(left.payload.doubleValue - right.floatReading());
        else left.setInt(wrap(std::int64_t{integerReading(left)} - integerReading(right)));
        return;
    case TK_MUL:
        if (leftDouble) left.setDouble(left.payload.doubleValue * right.floatReading());
        else left.setInt(wrap(std::int64_t{integerReading(left)} * integerReading(right)));
        return;
    case TK_DIV: {
        // The division reports into a store of its own, so that its code and text can be passed on
        // with the source excerpt added.
        ErrorStoreW division;
        left.applyArithmetic(right, &division);
        if (division.code) p.setErrorWithSource(division.code, division.text ? division.text->getText() : u"");
        return;
    }
    case TK_MOD: {
        const std::int32_t divisor = integerReading(right);
        // Tested before the % below, since an integer remainder by 0 is undefined in C++.
        if (divisor == 0) {
            p.setErrorWithSource(2026121604, u"remainder by 0 (zero)");
            return;
        }
        const std::int32_t n = integerReading(left);
        // The remainder by -1 is 0 for every n, and computing it for -2147483648 would overflow.
        // Otherwise the sign follows the left side: -7 % 3 gives -1.
        left.setInt(divisor == -1 ? 0 : n % divisor);
        return;
    }
    case TK_BITAND:
        left.setInt(integerReading(left) & integerReading(right));
        return;
    case TK_BITOR:
        left.setInt(integerReading(left) | integerReading(right));
        return;
    case TK_XOR:
        left.setInt(integerReading(left) ^ integerReading(right));
        return;
    case TK_SHL:
        // The shift is done unsigned, so bits may pass through the sign position. The count is cut
        // to 0 to 31: a shift by 33 shifts by 1, and 1 becomes 2.
        left.setInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(integerReading(left))
                                              << (integerReading(right) & 31)));
        return;
    case TK_SHR:
        // The value stays signed, so the sign is kept: -8 shifted by 1 gives -4.
        left.setInt(integerReading(left) >> (integerReading(right) & 31));
        return;
    case TK_EQUAL:
        if (left.type == VariableStore::TypeString) left.setInt(left.getString()->equalsNoCase(*right.getString()) ? 1 : 0);
        else if (leftDouble) left.setInt(left.payload.doubleValue == right.floatReading());
        else left.setInt(integerReading(left) == integerReading(right));
        return;
    case TK_NOT_EQUAL:
        if (left.type == VariableStore::TypeString && right.type == VariableStore::TypeString)
            left.setInt(left.getString()->equalsNoCase(*right.getString()) ? 0 : 1);
        else
            left.setInt(integerReading(left) != integerReading(right));
        return;
    case TK_LESS:
    case TK_LESS_EQUAL:
    case TK_GREATER:
    case TK_GREATER_EQUAL:
        left.setInt(ordered(op, compareOrder(left, right)) ? 1 : 0);
        return;
    case TK_IDENTICAL:
    case TK_NOT_IDENTICAL: {
        // The types are compared first, so integer 1 and text "1" are not identical, and equals
        // sees only values of one type.
        const bool same = left.type == right.type && left.equals(right);
        // One test serves both operators: for TK_NOT_IDENTICAL the bracket is false, so values
        // that differ give false == false and the answer 1.
        left.setInt(same == (op == TK_IDENTICAL) ? 1 : 0);
        return;
    }
    case TK_AND:
        // Both operands are already evaluated when they arrive; the short circuit here saves only
        // the second reading.
        left.setInt(integerReading(left) != 0 && integerReading(right) != 0);
        return;
    case TK_OR:
        left.setInt(integerReading(left) != 0 || integerReading(right) != 0);
        return;
    default:
        throw Exception(u"2012051804");
    }
}

// The right operand is the literal that the operator token carries in linkedToken, so no second
// value has to be built. The token must have one, as it is dereferenced at once.
void InterpreterW::applyLinkedLiteral(VariableStore& left, const Token& op)
{
    const Token& literal = *op.linkedToken;
    const bool leftString = left.type == VariableStore::TypeString;
    if (op.kind == TK_EQUAL) {
        if (leftString) left.setInt(left.getString()->equalsNoCase(literal) ? 1 : 0);
        else if (left.type == VariableStore::TypeDouble)
            left.setInt(left.payload.doubleValue == readDecimalDouble(literal.getText()));
        else
            left.setInt(integerReading(left) == StrStoreW::parseInteger(literal.getText(), nullptr));
        return;
    }
    // The equality and inequality operators are the two that can carry a linked literal; another
    // kind ends in an exception.
    if (op.kind != TK_NOT_EQUAL) throw Exception(u"2013012901");
    if (leftString) left.setInt(left.getString()->equalsNoCase(literal) ? 0 : 1);
    else left.setInt(integerReading(left) != StrStoreW::parseInteger(literal.getText(), nullptr));
}
