#pragma once
// StrStoreW: the program's string. An owned, always NUL-terminated buffer of
// UTF-16 characters with its length and capacity counted in characters.

#include "foundation/exception.h"

#include <cstdint>
#include <string>
#include <string_view>

class StrStoreW {
public:
    using flags_t = unsigned;
    static constexpr flags_t ExactCapacity = 1;   // copying constructors: capacity = length + 1
    static constexpr unsigned DefaultCapacity = 32;

    StrStoreW();
    StrStoreW(int ignored, unsigned reserve);
    StrStoreW(unsigned reserve, const char16_t* text);
    StrStoreW(const char16_t* text);                                   // NOLINT: implicit on purpose
    StrStoreW(const char16_t* text, unsigned flags);
    StrStoreW(const char16_t* start, const char16_t* end, unsigned flags);
    explicit StrStoreW(const char* ansiText);
    explicit StrStoreW(int value);
    explicit StrStoreW(unsigned value);
    explicit StrStoreW(double value);
    StrStoreW(const StrStoreW& other);
    StrStoreW(const StrStoreW& other, flags_t flags);
    StrStoreW(const StrStoreW* other, flags_t flags);
    explicit StrStoreW(std::u16string_view text);
    StrStoreW(StrStoreW&& other) noexcept;
    ~StrStoreW();

    StrStoreW& operator=(const StrStoreW& other);
    StrStoreW& operator=(StrStoreW&& other) noexcept;

    // The text; never null (an empty text when there is no buffer).
    const char16_t* getText() const { return buffer ? buffer : emptyText(); }
    // The buffer for writing in place; null when the string has no buffer.
    char16_t* getBuffer() { return buffer; }
    std::u16string_view view() const { return {getText(), length}; }
    bool isEmpty() const { return length == 0; }

    // Setting.
    void setString(const char16_t* text);
    void setStringAndStringLength(const char16_t* text, int length);
    void setStringAndStringLength(const char* ansiText, int length);
    void setStringFromPointers(const char16_t* first, const char16_t* last);
    void setStringFromPointersA(const char* first, const char* last);
    void setStringLength(unsigned n, const char16_t* fill);
    int setStringFromCodePage(const char* bytes, std::int64_t count, int codePage);
    void setStringFormatted(const char16_t* format, double value);
    int adoptBuffer(char16_t* heapBuffer, unsigned length);
    void takeOver(StrStoreW& other);   // takes the other's buffer; the other is left without one
    void clear() { setStringAndStringLength(static_cast<const char16_t*>(nullptr), -1); }

    // Appending.
    void append(const char16_t* text, int count = -1, bool trimNuls = false);
    void append(const StrStoreW& other) { append(other.getText(), static_cast<int>(other.length)); }
    void appendChar(char16_t ch) { append(&ch, 1, false); }
    void appendA(const char* ansiText, int count = -1);
    void appendRepeated(char16_t ch, int n);
    void appendExceptionText(const Exception& e);

    // Shortening and memory.
    StrStoreW& removeFromEnd(int n);
    void unAllocate(unsigned needed);
    void minimizeMemory();

    // Conversions out. Byte buffers are new[]-allocated and released by their owner.
    const char* getStringA(char*& cache, int codePage) const;
    static int convertWideCharToMultiByte(const char16_t* text, char*& buffer, int codePage, int* bufferSize,
                                          int count, flags_t flags);
    static int convertUnicodeToUtf8(const char16_t* text, char*& buffer, int* bufferSize, int count,
                                    flags_t flags);

    // --- text operations: search, compare, cut, trim, case, numbers, parsing ---

    // --- web text codecs: references, escapes, links, charset names ---

    // --- paths and file names ---

    bool operator==(const StrStoreW& other) const { return view() == other.view(); }
    bool operator==(const char16_t* text) const { return view() == std::u16string_view(text ? text : u""); }

    unsigned length = 0;    // characters before the terminating NUL
    unsigned capacity = 0;  // characters the buffer holds, NUL included; 0 without a buffer

private:
    static const char16_t* emptyText();
    bool ownsPointer(const void* p) const;
    void allocateOrThrow(unsigned chars, const char16_t* operation);
    void dropBuffer();
    void copyFrom(const char16_t* text, unsigned n, unsigned cap, const char16_t* operation);
    void setFrom(const char16_t* text, unsigned n, const char16_t* operation);
    void appendCounted(const char16_t* text, unsigned n);
    void appendOwnText(const char16_t* text, unsigned n);
    void setAnsi(const char* text, int count);

    char16_t* buffer = nullptr;
};
