/*
 * Keeps UTF-16 text in one heap block with a closing NUL; the length leaves the NUL out, the
 * capacity counts it. Constructors allocate through allocateOrThrow, often by way of copyFrom;
 * sets go through setFrom or give a finished block to adoptBuffer; appends ask growForAppend for
 * room, write, and close with endAppend. Byte text is converted to UTF-16 first and then takes the
 * same paths, while the functions at the end convert the other way. The block can be absent, as
 * after a move, and then length and capacity are both 0.
 */
#include "foundation/strstorew.h"

#include "foundation/char16.h"
#include "foundation/codepage.h"
#include "foundation/jkalloc.h"
#include "foundation/numberformat.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

// Slack added to a growing append, chosen by the current length.
unsigned appendSlack(unsigned length)
{
    // The slack grows with the text, so a long text built piece by piece is reallocated less
    // often. A length of 100 adds 64 characters, a length of 101 adds 200.
    if (length <= 100) return 64;
    if (length <= 1000) return 200;
    if (length <= 10000) return 1000;
    if (length <= 100000) return 10000;
    return 100000;
}

char16_t* resize(char16_t* block, std::uint64_t chars)
{
    // Counts arrive in 64 bits so that a sum such as length + n + 1 cannot wrap. One too large for
    // the unsigned capacity gives null, which callers treat like a failed allocation.
    if (chars > UINT_MAX) return nullptr;
    return static_cast<char16_t*>(jkalloc::reallocate(AllocSite::StrStoreW, block, chars * sizeof(char16_t)));
}

} // namespace

const char16_t* StrStoreW::emptyText()
{
    return u"";
}

bool StrStoreW::ownsPointer(const void* p) const
{
    // The position of the closing NUL counts as inside; the unused capacity behind it does not.
    return buffer && p >= buffer && p <= buffer + length;
}

void StrStoreW::dropBuffer()
{
    jkalloc::release(buffer);
    buffer = nullptr;
    length = 0;
    capacity = 0;
}

// A constructor's allocation: on failure the string is left empty without a
// buffer and the operation's signature is raised.
void StrStoreW::allocateOrThrow(unsigned chars, const char16_t* operation)
{
    // Even a request for 0 characters gets one, so that there is room for the closing NUL.
    char16_t* b = resize(nullptr, chars ? chars : 1);
    if (!b) {
        dropBuffer();
        throw EOutOfMemoryError(operation);
    }
    buffer = b;
    capacity = chars ? chars : 1;
    length = 0;
    buffer[0] = 0;
}

void StrStoreW::copyFrom(const char16_t* text, unsigned n, unsigned cap, const char16_t* operation)
{
    // The caller must pass a cap of at least n + 1, as this is not checked here. The text may be
    // null when n is 0, since nothing is read then.
    allocateOrThrow(cap, operation);
    if (n) std::memcpy(buffer, text, n * sizeof(char16_t));
    length = n;
    buffer[n] = 0;
}

StrStoreW::StrStoreW()
{
    allocateOrThrow(DefaultCapacity, u"StrStoreW::StrStoreW(void)");
}

// The unnamed int is ignored and serves to select this overload. The reserve counts the closing
// NUL.
StrStoreW::StrStoreW(int, unsigned reserve)
{
    allocateOrThrow(reserve, u"StrStoreW::StrStoreW(int, unsigned)");
}

StrStoreW::StrStoreW(unsigned reserve, const char16_t* text)
{
    allocateOrThrow(reserve, u"StrStoreW::StrStoreW(unsigned, const wchar_t *)");
    if (text) setStringAndStringLength(text, -1);
}

StrStoreW::StrStoreW(const char16_t* text)
{
    unsigned n = static_cast<unsigned>(u16len(text));
    copyFrom(text, n, n + 1 > DefaultCapacity ? n + 1 : DefaultCapacity, u"StrStoreW::StrStoreW(const wchar_t *)");
}

StrStoreW::StrStoreW(const char16_t* text, unsigned flags)
{
    unsigned n = static_cast<unsigned>(u16len(text));
    unsigned cap = (flags & ExactCapacity) ? n + 1 : (n + 1 > DefaultCapacity ? n + 1 : DefaultCapacity);
    copyFrom(text, n, cap, u"StrStoreW::StrStoreW(const wchar_t *, unsigned)");
}

