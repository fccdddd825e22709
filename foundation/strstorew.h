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

    // Character references and tags (charrefs.cpp, htmlencode.cpp).
    // Asked about a reference that is not decoded; true counts it as recognised.
    using ReferenceCallback = bool (*)(std::u16string_view name, void* user);
    int decodeCharacterReferences(ReferenceCallback callback, void* user, flags_t flags);
    static char16_t decodeCharacterReference(const char16_t* afterAmpersand, unsigned* consumed, flags_t flags,
                                             unsigned* disallowedMark);
    bool lookupEntityName(char16_t& value) const;
    static bool matchEntityName(const char16_t* name, char16_t nameValue, const char16_t* text, unsigned* consumed,
                                char16_t* value);
    // Flag 0x10: target receives a new string (the caller owns it); otherwise
    // the target string is set. Returns the target.
    static StrStoreW* decodeBasicEntities(StrStoreW*& target, const char16_t* text, flags_t flags);
    static StrStoreW& htmlEncode(StrStoreW& dest, const char16_t* source, int* count, flags_t flags);
    StrStoreW& setStringAsCharacterReferences(const char16_t* source, int sourceLength, int* count, flags_t flags);
    int removeTags();
    static const char16_t* doubleQuotes(StrStoreW& dest, const char16_t* source);

    // Links and URLs (weblinks.cpp, urlcodec.cpp). Link helpers take plain text
    // and encode it for its place in the markup.
    int findNextUrl(unsigned start, int* end) const;
    int linkifyUrls(bool encodeHref);
    void appendAsLink(StrStoreW& dest, bool fileLink, bool appendToDest) const;
    void convertPathToFileUrl();
    int replaceChar(char16_t ch, char16_t replacement);
    static StrStoreW* getScriptLinkTarget(const char16_t* text, StrStoreW& dest, flags_t flags);
    StrStoreW& setStringUrlEncoded(const char16_t* text);
    int urlDecode(flags_t flags);
    static int decodePercentEscape(const char16_t* text, unsigned position, unsigned* extraLength);
    int countBadPercentEscapes() const;

    // Escapes and names (jsonescape.cpp, xmlnamechars.cpp).
    void escapeJson();
    bool parseJsonString(const char16_t* text, const char16_t** end);
    int unescapeBackslashes(bool singleQuoted);
    static bool isXmlNameStartChar(char16_t ch);
    static bool isXmlNameChar(char16_t ch);

    // Code points and charsets (allowedchars.cpp, charsetnames.cpp).
    void replaceDisallowedChars(int* count);
    const char16_t* setCharsetFromText(const char16_t* text);
    static int charsetToCodePage(const char16_t* name);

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
    void setAnsi(const char* text, int count);

    char16_t* buffer = nullptr;
};
