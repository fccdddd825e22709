// Variables: the "$" forms with index parts, assignment and compound
// assignment, the plain read and assignment forms, and the argument readers.

#include "script/interpreterw.h"

#include "foundation/exceptionchain.h"
#include "script/readings.h"

#include <vector>

using namespace JkToken;

namespace {

TokenKind operatorOf(TokenKind compound)
{
    switch (compound) {
    case TK_PLUS_ASSIGN: return TK_PLUS;
    case TK_MINUS_ASSIGN: return TK_MINUS;
    case TK_MUL_ASSIGN: return TK_MUL;
    case TK_DIV_ASSIGN: return TK_DIV;
    case TK_MOD_ASSIGN: return TK_MOD;
    case TK_AND_ASSIGN: return TK_BITAND;
    case TK_OR_ASSIGN: return TK_BITOR;
    case TK_XOR_ASSIGN: return TK_XOR;
    case TK_SHL_ASSIGN: return TK_SHL;
    case TK_SHR_ASSIGN: return TK_SHR;
    default: return TK_NAME;
    }
}

// Whether `target` is `root` or an element inside it, at any depth.
bool contains(const VariableStore* root, const VariableStore* target)
{
    // An explicit stack avoids recursion on deep arrays. Only the address of `target` is compared
    // and it is never read, because stillValid asks about elements that may already be released.
    std::vector<const VariableStore*> pending{root};
    while (!pending.empty()) {
        const VariableStore* v = pending.back();
        pending.pop_back();
        if (v == target) return true;
        if (v->type != VariableStore::TypeArray) continue;
        v->payload.array->values->forEach([&](unsigned, const VariableStore* e) {
            pending.push_back(e);
            return true;
        });
    }
    return false;
}

// Whether copying the value walks at least LongCopySlots array slots, nested
// arrays counted; the count stops there.
bool isLongCopy(const VariableStore& value)
{
    unsigned slots = 0;
    std::vector<const VariableStore*> pending{&value};
    while (!pending.empty()) {
        const VariableStore* v = pending.back();
        pending.pop_back();
        if (v->type != VariableStore::TypeArray) continue;
        const ArraySlots& values = *v->payload.array->values;
        const unsigned n = values.getSlotCount();
        // Written as a subtraction because `slots` stays below LongCopySlots here, so the
        // difference cannot wrap, while slots + n could. With a limit of 100 and 60 slots counted,
        // an array of 40 slots returns true.
        if (n >= InterpreterW::LongCopySlots - slots) return true;
        slots += n;
        values.forEach([&](unsigned, const VariableStore* e) {
            pending.push_back(e);
            return true;
        });
    }
    return false;
}

// The number of array levels of an array and the number of values in it at
// any depth.
void measureArray(const VariableStore& value, int& depth, unsigned& values)
{
    // The value itself counts as well. An array holding 1 and an inner array of 2 and 3 gives
    // depth 2 and 5 values; a plain number gives depth 0 and 1 value.
    depth = 0;
    values = 0;
    std::vector<std::pair<const VariableStore*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        auto [v, level] = pending.back();
        pending.pop_back();
        ++values;
        if (v->type != VariableStore::TypeArray) continue;
        if (level > depth) depth = level;
        v->payload.array->values->forEach([&, level = level](unsigned, const VariableStore* e) {
            pending.push_back({e, level + 1});
            return true;
        });
    }
}

} // namespace

// The index parts above the element and the levels of the value add up: storing an array of depth
// 2 at `$a[0][1]` makes 2 + 2 = 4 levels to hold against MaxArrayDepth. The reference must come
// from a resolve with `creating`, which alone counts indexParts.
bool InterpreterW::storingAllowed(const Reference& reference, const VariableStore& value, JkProgramStore& p)
{
    if (reference.indexParts == 0 || value.type != VariableStore::TypeArray) return true;
    int depth = 0;
    unsigned values = 0;
    measureArray(value, depth, values);
    if (reference.indexParts + depth > MaxArrayDepth) {
        p.setErrorWithSource(2026121606, u"arrays nested too deeply");
        return false;
    }
    if (values > MaxStoredArrayValues) {
        p.setErrorWithSource(2026121607, u"array too large to be stored in another");
        return false;
    }
    return true;
}

