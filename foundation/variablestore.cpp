/*
 * Holds one value whose type can change at run time: undefined, text, a number, a node pointer, a
 * keyed array, a set or a location. The type field says which payload member is valid; setType
 * frees the old payload and makes a fresh one. Types above 100 are treated as owning their payload
 * on the heap. The text object is separate: setType does not touch it, and it doubles as a buffer
 * for the text forms of numbers. The convert methods change the type, while the get methods and
 * readings leave it.
 */
#include "foundation/variablestore.h"

#include "foundation/char16.h"
#include "foundation/decimalreading.h"
#include "foundation/errorstorew.h"
#include "foundation/numberformat.h"
#include "foundation/sourcelocationw.h"
#include "foundation/strstoreexw.h"

#include <climits>
#include <cmath>
#include <cstring>

// ---- array payload ----

VariableStore::ArrayData::ArrayData() : values(new ArraySlots()) {}

VariableStore::ArrayData::~ArrayData()
{
    delete values;
    delete keys;
}

// Walks the keys in order and compares them exactly, so the time grows with their number. A length
// of 0 means up to the NUL. On success index is the slot that addKey gave the key, not its
// position in the key list; otherwise it is left alone.
bool VariableStore::ArrayData::findKey(unsigned& index, const char16_t* key, unsigned length) const
{
    if (!keys || !key) return false;
    if (length == 0) length = static_cast<unsigned>(u16len(key));
    std::u16string_view wanted(key, length);
    for (unsigned i = 0; i < keys->getCount(); ++i) {
        StrStoreExW* k = keys->getPointer(i);
        if (k && k->view() == wanted) {
            index = k->indexNumber;
            return true;
        }
    }
    return false;
}

bool VariableStore::ArrayData::findKeyStore(unsigned& index, const StrStoreW& key) const
{
    // A length of 0 asks findKey for the whole text: the empty key is looked
    // up as the empty text.
    if (key.length == 0) return findKey(index, u"", 0);
    return findKey(index, key.getText(), key.length);
}

unsigned VariableStore::ArrayData::getOrAddKey(const char16_t* key, unsigned length)
{
    if (!key) throw Exception(u"2012052500");
    if (length == 0) length = static_cast<unsigned>(u16len(key));
    unsigned index = 0;
    if (findKey(index, key, length)) return index;
    auto* k = new StrStoreExW();
    k->setStringAndStringLength(key, static_cast<int>(length));
    return addKey(k);
}

unsigned VariableStore::ArrayData::getOrAddKeyStore(const StrStoreW& key)
{
    unsigned index = 0;
    if (findKeyStore(index, key)) return index;
    auto* k = new StrStoreExW();
    k->setStringAndStringLength(key.getText(), static_cast<int>(key.length));
    return addKey(k);
}

// Ties a key to a new value: with nextIndex at 3 the key gets indexNumber 3, the value goes to
// slot 3 and nextIndex becomes 4. Nothing here looks for duplicates, so callers run findKey first.
unsigned VariableStore::ArrayData::addKey(StrStoreExW* key)
{
    if (!keys) keys = new PointerArrayManagerT<StrStoreExW>();
    unsigned index = nextIndex;
    key->indexNumber = index;
    keys->addPointer(key);
    values->replacePointer(new VariableStore(), index);
    ++nextIndex;
    return index;
}

// ---- life cycle and type ----

VariableStore::~VariableStore()
{
    if (type > 100) releaseValue();
    delete text;
}

// After this call text is not null, which the methods that return text rely on.
StrStoreW& VariableStore::textStore()
{
    if (!text) text = new StrStoreW();
    return *text;
}

// Frees what the current type owns but leaves type as it was, so a caller that keeps the value
// alive must set a new type.
void VariableStore::releaseValue()
{
    switch (type) {
    case TypeArray:
        delete payload.array;
        break;
    case TypeSetCase:
        for (StrStoreW* s : *payload.caseSet) delete s;
        delete payload.caseSet;
        break;
    case TypeSetNoCase:
        for (StrStoreW* s : *payload.noCaseSet) delete s;
        delete payload.noCaseSet;
        break;
    case TypeLocation:
        delete payload.location;
        break;
    default:
        break;
    }
    payload.array = nullptr;
}

// Starts afresh even when the type stays the same, so an array or set is emptied. Int, double and
// node payloads are not initialised here and an old text stays in place, so the setters fill in
// the value right after.
void VariableStore::setType(unsigned char newType)
{
    if (type > 100) releaseValue();
    type = newType;
    switch (newType) {
    case TypeArray:
        payload.array = new ArrayData();
        break;
    case TypeSetCase:
        payload.caseSet = new CaseSet();
        break;
    case TypeSetNoCase:
        payload.noCaseSet = new NoCaseSet();
        break;
    case TypeLocation:
        payload.location = new SpecificLocationW(-1, -1, -1);
        break;
    default:
        break;
    }
}

