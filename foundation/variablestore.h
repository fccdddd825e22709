#pragma once
// VariableStore: the dynamically typed value of the script language (and of
// options and dialog records): undefined, string, integer, double, node
// pointer, array (indexed and keyed), string sets and a source location.

#include "foundation/arrayslots.h"
#include "foundation/pointerarraymanagert.h"
#include "foundation/strstorew.h"

#include <cstdint>
#include <set>

class ErrorStoreW;
class JkNodeClassW;
class SpecificLocationW;
class StrStoreExW;

class VariableStore {
public:
    enum Type : unsigned char {
        TypeUndefined = 0,
        TypeString = 1,
        TypeInt = 2,
        TypeDouble = 3,
        TypeNodePointer = 4,
        TypeArray = 101,
        TypeSetCase = 102,
        TypeSetNoCase = 103,
        TypeLocation = 104,
    };

    using CaseSet = std::set<StrStoreW*, StrStoreW::StrStoreW_Ptr_Less_Case>;
    using NoCaseSet = std::set<StrStoreW*, StrStoreW::StrStoreW_Ptr_Less_NoCase>;

    // The payload of an array: element i lives in slot i of `values`; keys
    // name elements through their index number.
    struct ArrayData {
        ArrayData();
        ~ArrayData();
        ArrayData(const ArrayData&) = delete;
        ArrayData& operator=(const ArrayData&) = delete;

        bool findKey(unsigned& index, const char16_t* key, unsigned length = 0) const;
        bool findKeyStore(unsigned& index, const StrStoreW& key) const;
        unsigned getOrAddKey(const char16_t* key, unsigned length = 0);
        unsigned getOrAddKeyStore(const StrStoreW& key);
        unsigned addKey(StrStoreExW* key);

        ArraySlots* values;
        PointerArrayManagerT<StrStoreExW>* keys = nullptr;
        unsigned nextIndex = 0;
    };

    // JSON input nested deeper than this is refused.
    static constexpr int MaxJsonDepth = 512;

    VariableStore() = default;
    ~VariableStore();
    VariableStore(const VariableStore&) = delete;
    VariableStore& operator=(const VariableStore&) = delete;

    void setType(unsigned char newType);
    void releaseValue();
    StrStoreW* setEmptyString();
    void assign(VariableStore& source);
    VariableStore* copyFrom(const VariableStore& source);
    static VariableStore* clone(const VariableStore* source);

    void convertToInt();
    void convertToDouble();
    StrStoreW* convertToString();
    StrStoreW* getString();
    StrStoreW* getStringValue();

    // A double itself, an integer by its value, a string by its decimal
    // floating-point text, anything else 0.0.
    double floatReading() const;

    bool isEmpty() const;
    bool equals(const VariableStore& other) const;
    void applyArithmetic(const VariableStore& divisor, ErrorStoreW* errors);

    void appendValueText(StrStoreW& dest) const;
    StrStoreW& dumpValue(StrStoreW& dest) const;
    void joinArrayValues(StrStoreW& dest, unsigned flags) const;
    void trimArrayValues(int mode);
    int findTextInArray(const char16_t* text, int start, bool caseSensitive) const;
    int findInArray(const StrStoreW& text, int start, bool caseSensitive) const;

    // Array elements for an index value (a string key or an integer slot):
    // getArrayElement creates the element (and makes the value an array);
    // findArrayElement changes nothing. Null for any other index.
    VariableStore* getArrayElement(const VariableStore& index);
    VariableStore* findArrayElement(const VariableStore& index) const;
    static constexpr std::int32_t MaxArraySlot = 1 << 24;   // higher slots are refused
    bool isZero() const;
    std::int32_t addInt(std::int32_t delta);

    void toJsonText(StrStoreW& dest, bool append) const;
    // Reads a JSON text into the value. An object member with an empty key
    // makes the text unreadable, unless `dropEmptyKeys` has it read and dropped.
    bool parseJsonText(const char16_t* text, const char16_t** end, bool dropEmptyKeys = false);

    // Setters used by the owners of values.
    void setInt(std::int32_t v);
    void setDouble(double v);
    void setNodePointer(JkNodeClassW* node);
    void setString(const char16_t* text, int length = -1);

    StrStoreW* text = nullptr;   // owned: a string's value, else a cache of the text form
    unsigned char type = TypeUndefined;
    union {
        std::int32_t intValue;
        double doubleValue;
        JkNodeClassW* node;
        ArrayData* array;
        CaseSet* caseSet;
        NoCaseSet* noCaseSet;
        SpecificLocationW* location;
    } payload{};

private:
    StrStoreW& textStore();
    bool parseJson(const char16_t*& p, int depth, bool dropEmptyKeys);
};

// A named value: the element of the symbol table.
class VariableStoreWithName : public VariableStore {
public:
    explicit VariableStoreWithName(const char16_t* name, unsigned length);
    StrStoreW name;
};
