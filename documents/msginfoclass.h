#pragma once
// msginfoclass: one message of a validation result, as the document reads it
// from the engine once per result. The document's message store owns the
// records in the engine's order; each record may hold a named marker ("mark"
// + n) in the document's edit document that follows the message's place in
// the text while the user edits.

#include "foundation/pointerarraymanagert.h"
#include "foundation/strstoreexw.h"
#include "foundation/strstorew.h"

#include <cstdint>
#include <memory>

class fileinfoclass;

class msginfoclass {
public:
    // Message types.
    static constexpr int TypeError = 1;
    static constexpr int TypeWarning = 2;
    static constexpr int TypeComment = 3;
    static constexpr int TypeMessage = 4;
    // Message flags.
    static constexpr unsigned StyleMessage = 0x1;
    static constexpr unsigned AccessibilityMessage = 0x2;
    // Category numbers (the category list ORs them).
    static constexpr int CategoryOther = 1;
    static constexpr int CategoryAccessibility = 2;
    static constexpr int CategoryStyle = 4;

    msginfoclass() = default;
    // Removes the record's marker from its owner's edit document.
    ~msginfoclass();
    msginfoclass(const msginfoclass&) = delete;
    msginfoclass& operator=(const msginfoclass&) = delete;

    // 4 style, else 2 accessibility, else 1.
    int getCategory() const;
    // "(Accessibility->path) text", "(Styles) text", "(Grouped->path) text" or
    // the text alone; unless append the output is emptied first.
    void getCategoryText(StrStoreW& out, bool append) const;

    int character = -1;
    int length = -1;
    int number = -1;
    int markerNumber = -1;
    StrStoreW text;
    int type = -1;
    int line = -1;
    int rank = -1;
    int listed = 0;
    StrStoreW typeName;
    StrStoreW lineText;
    fileinfoclass* owner = nullptr;   // not owned
    unsigned messageFlags = 0;
    int messageId = -1;
    StrStoreW categoryPath;
    int firstFlagNumber = -1;
    int secondFlagNumber = -1;
    std::unique_ptr<StrStoreW> matchText;
    bool canBeDisabled = true;
};

// Second owner word: the results-read mark. The header holds the 21 counts.
using MessageStore = PointerArrayManagerExT<msginfoclass>;
// Sorted without case by path (compareCategoryName); extra string 0 the
// display text, integer 3 the category bits, integers 0 to 2 the image the
// Grouped, Accessibility and Styles trees last gave the category (-1 none).
using CategoryList = PointerArrayManagerT<StrStoreExW>;
// The order of the category list: the paths compared without case.
int compareCategoryName(const StrStoreExW* category, const StrStoreExW* name);

// Indexes of the counts header.
namespace MessageCounts {
inline constexpr int Messages = 0;
inline constexpr int Listed = 1;          // + type index 0..3 (error, warning, message, comment)
inline constexpr int Grouped = 5;
inline constexpr int Style = 9;
inline constexpr int Accessibility = 13;
inline constexpr int ListedSum = 17;
inline constexpr int GroupedSum = 18;
inline constexpr int StyleSum = 19;
inline constexpr int AccessibilitySum = 20;
inline constexpr int Size = 21;
} // namespace MessageCounts

bool isMessageInStore(const MessageStore* store, const msginfoclass* message);
// Flag 1: the line text becomes the line in decimal, empty without a line. 0, or -1 for null.
int setMessageLineText(fileinfoclass* document, msginfoclass* message, int flags);
// Gives a read record its category ("No Category" for a style or
// accessibility message without one), listed mark and rank, and counts it
// into the sixteen counters of header entries 1 to 16 (index = entry - 1).
void classifyMessage(msginfoclass& message, uint32_t interfaceFlags2V45, int counters[16]);
