#pragma once
// StringArrayStoreW: the ordered list of strings behind the recent lists, the
// documents open at the last exit, the shell file filters, the choices offered
// when opening from the web and the words of a split text. Each entry is a
// StringArrayStoreObject: a text that may carry a small list of integers.
//
// Stored text of an entry: the text alone when it has no integers (or only
// -1 values); otherwise "::", the number of integers, ",", the integers
// separated by ",", "::" and the text, e.g. ::3,10,20,30::/home/a.txt.
// A list lies in one registry key as "Version", "FormatVersion", optionally
// "NumberOfStrings", and "String0", "String1", ... holding the stored texts.

#include "foundation/intstorew.h"
#include "foundation/pointerarraymanagert.h"
#include "foundation/strstorew.h"
#include "platform/registry/registrytypes.h"

class JkRegistryExW;

class StringArrayStoreObject : public StrStoreW {
public:
    // Copies of texts are held with exact capacity.
    explicit StringArrayStoreObject(const char16_t* text);
    explicit StringArrayStoreObject(const StrStoreW& text);
    StringArrayStoreObject(const StringArrayStoreObject& other);
    StringArrayStoreObject& operator=(const StringArrayStoreObject&) = delete;
    ~StringArrayStoreObject();

    // A copy for PointerArrayManagerT<T>::copyFrom; null stays null.
    static StringArrayStoreObject* clone(const StringArrayStoreObject* other);

    // Texts equal (case-sensitive) and integer lists equal, an absent list
    // counting as empty.
    bool operator==(const StringArrayStoreObject& other) const;
    using StrStoreW::operator==;

    // Sets the entry from its stored text; false for a malformed one, which
    // still gives the text behind its last "::".
    bool loadFromRegistry(const char16_t* storedText);
    // The stored text; a list of -1 values only is dropped first.
    void getStoredText(StrStoreW& dest);

    IntStoreW* ints = nullptr;   // owned; absent until an integer is set
};

class StringArrayStoreW : public PointerArrayManagerT<StringArrayStoreObject> {
public:
    static constexpr int CurrentFormatVersion = 1;

    // Kinds of text for addStringEx2.
    static constexpr int WideText = 1;   // const char16_t*, NUL-terminated
    static constexpr int StoreText = 2;  // const StrStoreW*

    // Flags of addStringEx2.
    static constexpr unsigned RemoveEqual = 0x02;
    static constexpr unsigned CaseSensitive = 0x04;
    static constexpr unsigned CompareToParen = 0x08;
    static constexpr unsigned TakeReplacedText = 0x10;
    static constexpr unsigned Append = 0x20;
    static constexpr unsigned NoMaximum = 0x40;
    static constexpr unsigned RefuseEqual = 0x80;
    static constexpr unsigned EmptyCountsAsAdded = 0x100;
    static constexpr unsigned AllowEmpty = 0x200;
    static constexpr unsigned Trim = 0x400;

    // Adds one entry; index (optional) receives its position, or -1. Returns 1
    // when added (or for an empty text with EmptyCountsAsAdded), else 0.
    // Raises an Exception for an unknown textKind.
    int addStringEx2(const void* text, int textKind, int* index, unsigned flags);
    // Appends each entry of the other list (flag Append only).
    void appendAll(const StringArrayStoreW& other);
    // Appends the pieces between separators (no maximum); flag 1 leaves out
    // empty pieces, flag 2 skips separators at the start of each piece.
    void addSplit(const char16_t* text, char16_t separator, unsigned flags);
    // Appends the words between runs of TAB, LF, FF, CR and SPACE.
    void addSplitAtSpaces(const char16_t* text);

    // The first entry equal to the text (case-sensitive), or null.
    StringArrayStoreObject* findString(const char16_t* text) const;
    // Flag 1 case-sensitive equality, else no case; flag 2 instead the first
    // entry occurring in the text; flag 4 gives the index or -1, else 1 or 0.
    int indexOfString(const char16_t* text, unsigned flags) const;
    int findContaining(const StrStoreW& text, unsigned flags) const;
    // The first entry that, as a wildcard pattern (no case), matches the text:
    // 1 and its index, else 0.
    int findWildcardMatch(const StrStoreW& text, int* index) const;
    int countNoCase(const char16_t* text) const;
    // The integer at the position of the entry's list, or -1.
    int getIntAt(unsigned index, unsigned position) const;
    bool operator==(const StringArrayStoreW& other) const;

    // Sets an integer of an existing entry; its list grows with -1 values.
    void setIntAt(unsigned index, unsigned position, int value);
    // Deletes every entry equal to an earlier one; returns how many.
    int removeDuplicates(bool caseSensitive);
    // Moves the entries of all slots together in their order; flag 1 also
    // leaves fixed-size mode and makes the count the number of entries.
    void compact(unsigned flags);
    void trimAll();
    // For sortArray: entries ordered by their texts, no case.
    static int compareNoCase(StringArrayStoreObject* const* a, StringArrayStoreObject* const* b);

    // The entries as one readable list: flag 1 unquoted, 2 without the first
    // entry, 4 "and " before the last, 0x10 "or " (without 4), 0x20 quotes
    // only texts without a space, 8 appends to dest.
    void joinAsList(StrStoreW& dest, unsigned flags) const;
    // dest = the stored text of the entry; false when there is none.
    bool saveEntryToRegistry(StrStoreW& dest, unsigned index);

    // count: the number of "String" values; -1 the maximum count, -2 the
    // "NumberOfStrings" value. The list is read and written whole, in one
    // registry transaction.
    bool loadFromRegistry(JkRegistryExW* registry, registry::Root root, const char16_t* keyPath, int count,
                          unsigned flags);
    // Flag 2 leaves the key open.
    bool saveToRegistry(JkRegistryExW* registry, registry::Root root, const char16_t* keyPath, int count,
                        unsigned flags);

    int version = 0;
    int formatVersion = CurrentFormatVersion;
    int maxCount = -1;   // entries beyond it are dropped; -1: no maximum
    unsigned ownerWord = 0;

private:
    int find(std::u16string_view text, unsigned flags) const;
};