StrStoreW* VariableStore::setEmptyString()
{
    setType(TypeString);
    textStore().clear();
    return text;
}

void VariableStore::setInt(std::int32_t v)
{
    setType(TypeInt);
    payload.intValue = v;
}

void VariableStore::setDouble(double v)
{
    setType(TypeDouble);
    payload.doubleValue = v;
}

// The node is only pointed to; releaseValue does not delete it.
void VariableStore::setNodePointer(JkNodeClassW* n)
{
    setType(TypeNodePointer);
    payload.node = n;
}

void VariableStore::setString(const char16_t* s, int length)
{
    setType(TypeString);
    textStore().setStringAndStringLength(s, length);
}

// Moves where something is owned: text and heap payloads pass to this value and source becomes
// undefined. Numbers and node pointers are copied and source keeps them.
void VariableStore::assign(VariableStore& source)
{
    // Without this test the payload would be freed before it is taken.
    if (&source == this) return;
    if (type > 100) releaseValue();
    switch (source.type) {
    case TypeUndefined:
        type = TypeUndefined;
        break;
    case TypeString:
        delete text;
        text = source.text;
        source.text = nullptr;
        type = TypeString;
        source.type = TypeUndefined;
        break;
    case TypeInt:
    case TypeDouble:
    case TypeNodePointer:
        payload = source.payload;
        type = source.type;
        break;
    default:
        payload = source.payload;
        type = source.type;
        // Source must forget the payload, or two values would free it.
        source.payload.array = nullptr;
        source.type = TypeUndefined;
        break;
    }
}

// Copies in depth and leaves source as it is. setType first makes an empty payload of the same
// kind, which the cases then fill; a node pointer ends up shared by both values.
VariableStore* VariableStore::copyFrom(const VariableStore& source)
{
    if (&source == this) return this;
    setType(source.type);
    switch (source.type) {
    case TypeString:
        if (text) text->setStringAndStringLength(source.text ? source.text->getText() : u"",
                                                 source.text ? static_cast<int>(source.text->length) : 0);
        else text = new StrStoreW(source.text ? source.text->getText() : u"", StrStoreW::ExactCapacity);
        break;
    case TypeInt:
    case TypeNodePointer:
    case TypeDouble:
        payload = source.payload;
        break;
    case TypeArray: {
        ArrayData* from = source.payload.array;
        // clone runs copyFrom for each element, so nested arrays are copied too.
        payload.array->values->copyFrom(*from->values, &VariableStore::clone);
        payload.array->nextIndex = from->nextIndex;
        delete payload.array->keys;
        payload.array->keys = nullptr;
        if (from->keys) {
            payload.array->keys = new PointerArrayManagerT<StrStoreExW>();
            payload.array->keys->copyFrom(*from->keys, &StrStoreExW::clone, 0);
        }
        break;
    }
    case TypeLocation:
        *payload.location = *source.payload.location;
        break;
    default:
        break;   // sets are not copied: an empty set of the same kind
    }
    return this;
}

VariableStore* VariableStore::clone(const VariableStore* source)
{
    if (!source) return nullptr;
    auto* v = new VariableStore();
    try {
        // If the copy throws, the half-filled value is deleted before the exception goes on.
        v->copyFrom(*source);
    } catch (...) {
        delete v;
        throw;
    }
    return v;
}

// ---- conversions ----

namespace {

// Converting NaN or an out-of-range double to an integer is undefined in C++, so NaN gives 0 and
// large values stop at the limits: 3e9 gives 2147483647, while -2.9 gives -2.
std::int32_t truncateToInt(double d)
{
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT_MAX;
    if (d <= -2147483648.0) return INT_MIN;
    return static_cast<std::int32_t>(d);
}

} // namespace

// Changes the value in place, reading v before setInt replaces the payload. Types other than text
// and numbers become 0 and lose what they held.
void VariableStore::convertToInt()
{
    std::int32_t v = 0;
    switch (type) {
    case TypeInt:
        return;
    case TypeString:
        v = StrStoreW::parseInteger(text ? text->getText() : u"", nullptr);
        break;
    case TypeDouble:
        v = truncateToInt(payload.doubleValue);
        break;
    default:
        break;
    }
    setInt(v);
}

void VariableStore::convertToDouble()
{
    double v = 0.0;
    switch (type) {
    case TypeDouble:
        return;
    case TypeString:
        v = readDecimalDouble(text ? text->getText() : u"");
        break;
    case TypeInt:
        v = payload.intValue;
        break;
    default:
        break;
    }
    setDouble(v);
}