// The stop is asked for before the copy begins, so a refused copy leaves `target` as it was.
bool InterpreterW::copyValue(VariableStore& target, const VariableStore& source, JkProgramStore& p)
{
    if (isLongCopy(source) && stopRequested(p, 0)) return false;
    target.copyFrom(source);
    return true;
}

// Must run before the change, while the type still tells that an array is there whose elements may
// go. The raised epoch makes stillValid look again at references taken earlier.
void InterpreterW::aboutToChange(const VariableStore& variable)
{
    if (variable.type == VariableStore::TypeArray) ++releaseEpoch;
}

// An unchanged epoch spares the search. Otherwise the name is looked up again and the element
// searched for below it. If the right side of `$a["x"] = ...` sets $a to 1, the epoch differs, $a
// is no longer an array, the element is not found and the error is set.
bool InterpreterW::stillValid(const Reference& reference, JkProgramStore& p)
{
    if (reference.epoch == releaseEpoch) return true;
    // The lookup by name comes first: contains reads through `root`, which may be done only if the
    // symbol table still gives that same store.
    if (reference.root && symbols.findSymbolStore(*reference.name) == reference.root &&
        contains(reference.root, reference.value))
        return true;
    StrStoreW text(u"variable '$");
    text.append(*reference.name);
    text.append(u"' was released while an element of it was in use");
    p.setErrorWithSource(2026121605, text.getText());
    return false;
}

// Resolves with `creating`, so even a read adds a missing name. A method call is applied next,
// then one token decides what happens to the variable. Without `wantValue` the assignments and the
// read leave `result` alone.
void InterpreterW::processVariable(VariableStore& result, JkProgramStore& p, bool wantValue)
{
    withPlace(u"2012051706 in InterpreterW::processVariable()", [&] {
        PooledString name(*this);
        Reference ref = resolveReference(*name, p, true);
        if (!ref.value) {
            result.setType(VariableStore::TypeUndefined);
            return;
        }
        // Refers into storage that script code can release. After a method or a right side has
        // run, stillValid must pass before `variable` is touched again.
        VariableStore& variable = *ref.value;
        // A variable that an in-place method made undefined (reset, unset) is
        // no undefined read.
        bool methodApplied = false;
        if (Token* method = p.acceptMethodCall()) {
            if (methodCall(result, p, variable, *method, &ref)) return;
            if (!stillValid(ref, p)) return;
            methodApplied = true;
        }
        Token* op = p.nextToken();
        if (!op || p.hasError()) return;
        switch (op->kind) {
        case TK_ASSIGN:
            if (wantValue) {
                result.setType(VariableStore::TypeUndefined);
                processExpression(result, p, true);
                // Both checks wait for the right side, which may have released the element and
                // whose depth is known only now.
                if (p.hasError() || !stillValid(ref, p) || !storingAllowed(ref, result, p)) return;
                aboutToChange(variable);
                copyValue(variable, result, p);
            } else {
                PooledValue value(*this);
                processExpression(*value, p, true);
                if (!stillValid(ref, p) || !storingAllowed(ref, *value, p)) return;
                aboutToChange(variable);
                variable.assign(*value);
            }
            return;
        case TK_PLUS_ASSIGN: case TK_MINUS_ASSIGN: case TK_MUL_ASSIGN: case TK_DIV_ASSIGN: case TK_MOD_ASSIGN:
        case TK_AND_ASSIGN: case TK_OR_ASSIGN: case TK_XOR_ASSIGN: case TK_SHL_ASSIGN: case TK_SHR_ASSIGN: {
            if (variable.type == VariableStore::TypeUndefined) {
                setUndefinedVariableError(p);
                return;
            }
            PooledValue right(*this);
            processExpression(*right, p, true);
            if (p.hasError() || !stillValid(ref, p)) return;
            aboutToChange(variable);
            applyOperator(variable, *right, operatorOf(op->kind), p);
            if (wantValue) copyValue(result, variable, p);
            return;
        }
        case TK_INCREMENT:
        case TK_DECREMENT: {
            aboutToChange(variable);
            const std::int32_t n = variable.addInt(op->kind == TK_INCREMENT ? 1 : -1);
            if (wantValue) result.setInt(n);
            return;
        }
        case TK_LPAREN: {
            StrStoreW text(u"found function call or unknown function '");
            text.append(*name);
            text.append(u"' where variable expected");
            p.setErrorWithSource(2012051703, text.getText());
            return;
        }
        default:
            // The token belongs to the surrounding expression and is given back, before
            // getVariableReferenceText, which needs the cursor right behind the reference.
            --p.cursor;
            if (variable.type == VariableStore::TypeUndefined && !methodApplied) {
                StrStoreW text(u"undefined variable '$");
                p.getVariableReferenceText(text);
                text.append(u"'");
                p.setErrorWithSource(2012051705, text.getText());
            }
            if (wantValue) copyValue(result, variable, p);
            return;
        }
    });
}