StrStoreW::StrStoreW(const char16_t* start, const char16_t* end, unsigned flags)
{
    // The end points at the last character, not behind it: for "abc" with end at the c, count is
    // 3. Null or reversed pointers give an empty text.
    unsigned count = (start && end && end >= start) ? static_cast<unsigned>(end - start + 1) : 0;
    unsigned cap = (flags & ExactCapacity) ? count + 1 : (count + 1 > DefaultCapacity ? count + 1 : DefaultCapacity);
    copyFrom(start, count, cap, u"StrStoreW::StrStoreW(const wchar_t *start, const wchar_t *end, unsigned)");
    // The length is measured again because a NUL inside the range ends the text: a, NUL, b copies
    // 3 characters but has length 1.
    length = static_cast<unsigned>(u16len(buffer));
}

StrStoreW::StrStoreW(const char* ansiText)
{
    std::u16string text = ansiText ? CodePage::ansiToUtf16(ansiText, std::strlen(ansiText)) : std::u16string();
    unsigned n = static_cast<unsigned>(u16len(text.c_str()));
    copyFrom(text.c_str(), n, n + 1 > DefaultCapacity ? n + 1 : DefaultCapacity, u"StrStoreW::StrStoreW(const char *)");
}

StrStoreW::StrStoreW(int value)
{
    std::u16string text = formatInt(value);
    // No size check is made, so DefaultCapacity must hold the longest value, -2147483648, which
    // needs 11 characters and the NUL.
    copyFrom(text.c_str(), static_cast<unsigned>(text.size()), DefaultCapacity, u"StrStoreW::StrStoreW(int)");
}

StrStoreW::StrStoreW(unsigned value)
{
    std::u16string text = formatUnsigned(value);
    copyFrom(text.c_str(), static_cast<unsigned>(text.size()), DefaultCapacity, u"StrStoreW::StrStoreW(unsigned)");
}

StrStoreW::StrStoreW(double value)
{
    std::u16string text = formatFixed(value, 6);
    unsigned n = static_cast<unsigned>(text.size());
    // Unlike the integer constructors, this one sizes the capacity from the text, since a large
    // double in fixed notation can run to hundreds of digits.
    copyFrom(text.c_str(), n, n + 1 > DefaultCapacity ? n + 1 : DefaultCapacity, u"StrStoreW::StrStoreW(double)");
}

StrStoreW::StrStoreW(const StrStoreW& other)
{
    if (!other.buffer) return;
    // A block less than half used is not copied at full size. Length 100 in capacity 1024 gives a
    // copy with 101; length 600 gives 1200, not below 1024, so the copy keeps 1024. The doubling
    // is done in 64 bits so it cannot wrap.
    unsigned cap = 2 * static_cast<std::uint64_t>(other.length) < other.capacity ? other.length + 1 : other.capacity;
    copyFrom(other.buffer, other.length, cap, u"StrStoreW::StrStoreW(const StrStoreW &)");
}

StrStoreW::StrStoreW(const StrStoreW& other, flags_t flags)
{
    if (!other.buffer) return;
    unsigned cap = (flags & ExactCapacity) || 2 * static_cast<std::uint64_t>(other.length) < other.capacity
                       ? other.length + 1
                       : other.capacity;
    copyFrom(other.buffer, other.length, cap, u"StrStoreW::StrStoreW(const StrStoreW &, flags_t)");
}

StrStoreW::StrStoreW(const StrStoreW* other, flags_t flags)
{
    const char16_t* op = u"StrStoreW::StrStoreW(const StrStoreW *, flags_t)";
    if (!other) {
        allocateOrThrow(DefaultCapacity, op);
        return;
    }
    if (!other->buffer) return;
    // Without the exact flag the full capacity is taken over; the half-used rule of the reference
    // overloads does not apply here.
    copyFrom(other->buffer, other->length, (flags & ExactCapacity) ? other->length + 1 : other->capacity, op);
}

StrStoreW::StrStoreW(std::u16string_view text)
{
    copyFrom(text.data(), static_cast<unsigned>(text.size()), static_cast<unsigned>(text.size()) + 1,
             u"StrStoreW::StrStoreW(const UnicodeString &)");
}

StrStoreW::StrStoreW(StrStoreW&& other) noexcept
    : length(other.length), capacity(other.capacity), buffer(other.buffer)
{
    // The source must forget the block, or both destructors would release it. It can be filled
    // again later, because with capacity 0 the next set or append allocates.
    other.buffer = nullptr;
    other.length = 0;
    other.capacity = 0;
}

StrStoreW::~StrStoreW()
{
    jkalloc::release(buffer);
}

