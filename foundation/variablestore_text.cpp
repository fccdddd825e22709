// The text forms of a value: display, dump, list of array texts, and the
// searches over an array's texts.

#include "foundation/variablestore.h"

#include "foundation/exceptionchain.h"
#include "foundation/numberformat.h"
#include "foundation/sourcelocationw.h"

void VariableStore::appendValueText(StrStoreW& dest) const
{
    switch (type) {
    case TypeString:
        dest.appendChar(u'\'');
        if (text) dest.append(*text);
        dest.appendChar(u'\'');
        break;
    case TypeInt:
        dest.append(formatInt(payload.intValue).c_str());
        break;
    case TypeDouble:
        dest.append(formatFixed(payload.doubleValue, 2).c_str());
        break;
    case TypeNodePointer:
        dest.append(u"(nodeptr)");
        break;
    case TypeArray:
        dest.append(u"(array)");
        break;
    case TypeLocation:
        dest.append(u"(location)");
        break;
    default:
        dest.append(u"(undefined)");
        break;
    }
}

namespace {

void appendQuotedForDump(StrStoreW& dest, const StrStoreW* text)
{
    dest.appendChar(u'"');
    if (text) {
        for (char16_t c : text->view()) {
            switch (c) {
            case u'\t': dest.append(u"\\t", 2); break;
            case u'\n': dest.append(u"\\n", 2); break;
            case u'\r': dest.append(u"\\r", 2); break;
            case u'"': dest.append(u"\\\"", 2); break;
            case u'\\': dest.append(u"\\\\", 2); break;
            default: dest.appendChar(c); break;
            }
        }
    }
    dest.appendChar(u'"');
}

} // namespace

StrStoreW& VariableStore::dumpValue(StrStoreW& dest) const
{
    switch (type) {
    case TypeString:
        if (text) dest.append(*text);
        break;
    case TypeInt:
        dest.append(formatInt(payload.intValue).c_str());
        break;
    case TypeDouble:
        dest.append(formatFixed(payload.doubleValue, 2).c_str());
        break;
    case TypeArray: {
        dest.append(u"array(");
        const ArrayData* a = payload.array;
        for (unsigned i = 0; i < a->nextIndex; ++i) {
            if (i) dest.append(u", ", 2);
            const VariableStore* e = a->values->getPointer(i);
            if (!e) continue;
            if (e->type == TypeString) appendQuotedForDump(dest, e->text);
            else e->dumpValue(dest);
        }
        dest.appendChar(u')');
        break;
    }
    case TypeLocation:
        SpecificLocationW::appendLineColumn(dest, *payload.location);
        break;
    default:
        break;
    }
    return dest;
}

void VariableStore::joinArrayValues(StrStoreW& dest, unsigned flags) const
{
    if (!(flags & 8)) dest.clear();
    if (type != TypeArray) return;
    const ArrayData* a = payload.array;
    const unsigned n = a->nextIndex;
    const unsigned first = (flags & 2) ? 1 : 0;
    const unsigned count = n >= first ? n - first : 0;
    const bool asList = (flags & 4) || (flags & 0x10);
    a->values->forEach([&](unsigned i, const VariableStore* e) {
        if (i < first || e->type != TypeString) return true;
        if (i == n - 1 && asList && count > 1) dest.append((flags & 4) ? u"and " : u"or ");
        if (!(flags & 1)) dest.appendChar(u'"');
        e->dumpValue(dest);
        if (!(flags & 1)) dest.appendChar(u'"');
        if (i != n - 1) {
            if (asList && count == 2 && i == n - 2) dest.appendChar(u' ');
            else dest.append(u", ", 2);
        }
        return true;
    });
}

void VariableStore::trimArrayValues(int mode)
{
    if (type != TypeArray || (mode != 1 && mode != 2)) return;
    payload.array->values->forEach([mode](unsigned, VariableStore* e) {
        if (e->type == TypeArray) e->trimArrayValues(mode);
        else if (e->type == TypeString && e->text) {
            if (mode == 1) e->text->trimWhitespace(0);
            else e->text->trimSpaces(0);
        }
        return true;
    });
}

namespace {

// The text form an array search compares: strings, integers and doubles.
bool searchForm(const VariableStore* e, StrStoreW& form)
{
    if (!e) return false;
    switch (e->type) {
    case VariableStore::TypeString:
        form.setStringAndStringLength(e->text ? e->text->getText() : u"", e->text ? static_cast<int>(e->text->length) : 0);
        return true;
    case VariableStore::TypeInt:
        form.setString(formatInt(e->payload.intValue).c_str());
        return true;
    case VariableStore::TypeDouble:
        form.setString(formatFixed(e->payload.doubleValue, 6).c_str());
        return true;
    default:
        return false;
    }
}

int searchArray(const VariableStore& v, const StrStoreW& wanted, int start, bool caseSensitive)
{
    if (v.type != VariableStore::TypeArray || v.payload.array->nextIndex == 0) return -1;
    const unsigned from = start < 0 ? 0 : static_cast<unsigned>(start);
    StrStoreW form;
    int found = -1;
    v.payload.array->values->forEach([&](unsigned i, const VariableStore* e) {
        if (i < from || !searchForm(e, form)) return true;
        if (caseSensitive ? form.view() != wanted.view() : form.equalsNoCase(wanted) == 0) return true;
        found = static_cast<int>(i);
        return false;
    });
    return found;
}

} // namespace

int VariableStore::findTextInArray(const char16_t* wanted, int start, bool caseSensitive) const
{
    return withPlace(u"2011041203", [&] { return searchArray(*this, StrStoreW(wanted), start, caseSensitive); });
}

int VariableStore::findInArray(const StrStoreW& wanted, int start, bool caseSensitive) const
{
    return withPlace(u"2013010900", [&] { return searchArray(*this, wanted, start, caseSensitive); });
}
