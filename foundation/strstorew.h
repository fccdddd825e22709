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

    // Text operations: search, compare, cut, trim, case, numbers, parsing.
    // Lists of texts used below end with an entry that is an empty text.
    using TextList = const char16_t* const*;

    // Search. Indexes count 16-bit characters; -1 when absent.
    int findString(const char16_t* text, flags_t flags) const;   // 4 no case, 2 ending only
    static int findStringEx(const char16_t* text, const char16_t* find, flags_t flags);
    static int findStringFrom(const char16_t* text, const char16_t* find, int start, int length);
    static int findStringNoCase(const char16_t* text, const char16_t* find);
    static int findStringNoCaseFrom(const char16_t* text, const char16_t* find, int start, int length);
    static int findStoreNoCaseFrom(const char16_t* text, const StrStoreW& find, int start);
    static int findStringUpperFirst(const char16_t* text, const char16_t* find);
    static int findLastString(const char16_t* text, const char16_t* find, flags_t flags);   // 2 case-sensitive
    static int findStringNoCaseA(const char* text, const char* find);
    int findInCommaList(const char16_t* list, flags_t flags) const;
    static int findDelimitedWord(const char16_t* text, const char16_t* word, char16_t delimiter, flags_t flags);
    static bool containsWord(const char16_t* text, const char16_t* word);
    static const char16_t* findCharPointer(const char16_t* text, char16_t ch);
    static int findCharFrom(const char16_t* text, char16_t ch, int start);
    int findLastChar(char16_t ch) const;
    static const char16_t* findLastCharPointer(const char16_t* text, char16_t ch);
    int containsChar(char16_t ch) const;
    static int countChar(const char16_t* text, char16_t ch);
    static int countWords(const char16_t* text);
    char16_t lastNonSpaceChar() const;

    // Comparison and membership (no case: ASCII letters folded).
    int equalsNoCase(const StrStoreW& other) const;
    int equalsNoCase(const char16_t* text) const;
    int isOneOf(TextList list) const;
    static int isInListNoCase(const char16_t* text, TextList list);
    static bool startsWithAnyNoCase(const char16_t* text, TextList list);
    bool endsWith(const char16_t* text, flags_t flags) const;   // 1 no case
    static bool endsWithText(const char16_t* text, const char16_t* ending, flags_t flags);
    bool endsWithNoCase(const char16_t* ending) const;
    static bool textEndsWithNoCase(const char16_t* text, const char16_t* ending);
    bool matchesWildcard(const char16_t* pattern, flags_t flags) const;   // 1 case-sensitive
    bool containsHtmlSpecialChars() const;
    static int compareNoCase(const StrStoreW* a, const StrStoreW* b);

    // Cutting and removal.
    int truncateAtChar(char16_t ch);
    int removeTrailingChar(char16_t ch);
    int removeChars(int n, flags_t flags);   // 2 leading SPACE and '|', 4 from the start, 1 from the end
    int removeSuffixNoCase(const char16_t* ending);
    int removeSuffixNoCase(const char16_t* ending, int endingLength);
    int removeSuffixNoCase(const StrStoreW& ending);
    int removeQueryString();
    int removeFragment(StrStoreW* cut = nullptr);
    int removeLastPathComponent(flags_t flags);   // 2 URL ('/'), 1 file path
    static bool removeLastBackslashPart(char16_t* text, flags_t flags);   // 1 drops the separator too
    bool removeFileName(flags_t flags);
    bool removeEnclosingQuotes();

    // Trimming (mode 0 both ends, 1 the start only) and whitespace runs.
    void trimWhitespace(int mode);
    void trimSpaces(int mode);
    void trimRightWhitespace();
    void trimRightSpaces();
    void collapseWhitespace(flags_t flags);   // 2 removes the runs, 1 keeps quoted parts

    // Case and character filters.
    int toLowerCase();
    int toUpperCase();
    int swapCase();
    static void capitalizeWords(char16_t* text);
    bool removeNonPrintable();
    bool keepLetters();
    bool keepLettersAndDigits();

    // Extraction.
    void getMidString(StrStoreW& dest, int start, int count, int mode) const;   // mode 1 drops CR LF, 2 to spaces
    void setStringFromIndexes(const StrStoreW& source, int first, int last);
    void getPrintableSubString(StrStoreW& dest, int first, int last) const;
    void getContextExcerpt(StrStoreW& dest, int start, int count) const;
    void truncateWithEllipsis(int n);
    static void getFileExtension(StrStoreW& dest, const char16_t* path, flags_t flags);
    static StrStoreW pluralize(const char16_t* word, int count);
    static StrStoreW addDefaultExtension(const char16_t* name, const char16_t* extension, flags_t flags);

    // Whitespace tests.
    bool hasNonWhitespace() const;
    int isAllWhitespace() const;
    int hasWhitespace(flags_t flags) const;
    int hasWhitespaceOfKind(int kind) const;

    // Escapes and byte order.
    static char16_t escapeCharValue(char16_t letter);
    static char16_t escapeCharValueQuote(char16_t letter);
    static char16_t* swapByteOrder(char16_t* text, int count);

    // Replacement.
    int replaceString(const char16_t* find, const char16_t* replacement, int caseSensitive, int firstOnly);
    int replaceStringFrom(const StrStoreW& find, const StrStoreW& replacement, int caseSensitive, int start,
                          int firstOnly);
    int replaceLastNoCase(const char16_t* find, const char16_t* replacement);

    // Words, tokens and command-line options.
    int removeOption(const char16_t* option, flags_t flags);   // 1 the option has no value
    void extractFirstWord(StrStoreW& source, flags_t flags);
    int extractOption(StrStoreW& name, StrStoreW& value, TextList names, flags_t flags);
    static int parseToken(const char16_t*& cursor, const char16_t** start, const char16_t** end,
                          const char16_t** after);
    static bool matchOptionPrefix(const char16_t* text, TextList list, int* index);

    // Number syntax and values (base 10, never the process locale).
    static int parseInteger(const char16_t* text, const char16_t** end);
    static bool parseUnsigned(int* value, const char16_t* text, int* kind, const char16_t** end);
    static bool isAllDigits(const char16_t* text);
    static bool isZeroNumber(const char16_t* text, flags_t flags);
    static int checkNumberFormat(const char16_t* text, flags_t flags, const char16_t** end);
    static bool checkIntegerValue(const char16_t* text, flags_t* flagsOut, flags_t flags, StrStoreW* unit);
    static bool checkPercentValue(const char16_t* text, flags_t* flagsOut, flags_t flags);
    static bool parseHexDigits(const char16_t* text, int* count, flags_t* flagsOut, flags_t flags);
    static bool checkNameSyntax(const char16_t* text, int kind);

    // Web text codecs: references, escapes, links, charset names.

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

    // Orders of string pointers for sorted sets: by character code, and no case.
    struct StrStoreW_Ptr_Less_Case {
        bool operator()(const StrStoreW* a, const StrStoreW* b) const { return a->view() < b->view(); }
    };
    struct StrStoreW_Ptr_Less_NoCase {
        bool operator()(const StrStoreW* a, const StrStoreW* b) const;
    };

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
    char16_t* growForAppend(unsigned n);
    void endAppend(unsigned n);
    void appendCounted(const char16_t* text, unsigned n);
    void appendOwnText(const char16_t* text, unsigned n);
    void setFromAnsi(const char* text, int count);

    char16_t* buffer = nullptr;
};