// The form is built before setType releases the payload. The double 1.5 becomes "1.500000"; types
// other than text and numbers become an empty text.
StrStoreW* VariableStore::convertToString()
{
    if (type == TypeString) return &textStore();
    std::u16string form;
    if (type == TypeInt) form = formatInt(payload.intValue);
    else if (type == TypeDouble) form = formatFixed(payload.doubleValue, 6);
    setType(TypeString);
    textStore().setStringAndStringLength(form.c_str(), static_cast<int>(form.size()));
    return text;
}

// Keeps the type and uses text as a buffer, so the next call overwrites it. Only text and int give
// characters; a double, like the other types, gives an empty text.
StrStoreW* VariableStore::getString()
{
    StrStoreW& t = textStore();
    if (type == TypeString) return text;
    if (type == TypeInt) {
        std::u16string form = formatInt(payload.intValue);
        t.setStringAndStringLength(form.c_str(), static_cast<int>(form.size()));
    } else {
        t.clear();
    }
    return text;
}

// Unlike getString, writes doubles with six decimals and returns null for types with no text form,
// leaving the buffer alone.
StrStoreW* VariableStore::getStringValue()
{
    if (type == TypeString) return &textStore();
    std::u16string form;
    if (type == TypeInt) form = formatInt(payload.intValue);
    else if (type == TypeDouble) form = formatFixed(payload.doubleValue, 6);
    else return nullptr;
    textStore().setStringAndStringLength(form.c_str(), static_cast<int>(form.size()));
    return text;
}

// ---- tests and arithmetic ----

bool VariableStore::isEmpty() const
{
    switch (type) {
    case TypeUndefined:
        return true;
    // The text "0" is not empty, while the number 0 is.
    case TypeString:
        return !text || text->length == 0;
    case TypeInt:
        return payload.intValue == 0;
    case TypeDouble:
        return payload.doubleValue == 0.0;
    case TypeArray:
        return payload.array->nextIndex == 0;
    // Node pointers, locations and sets count as not empty, whatever they hold.
    default:
        return false;
    }
}

bool VariableStore::equals(const VariableStore& other) const
{
    // Values of different types are never equal (their payloads do not compare).
    if (type != other.type) return false;
    switch (type) {
    case TypeString:
        return (text ? text->view() : std::u16string_view()) == (other.text ? other.text->view() : std::u16string_view());
    case TypeInt:
        return payload.intValue == other.payload.intValue;
    case TypeNodePointer:
        return payload.node == other.payload.node;
    case TypeDouble:
        return payload.doubleValue == other.payload.doubleValue;
    case TypeLocation:
        return payload.location->extent == other.payload.location->extent &&
               payload.location->line == other.payload.location->line &&
               payload.location->column == other.payload.location->column;
    case TypeUndefined:
        return true;
    // Arrays and sets are never equal, not even to themselves.
    default:
        return false;
    }
}

namespace {

std::int32_t integerReading(const VariableStore& v)
{
    switch (v.type) {
    case VariableStore::TypeInt:
        return v.payload.intValue;
    case VariableStore::TypeDouble:
        return truncateToInt(v.payload.doubleValue);
    case VariableStore::TypeString:
        return StrStoreW::parseInteger(v.text ? v.text->getText() : u"", nullptr);
    default:
        return 0;
    }
}

} // namespace

double VariableStore::floatReading() const
{
    switch (type) {
    case TypeInt:
        return payload.intValue;
    case TypeDouble:
        return payload.doubleValue;
    case TypeString:
        return readDecimalDouble(text ? text->getText() : u"");
    default:
        return 0.0;
    }
}

// Divides this value by divisor. With no double on either side both are read as integers and the
// quotient drops its fraction: "7" by 2 gives 3, while 7 by 2.0 gives 3.5. A divisor that reads as
// zero, as types other than text and numbers do, leaves the value unchanged and is reported only
// if errors is given.
void VariableStore::applyArithmetic(const VariableStore& divisor, ErrorStoreW* errors)
{
    if (type != TypeDouble && divisor.type != TypeDouble) {
        std::int32_t d = integerReading(divisor);
        if (d == 0) {
            if (errors) errors->setError(2012051803, u"division by 0 (zero)");
            return;
        }
        std::int32_t n = integerReading(*this);
        // INT_MIN / -1 does not fit: it wraps to INT_MIN instead of trapping.
        setInt(d == -1 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(n)) : n / d);
        return;
    }
    // Here as above, both operands are read before the result is stored, so divisor may be this
    // same value.
    double d = divisor.floatReading();
    if (d == 0.0) {
        if (errors) errors->setError(2013020400, u"division by 0 (zero)");
        return;
    }
    setDouble(floatReading() / d);
}
