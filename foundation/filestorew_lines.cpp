// FileStoreW as a line buffer: appending text cut into lines, with an open last
// line carried between appends, and cutting a loaded text into lines.

#include "foundation/filestorew.h"

#include <memory>

namespace {

bool isBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// Where the next line break starts at or after `from` (the text's end when none).
std::size_t findBreak(std::u16string_view text, std::size_t from)
{
    while (from < text.size() && !isBreak(text[from])) ++from;
    return from;
}

} // namespace

void FileStoreW::appendPiece(std::u16string_view piece, bool continueLast)
{
    if (continueLast) {
        StrStoreW* last = lines.getPointer(lines.getCount() - 1);
        if (last) {
            last->append(piece.data(), static_cast<int>(piece.size()));
            return;
        }
    }
    auto line = std::make_unique<StrStoreW>(piece);
    lines.addPointer(line.get());
    line.release();
}

void FileStoreW::addString(StrStoreW** text, unsigned flags)
{
    std::unique_ptr<StrStoreW> owned(text ? *text : nullptr);
    if (text) *text = nullptr;
    if ((flags & DecodeReferences) && owned) owned->decodeCharacterReferences(nullptr, nullptr, 1);
    if (flags & StartNewLine) openLastLine = 0;
    const bool continueLast = openLastLine && lines.getCount() > 0;
    const std::u16string_view all = owned ? owned->view() : std::u16string_view();
    std::size_t end = findBreak(all, 0);
    if (end == all.size() && !continueLast && owned) {
        // One piece that becomes a line of its own: the text itself is the line.
        lines.addPointer(owned.get());
        owned.release();
    } else {
        std::size_t start = 0;
        for (bool first = true;; first = false) {
            appendPiece(all.substr(start, end - start), first && continueLast);
            if (end == all.size()) break;
            // Two different break characters in a row are one break.
            std::size_t next = end + 1;
            if (next < all.size() && isBreak(all[next]) && all[next] != all[end]) ++next;
            if (next == all.size()) break;
            start = next;
            end = findBreak(all, start);
        }
    }
    openLastLine = (flags & KeepLastLineOpen) ? 1 : 0;
}

void FileStoreW::splitLines()
{
    lines.clearArray();
    openLastLine = 0;
    loadedText.readCursor = 0;
    StrStoreW line;
    while (loadedText.getNextLine(line, nullptr)) {
        StrStoreW* copy = new StrStoreW(line, StrStoreW::ExactCapacity);
        addString(&copy, 0);
    }
}