// A "(" in place of the name means that the name is computed from a string argument, which must
// not be empty. Without `creating`, an unknown name gives null and no error is set here.
VariableStoreWithName* InterpreterW::getVariableByName(StrStoreW& name, JkProgramStore& p, bool creating)
{
    return withPlace(u"2012052400", [&]() -> VariableStoreWithName* {
        Token* t = p.nextToken();
        if (!t) return nullptr;
        name.setStringAndStringLength(t->getText(), static_cast<int>(t->length));
        if (t->kind == TK_LPAREN) {
            getStringArgument(name, p);
            if (p.hasError()) return nullptr;
            if (name.isEmpty()) {
                p.setExpectedTokenError(2012051702, u"%s", u"empty or missing variable name found", 2);
                return nullptr;
            }
            if (!p.expectRightParenthesis(u" for variable")) return nullptr;
        }
        return creating ? symbols.findOrAddSymbolStore(name) : symbols.findSymbolStore(name);
    });
}

// Drops the epoch, so the pointer cannot be checked later: use it before script code runs that
// could overwrite an array.
VariableStore* InterpreterW::getVariableReference(StrStoreW& name, JkProgramStore& p, bool creating)
{
    return resolveReference(name, p, creating).value;
}

// Goes down one level for each index part: `$a[1].b` starts at $a, moves to its element 1, then to
// that element's b. The Reference keeps the address of `name`, so the caller's store must outlive
// it.
InterpreterW::Reference InterpreterW::resolveReference(StrStoreW& name, JkProgramStore& p, bool creating)
{
    return withPlace(u"2012053002", [&] {
        Reference ref;
        ref.name = &name;
        ref.root = getVariableByName(name, p, creating);
        ref.value = ref.root;
        ref.epoch = releaseEpoch;
        TokenKind kind = TK_NAME;
        while (!p.hasError() && p.acceptEitherToken(TK_LBRACKET, TK_DOT, kind)) {
            // The short-circuit keeps lookups out of the count. When creating, the part is counted
            // before its element is made, so nothing is added beyond MaxArrayDepth.
            if (creating && ++ref.indexParts > MaxArrayDepth) {
                p.setErrorWithSource(2026121606, u"arrays nested too deeply");
                break;
            }
            ref.value = processVariable_ProcessIndex(ref.value, kind, p, creating, ref);
            // The index expression may have raised releaseEpoch, but the element was found after
            // it and is valid as of now. With the old epoch, stillValid would have to search the
            // array.
            ref.epoch = releaseEpoch;
        }
        if (p.hasError()) ref.value = nullptr;
        return ref;
    });
}

