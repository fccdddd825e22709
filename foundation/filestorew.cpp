// FileStoreW as a list of lines: life cycle, copying, reading, searching,
// editing and sorting the lines.

#include "foundation/filestorew.h"

#include "foundation/textmatch.h"

#include <string>

FileStoreW::FileStoreW() = default;

FileStoreW::~FileStoreW()
{
    delete errorSlot;
}

// The reference is good only until clear() or an assignment to this store, since both delete the
// slot.
ErrorStoreW& FileStoreW::error()
{
    if (!errorSlot) errorSlot = new ErrorStoreW(0);
    return *errorSlot;
}

FileStoreW& FileStoreW::operator=(const FileStoreW& other)
{
    if (this == &other) return *this;
    clear();
    // Runs while openLastLine is still 0 from clear(); the other store's value is taken over
    // afterwards, so it cannot affect how the copied lines are added. The read cursor is not
    // copied and stays at the start.
    appendLines(other);
    if (other.errorSlot) error() = *other.errorSlot;
    fileName = other.fileName;
    openLastLine = other.openLastLine;
    codePage = other.codePage;
    bomFlag = other.bomFlag;
    loadedText = other.loadedText;
    loadedUtf8 = other.loadedUtf8;
    return *this;
}

void FileStoreW::clear()
{
    fileName.clear();
    loadedText.clear(true);
    loadedUtf8.clear();
    loadedUtf8.shrink_to_fit();
    lines.clearArray();
    delete errorSlot;
    errorSlot = nullptr;
    openLastLine = 0;
    readLine = 1;
    readColumn = -1;
    codePage = 0;
    bomFlag = true;
}

void FileStoreW::appendLines(const FileStoreW& other)
{
    // The count is fixed before the loop, so appending a store to itself ends: two lines become
    // four.
    const unsigned n = other.lines.getUsedRange();
    for (unsigned i = 0; i < n; ++i) {
        const StrStoreW* line = other.lines.getPointer(i);
        if (!line) continue;
        StrStoreW* copy = new StrStoreW(*line, StrStoreW::ExactCapacity);
        // addString takes the copy over even when it throws, so nothing is freed here.
        addString(&copy, 0);
    }
}

StrStoreW* FileStoreW::getLine(unsigned index)
{
    // The cursor moves even for an index past the end, where the result is null.
    readLine = static_cast<int>(index) + 1;
    readColumn = -1;
    return index < lines.getUsedRange() ? lines.getPointer(index) : nullptr;
}

const char16_t* FileStoreW::getAsString(StrStoreW& target, unsigned flags) const
{
    // Joined separately and stored last, so the target may itself be a line of this store.
    // Appending puts no separator after the old text: "x" with lines "a" and "b" becomes "xa\nb".
    std::u16string joined;
    if (flags & AppendToTarget) joined.assign(target.view());
    const std::u16string_view separator = (flags & JoinWithCrLf) ? u"\r\n" : u"\n";
    const unsigned n = lines.getUsedRange();
    for (unsigned i = 0; i < n; ++i) {
        if (i) joined += separator;
        // A null slot adds no text but keeps its separator, so it reads as an empty line.
        if (const StrStoreW* line = lines.getPointer(i)) joined += line->view();
    }
    target.setStringAndStringLength(joined.data(), static_cast<int>(joined.size()));
    return (flags & ReturnText) ? target.getText() : nullptr;
}

bool FileStoreW::containsLine(const StrStoreW& text) const
{
    for (unsigned i = lines.getUsedRange(); i-- > 0;) {
        const StrStoreW* line = lines.getPointer(i);
        if (line && line->view() == text.view()) return true;
    }
    return false;
}

// Keeps the first of equal lines and leaves empty lines alone, however many there are.
int FileStoreW::removeDuplicateLines()
{
    int removed = 0;
    for (unsigned i = 0; i < lines.getUsedRange(); ++i) {
        const StrStoreW* line = lines.getPointer(i);
        if (!line || line->isEmpty()) continue;
        // j advances only when nothing was deleted, because the next line moves into the freed
        // slot. For "a", "b", "a", "a" both later copies go and the result is 2.
        for (unsigned j = i + 1; j < lines.getUsedRange();) {
            const StrStoreW* later = lines.getPointer(j);
            if (later && later->view() == line->view()) {
                lines.deleteAt(j);
                ++removed;
            } else {
                ++j;
            }
        }
    }
    return removed;
}

// Each line is searched on its own, so a match cannot span two lines.
int FileStoreW::replaceAll(const char16_t* find, const char16_t* replacement)
{
    int total = 0;
    const unsigned n = lines.getUsedRange();
    for (unsigned i = 0; i < n; ++i)
        if (StrStoreW* line = lines.getPointer(i)) total += line->replaceString(find, replacement, 1, 0);
    return total;
}

void FileStoreW::trimLines()
{
    const unsigned n = lines.getUsedRange();
    for (unsigned i = 0; i < n; ++i)
        if (StrStoreW* line = lines.getPointer(i)) line->trimWhitespace(0);
}

namespace {

std::u16string_view viewOf(const StrStoreW* s)
{
    return s ? s->view() : std::u16string_view();
}

// Compares UTF-16 code units, so "Z" sorts before "a".
int ordinal(StrStoreW* const* a, StrStoreW* const* b)
{
    return viewOf(*a).compare(viewOf(*b));
}

// Swaps the arguments instead of negating the result, so equal lines still give 0.
int ordinalDescending(StrStoreW* const* a, StrStoreW* const* b)
{
    return ordinal(b, a);
}

int noCase(StrStoreW* const* a, StrStoreW* const* b)
{
    return TextMatch::compareNoCase(viewOf(*a), viewOf(*b));
}

int noCaseDescending(StrStoreW* const* a, StrStoreW* const* b)
{
    return noCase(b, a);
}

} // namespace

// Neither the read cursor nor openLastLine is adjusted: both keep their values and may now refer
// to a different line.
void FileStoreW::sortLines()
{
    lines.sortArray(ordinal);
}

void FileStoreW::sortLinesDescending()
{
    lines.sortArray(ordinalDescending);
}

void FileStoreW::sortLinesNoCase()
{
    lines.sortArray(noCase);
}

void FileStoreW::sortLinesNoCaseDescending()
{
    lines.sortArray(noCaseDescending);
}