StrStoreW& StrStoreW::operator=(const StrStoreW& other)
{
    if (this == &other) return *this;
    // The strict comparison leaves room for the NUL. This path keeps a large block as it is, even
    // for a short text; the cutting back happens in setFrom.
    if (buffer && other.length < capacity) {
        std::memmove(buffer, other.getText(), other.length * sizeof(char16_t));
        length = other.length;
        buffer[length] = 0;
        return *this;
    }
    setStringAndStringLength(other.getText(), static_cast<int>(other.length));
    return *this;
}

StrStoreW& StrStoreW::operator=(StrStoreW&& other) noexcept
{
    if (this != &other) takeOver(other);
    return *this;
}

void StrStoreW::takeOver(StrStoreW& other)
{
    // For the same object, the release below would free the very block that is then taken over.
    if (this == &other) return;
    jkalloc::release(buffer);
    buffer = other.buffer;
    length = other.length;
    capacity = other.capacity;
    other.buffer = nullptr;
    other.length = 0;
    other.capacity = 0;
}

// The set rule: grow exactly; cut a large buffer back for a short text.
void StrStoreW::setFrom(const char16_t* text, unsigned n, const char16_t* operation)
{
    // Resizing could move the block and leave text pointing at freed memory. Setting "abcdef" from
    // its own third character with n 3 builds "cde" in a new block of capacity 4.
    if (text && ownsPointer(text)) {
        // The source lies in this buffer: build the result in a new one first.
        char16_t* b = resize(nullptr, static_cast<std::uint64_t>(n) + 1);
        if (!b) throw EOutOfMemoryError(operation);
        if (n) std::memcpy(b, text, n * sizeof(char16_t));
        b[n] = 0;
        adoptBuffer(b, n);
        return;
    }
    if (static_cast<std::uint64_t>(n) + 1 > capacity) {
        char16_t* b = resize(buffer, static_cast<std::uint64_t>(n) + 1);
        // The members are still untouched at this point, so the string keeps its previous text
        // when the exception leaves.
        if (!b) throw EOutOfMemoryError(operation);
        buffer = b;
        capacity = n + 1;
    } else if (capacity > 1024 && n < 127) {
        // With capacity 5000 and n 20 the block shrinks to 1024 characters; with n 127 it stays at
        // 5000. The call also empties the string, which does no harm as the new text lies outside
        // this block.
        unAllocate(n + 1);
    }
    if (n) std::memcpy(buffer, text, n * sizeof(char16_t));
    length = n;
    buffer[n] = 0;
}

void StrStoreW::setString(const char16_t* text)
{
    if (text && text == buffer) return;
    setFrom(text, static_cast<unsigned>(u16len(text)), u"StrStoreW::setString()");
}

void StrStoreW::setStringAndStringLength(const char16_t* text, int count)
{
    if (text && text == buffer && (count < 0 || static_cast<unsigned>(count) == length)) return;
    // A null text counts as empty whatever the count. A count of 0 or more is taken as given, so
    // NULs within it become part of the text.
    unsigned n = !text ? 0 : count < 0 ? static_cast<unsigned>(u16len(text)) : static_cast<unsigned>(count);
    setFrom(text, n, u"StrStoreW::setStringAndStringLength()");
}

void StrStoreW::setFromAnsi(const char* text, int count)
{
    if (!text || count == 0 || (count < 0 && !*text)) {
        setFrom(nullptr, 0, u"StrStoreW::setStringAndStringLength()");
        return;
    }
    std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    std::u16string wide = CodePage::ansiToUtf16(text, n);
    // The length is measured up to the first NUL of the converted text, so bytes behind a NUL are
    // dropped even when count covers them.
    setFrom(wide.c_str(), static_cast<unsigned>(u16len(wide.c_str())), u"StrStoreW::setStringAndStringLength()");
}

void StrStoreW::setStringAndStringLength(const char* ansiText, int count)
{
    setFromAnsi(ansiText, count);
}

void StrStoreW::setStringFromPointers(const char16_t* first, const char16_t* last)
{
    if (!first || !*first || !last || last < first) {
        unAllocate(1);
        setFrom(nullptr, 0, u"StrStoreW::setString()");
        return;
    }
    unsigned n = static_cast<unsigned>(last - first + 1);
    if (ownsPointer(first)) {
        // The steps below empty the block and may resize it, which would destroy the source. The
        // temporary lies outside the block, so the inner call does not come back here.
        std::u16string copy(first, n);
        setStringFromPointers(copy.data(), copy.data() + n - 1);
        return;
    }
    unAllocate(n + 1);
    length = 0;
    // Should the append run out of memory, the string is left as a valid empty text.
    if (buffer) buffer[0] = 0;
    // Trailing NULs in the range are dropped, and growth follows the append rule instead of the
    // exact one: 200 characters that do not fit get 201 + 64 = 265.
    append(first, static_cast<int>(n), true);
}