// A dot takes the next token itself as the key; a bracket evaluates an expression. When creating,
// a `.key` on a value that is no array turns it into one, and the old value is lost.
VariableStore* InterpreterW::processVariable_ProcessIndex(VariableStore* current, TokenKind kind, JkProgramStore& p,
                                                          bool creating, const Reference& reference)
{
    return withPlace(u"2012052505 in InterpreterW::processVariable_ProcessIndex()", [&]() -> VariableStore* {
        if (kind == TK_DOT) {
            Token* key = p.nextToken();
            if (!key) return nullptr;
            if (!creating) {
                unsigned slot = 0;
                if (!current || current->type != VariableStore::TypeArray ||
                    !current->payload.array->findKeyStore(slot, *key))
                    return nullptr;
                return current->payload.array->values->getPointer(slot);
            }
            VariableStore* element = nullptr;
            if (current) {
                if (current->type != VariableStore::TypeArray) current->setType(VariableStore::TypeArray);
                element = current->payload.array->values->getPointer(current->payload.array->getOrAddKeyStore(*key));
            }
            if (!element) {
                StrStoreW text(u"bad array index .");
                text.append(*key);
                p.setErrorWithSource(2012053000, text.getText());
            }
            return element;
        }

        PooledValue index(*this);
        processExpression(*index, p, true);
        Reference held = reference;
        held.value = current;
        // The index is script code and may assign to the variable itself, as in `$a[0][$a = 1]`,
        // which leaves `current` dangling. It must not be read before this check.
        if (current && !stillValid(held, p)) return nullptr;
        // An index without a value means the array's nextIndex, so 3 there selects element 3. The
        // type is set first, because payload.array belongs to arrays only.
        if (index->type == VariableStore::TypeUndefined) {
            if (current) {
                if (current->type != VariableStore::TypeArray) current->setType(VariableStore::TypeArray);
                index->setInt(static_cast<std::int32_t>(current->payload.array->nextIndex));
            } else {
                index->setInt(0);
            }
        } else if (index->type != VariableStore::TypeString && index->type != VariableStore::TypeInt) {
            p.setErrorWithSource(2012052800, u"bad array index; must be an integer or a string");
            return nullptr;
        }
        // The bracket is consumed even when `current` is null, so a lookup through a missing
        // element still moves the cursor past this index part.
        if (!p.expectEndBracket(u" for array index") || !current) return nullptr;
        if (!creating) return current->findArrayElement(*index);
        VariableStore* element = current->getArrayElement(*index);
        if (!element) {
            StrStoreW text(u"bad array index ");
            index->appendValueText(text);
            text.append(u"; must be an integer (>=0) or a string");
            p.setErrorWithSource(2012052900, text.getText());
        }
        return element;
    });
}

void InterpreterW::setUndefinedVariableError(JkProgramStore& p)
{
    // The reference ends before the operator that followed it.
    --p.cursor;
    StrStoreW text(u"undefined variable '$");
    p.getVariableReferenceText(text);
    text.append(u"'");
    p.setErrorWithSource(2012070400, text.getText());
    ++p.cursor;
}

// Finds the name without adding it, unlike processVariable, so reading an unknown variable leaves
// the symbol table as it was.
void InterpreterW::processPlainRead(VariableStore& result, JkProgramStore& p)
{
    Token* name = p.nextToken();
    if (!name) return;
    if (VariableStoreWithName* v = symbols.findSymbolStore(*name)) {
        // A copy refused by a stop request must not be reported as an undefined variable.
        if (!copyValue(result, *v, p)) return;
    } else {
        result.setType(VariableStore::TypeUndefined);
    }
    if (result.type != VariableStore::TypeUndefined) return;
    --p.cursor;
    p.nextToken();
    StrStoreW text(u"undefined variable '$");
    text.append(*name);
    text.append(u"'");
    p.setErrorWithSource(2013101801, text.getText());
}

// The variable is added before the right side is evaluated, so it is already there, undefined on
// first use. The Reference has no index parts, so storingAllowed need not be asked: it would
// accept any value.
void InterpreterW::processPlainAssignment(VariableStore& result, JkProgramStore& p)
{
    Token* name = p.nextToken();
    if (!name) return;
    VariableStoreWithName* variable = symbols.findOrAddSymbolStore(*name);
    const Reference ref{name, variable, variable, releaseEpoch};
    p.nextToken();   // "="
    processExpression(result, p, true);
    if (!stillValid(ref, p)) return;
    aboutToChange(*variable);
    copyValue(*variable, result, p);
}

std::int32_t InterpreterW::getIntArgument(JkProgramStore& p)
{
    PooledValue value(*this);
    processExpression(*value, p, true);
    return integerReading(*value);
}

// An error in the expression stays in `p` and is not returned, so test p.hasError() before using
// `target`, as getVariableByName does.
void InterpreterW::getStringArgument(StrStoreW& target, JkProgramStore& p)
{
    PooledValue value(*this);
    processExpression(*value, p, true);
    target.takeOver(*value->convertToString());
}
