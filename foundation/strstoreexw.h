#pragma once
// StrStoreExW: the string of texts cut from files and documents. A StrStoreW
// that also knows where its characters came from (sparse source locations), a
// read cursor for reading the text line by line or up to a character, numbered
// extra strings, child strings, a list of integers and values for its owner.
//
// A location entry applies to its own character and to the characters after it
// up to the next entry: a later character lies on the entry's line and, when
// the entry's column is positive, in the entry's column plus its distance from
// the entry. The first location is the entry of character 0; the location list
// (fixed-size mode) holds the entries of later characters in the slots of their
// indexes. Changing the text through the located string's own operations drops
// the location data; users that append to the text call dropLocationData first.

#include "foundation/intstorew.h"
#include "foundation/pointerarraymanagert.h"
#include "foundation/sourcelocationw.h"
#include "foundation/strstorew.h"

#include <memory>

class StrStoreExW : public StrStoreW {
public:
    StrStoreExW();
    StrStoreExW(const StrStoreExW& other);
    StrStoreExW(const StrStoreExW& other, flags_t flags);
    ~StrStoreExW();
    StrStoreExW& operator=(const StrStoreExW& other);
    // A new copy, or null for null: the clone function of key-list copies.
    static StrStoreExW* clone(const StrStoreExW* source);

    bool hasLocationData() const { return firstLocation || locationList; }
    // Kind 0: the location of the character at the index with its entry's
    // extent; kind 1: with the extent of the text from the index to the end of
    // its line. An index beyond the length raises an Exception; without
    // location data every field is -1.
    void getLocation(SpecificLocationW& out, unsigned index, int kind);
    // Makes a copy of the location the entry of the character at the index.
    void setLocation(unsigned index, const SpecificLocationW& location);
    // The first location moves to the spare; the location list is deleted.
    void dropLocationData();

    // Reads the line at the read cursor into dest: 1 when a line was read, 0 at
    // the end. endKind: 1 CR, 2 LF, 3 CR LF; not written for a last line
    // without a line break.
    int getNextLine(StrStoreW& dest, int* endKind);
    // The line at the read cursor in place, its line break overwritten with
    // NUL (a text read once so needs no copies); null at the end.
    const char16_t* cutNextLine();
    // Moves the read cursor behind the next ch outside '...' and "..." parts and
    // returns its index, or -1. quoteState (bit 1 inside '...', bit 2 inside
    // "...") carries on from one call to the next.
    int findCharOutsideQuotes(char16_t ch, int* quoteState);

    // The extra text with that number, or null.
    StrStoreW* getExtraString(unsigned number) const;
    // Stores an exact copy of the text under the number, replacing one held before.
    void setExtraString(int number, const StrStoreW& text);

    // Empties the text and drops the location data; with deep also empties the
    // integer list, the extra strings and the children. Always sets the owner
    // number, owner pointer, read cursor and index number to 0.
    void clear(bool deep = false);

    // The integer-list text: "1," (the form), the number of values, "," and
    // each value in decimal followed by ",". Writing replaces the text and
    // returns true; reading empties values first and returns the number of
    // values, or -1 when the text has another form.
    bool writeLocationList(const IntStoreW& values);
    int readLocationList(IntStoreW& values) const;

    std::int32_t ownerNumber = 0;
    void* ownerPointer = nullptr;
    unsigned readCursor = 0;   // index where the next read starts
    std::unique_ptr<PointerArrayManagerT<StrStoreW>> extraStrings;     // fixed-size, index = number
    std::unique_ptr<PointerArrayManagerT<StrStoreExW>> children;
    std::unique_ptr<PointerArrayManagerT<SpecificLocationW>> locationList;
    std::unique_ptr<IntStoreW> intList;
    std::unique_ptr<SpecificLocationW> firstLocation;
    std::unique_ptr<SpecificLocationW> spareLocation;   // a released first location kept for reuse
    unsigned indexNumber = 0;

private:
    void copyMembersFrom(const StrStoreExW& other);
    // Moves the read cursor behind the line at it and answers where its line
    // break (or the text) begins; endKind as getNextLine.
    unsigned passLine(int* endKind);
    const SpecificLocationW* entryAt(unsigned position) const;
};