void StrStoreW::setStringFromPointersA(const char* first, const char* last)
{
    if (!first || !*first || !last || last < first) {
        unAllocate(1);
        setFrom(nullptr, 0, u"StrStoreW::setString()");
        return;
    }
    std::size_t n = static_cast<std::size_t>(last - first + 1);
    std::u16string wide = CodePage::ansiToUtf16(first, n);
    unAllocate(static_cast<unsigned>(wide.size()) + 1);
    length = 0;
    if (buffer) buffer[0] = 0;
    append(wide.c_str(), static_cast<int>(wide.size()), true);
}

// The count n includes the closing NUL: 10 gives a length of 9, and 0 changes nothing. Without
// fill, the characters are not written here, so a caller that lengthens the text has to supply
// them.
void StrStoreW::setStringLength(unsigned n, const char16_t* fill)
{
    if (n == 0) return;
    if (capacity < n) {
        char16_t* b = resize(buffer, n);
        if (!b) throw EOutOfMemoryError(u"StrStoreW::setStringLength()");
        buffer = b;
        capacity = n;
    }
    if (fill)
        for (unsigned i = 0; i + 1 < n; ++i) buffer[i] = *fill;
    length = n - 1;
    buffer[n - 1] = 0;
}

int StrStoreW::setStringFromCodePage(const char* bytes, std::int64_t count, int codePage)
{
    if (!bytes || count <= 0) {
        setFrom(nullptr, 0, u"StrStoreW::setString()");
        return 0;
    }
    // The result is returned as an int, so longer input is cut to what an int can count.
    if (count > INT_MAX) count = INT_MAX;
    if (codePage == CodePage::Utf8) {
        // Decoded straight into the buffer, which no byte outgrows; what
        // multi-byte sequences left over is handed back.
        char16_t* b = resize(nullptr, static_cast<std::uint64_t>(count) + 1);
        if (!b) throw EOutOfMemoryError(u"StrStoreW::setStringFromCodePage()");
        const std::size_t n = decodeUtf8(std::string_view(bytes, static_cast<std::size_t>(count)), b);
        // If giving memory back fails, the larger block is simply kept; adoptBuffer then records n
        // + 1 as its capacity.
        if (n < static_cast<std::size_t>(count))
            if (char16_t* cut = resize(b, static_cast<std::uint64_t>(n) + 1)) b = cut;
        b[n] = 0;
        adoptBuffer(b, static_cast<unsigned>(n));
        return static_cast<int>(length);
    }
    std::u16string wide;
    if (!CodePage::toUtf16(codePage, bytes, static_cast<std::size_t>(count), wide) || wide.empty()) {
        // The text is still set, read as ANSI; the -1 tells the caller that the requested code
        // page was not used or gave nothing.
        setFromAnsi(bytes, static_cast<int>(count));
        return -1;
    }
    char16_t* b = resize(nullptr, static_cast<std::uint64_t>(wide.size()) + 1);
    if (!b) throw EOutOfMemoryError(u"StrStoreW::setStringFromCodePage()");
    std::memcpy(b, wide.data(), wide.size() * sizeof(char16_t));
    b[wide.size()] = 0;
    adoptBuffer(b, static_cast<unsigned>(wide.size()));
    return static_cast<int>(length);
}

void StrStoreW::setStringFormatted(const char16_t* format, double value)
{
    std::u16string text = formatDouble(format, value);
    // At most 63 characters of the formatted number are kept; the rest is cut off without an
    // error.
    if (text.size() > 63) text.resize(63);
    setFrom(text.c_str(), static_cast<unsigned>(text.size()), u"StrStoreW::setString()");
}

// Takes ownership of a block that must come from jkalloc, since it is released there, and must
// already hold count characters and a NUL behind them. Returns 0 when adopted, and 1 for null,
// which empties the string.
int StrStoreW::adoptBuffer(char16_t* heapBuffer, unsigned count)
{
    if (!heapBuffer) {
        setFrom(nullptr, 0, u"StrStoreW::setString()");
        return 1;
    }
    // Handing in the string's own block updates the length and capacity without freeing it.
    if (heapBuffer != buffer) jkalloc::release(buffer);
    buffer = heapBuffer;
    length = count;
    capacity = count + 1;
    return 0;
}

// Makes room for n more characters by the append rule and returns where they go;
// the caller writes them and calls endAppend.
char16_t* StrStoreW::growForAppend(unsigned n)
{
    std::uint64_t needed = static_cast<std::uint64_t>(length) + n + 1;
    if (needed > capacity) {
        char16_t* b = resize(buffer, needed + appendSlack(length));
        if (!b) throw EOutOfMemoryError(u"StrStoreW::append()");
        buffer = b;
        // With length 250, capacity 255 and 10 more characters, needed is 261 and the new capacity
        // 461. The length has not changed yet, so both slack calls agree.
        capacity = static_cast<unsigned>(needed + appendSlack(length));
    }
    return buffer + length;
}

void StrStoreW::endAppend(unsigned n)
{
    length += n;
    buffer[length] = 0;
}

// The text must lie outside this block: growing may move the block before the copy reads from it.
// Callers with own text use appendOwnText.
void StrStoreW::appendCounted(const char16_t* text, unsigned n)
{
    std::memcpy(growForAppend(n), text, n * sizeof(char16_t));
    endAppend(n);
}

// Appends characters that lie in this buffer: the result is built in a new
// buffer (the capacity an append would give) before the old one is released.
void StrStoreW::appendOwnText(const char16_t* text, unsigned n)
{
    std::uint64_t needed = static_cast<std::uint64_t>(length) + n + 1;
    std::uint64_t cap = needed > capacity ? needed + appendSlack(length) : capacity;
    char16_t* b = resize(nullptr, cap);
    if (!b) throw EOutOfMemoryError(u"StrStoreW::append()");
    std::memcpy(b, buffer, length * sizeof(char16_t));
    std::memcpy(b + length, text, n * sizeof(char16_t));
    b[needed - 1] = 0;
    // The old block is released after both copies, because the appended text still points into it.
    jkalloc::release(buffer);
    buffer = b;
    length = static_cast<unsigned>(needed - 1);
    capacity = static_cast<unsigned>(cap);
}

void StrStoreW::append(const char16_t* text, int count, bool trimNuls)
{
    // A text that begins with NUL appends nothing, even with a positive count.
    if (!text || !*text) return;
    unsigned n = count < 0 ? static_cast<unsigned>(u16len(text)) : static_cast<unsigned>(count);
    // A count taken from a fixed-size buffer may include padding: a, b, NUL, NUL with count 4
    // appends 2 characters. NULs between characters stay.
    if (count >= 0 && trimNuls)
        while (n > 0 && text[n - 1] == 0) --n;
    if (n == 0) return;
    if (ownsPointer(text)) {
        appendOwnText(text, n);
        return;
    }
    appendCounted(text, n);
}

void StrStoreW::appendA(const char* ansiText, int count)
{
    if (!ansiText || count == 0) return;
    std::size_t n = count < 0 ? std::strlen(ansiText) : static_cast<std::size_t>(count);
    std::u16string wide = CodePage::ansiToUtf16(ansiText, n);
    append(wide.c_str(), static_cast<int>(wide.size()), false);
}

void StrStoreW::appendRepeated(char16_t ch, int n)
{
    if (n < 1 || ch == 0) return;
    std::fill_n(growForAppend(static_cast<unsigned>(n)), n, ch);
    endAppend(static_cast<unsigned>(n));
}

void StrStoreW::appendExceptionText(const Exception& e)
{
    append(e.className());
    append(u": ", 2);
    append(e.message().c_str(), static_cast<int>(e.message().size()));
}

StrStoreW& StrStoreW::removeFromEnd(int n)
{
    if (n <= 0 || !buffer) return *this;
    // The comparison comes before the subtraction, which would wrap for unsigned values: removing
    // 5 from a length of 3 gives 0.
    length = static_cast<unsigned>(n) >= length ? 0 : length - static_cast<unsigned>(n);
    buffer[length] = 0;
    return *this;
}

// Cuts a block of more than 1024 characters back to 1024 when fewer than 128 are needed, and
// empties the text in doing so. In the other cases block and text stay as they are, so callers
// must set the length themselves afterwards.
void StrStoreW::unAllocate(unsigned needed)
{
    if (capacity <= 1024 || needed >= 128) return;
    char16_t* b = resize(buffer, 1024);
    if (!b) {
        dropBuffer();
        throw EOutOfMemoryError(u"StrStoreW::unAllocate()");
    }
    buffer = b;
    capacity = 1024;
    length = 0;
    buffer[0] = 0;
}

void StrStoreW::minimizeMemory()
{
    // Length 10 in a capacity of 64 shrinks to 11, the text and its NUL.
    if (!buffer || capacity == length + 1) return;
    char16_t* b = resize(buffer, static_cast<std::uint64_t>(length) + 1);
    if (!b) return;   // the larger buffer stays: the string remains valid
    buffer = b;
    capacity = length + 1;
}

const char* StrStoreW::getStringA(char*& cache, int codePage) const
{
    // An empty text returns a literal and leaves the cache alone, so the result must not be
    // deleted by the caller; the cache pointer is what owns memory.
    if (length == 0) return "";
    std::string bytes;
    if (!CodePage::fromUtf16(codePage, getText(), length, bytes))
        throw Exception(u"StrStoreW::getStringA(): WideCharToMultiByte() failed");
    if (jkalloc::injectFailure(AllocSite::StrStoreW))
        throw EOutOfMemoryError(u"StrStoreW::getStringA(): can't allocate memory");
    char* fresh = new (std::nothrow) char[bytes.size() + 1];
    if (!fresh) throw EOutOfMemoryError(u"StrStoreW::getStringA(): can't allocate memory");
    std::memcpy(fresh, bytes.data(), bytes.size());
    fresh[bytes.size()] = 0;
    // When the bytes have not changed, the old block stays, so pointers handed out by earlier
    // calls remain valid. A changed text deletes it and makes them dangle.
    if (cache && std::strcmp(cache, fresh) == 0) {
        delete[] fresh;
        return cache;
    }
    delete[] cache;
    cache = fresh;
    return cache;
}

namespace {

// Makes sure a caller's growable byte buffer holds `needed` bytes; a new one
// holds `allocate` bytes. The old buffer is released only when its size was known.
void ensureBuffer(char*& buffer, int* bufferSize, std::int64_t needed, std::int64_t allocate, const char16_t* failure)
{
    // Without a size the buffer counts as too small, so a new one is made on each call. The old
    // content is not carried over, as callers write the result afterwards.
    std::int64_t known = bufferSize ? *bufferSize : -1;
    if (buffer && known >= needed) return;
    if (allocate > INT_MAX || jkalloc::injectFailure(AllocSite::StrStoreW)) throw Exception(failure);
    char* fresh = new (std::nothrow) char[static_cast<std::size_t>(allocate)];
    if (!fresh) throw Exception(failure);
    if (known >= 0) delete[] buffer;
    buffer = fresh;
    if (bufferSize) *bufferSize = static_cast<int>(allocate);
}

} // namespace

int StrStoreW::convertWideCharToMultiByte(const char16_t* text, char*& buffer, int codePage, int* bufferSize,
                                          int count, flags_t flags)
{
    if (codePage < 0) return -4;
    if (!text) return -1;
    std::size_t n = count < 0 ? u16len(text) : static_cast<std::size_t>(count);
    std::string bytes;
    bool ok = CodePage::fromUtf16(codePage, text, n, bytes);
    std::int64_t size = ok ? static_cast<std::int64_t>(bytes.size()) : 0;
    // Unless flag 1 asks for a tight fit, 1024 spare bytes let later calls reuse the buffer: 10
    // bytes need 12 and allocate 1036. This also runs after a failed conversion, with size 0.
    ensureBuffer(buffer, bufferSize, size + 2, (flags & 1) ? size + 2 : size + 1026,
                 u"StrStoreW::convertWideCharToMultiByte(): new char[] failed");
    if (!ok) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}

int StrStoreW::convertUnicodeToUtf8(const char16_t* text, char*& buffer, int* bufferSize, int count, flags_t flags)
{
    if (!text) return -1;
    std::size_t n = count < 0 ? u16len(text) : static_cast<std::size_t>(count);
    // The room is reserved before converting, from an upper bound: UTF-8 needs no more than 4
    // bytes per UTF-16 unit, plus the NUL. For 100 units that is 401 bytes, or 1425 with the
    // spare.
    std::int64_t needed = static_cast<std::int64_t>(n) * 4 + 1;
    ensureBuffer(buffer, bufferSize, needed, (flags & 1) ? needed : needed + 1024,
                 u"StrStoreW::convertUnicodeToUtf8(): new char[] failed");
    std::string bytes = toUtf8(std::u16string_view(text, n));
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = 0;
    // The closing NUL is written but not counted in the result.
    return static_cast<int>(bytes.size());
}
