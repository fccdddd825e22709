/*
 * Writes lines over an existing file in a given format, or gives a reason why not. The tests come
 * first: the code page must hold the text, and the file must exist and be writable. The new
 * content is then built completely in memory and handed to writeFileSafely in one piece, so an
 * encoding failure shows before the file is touched.
 */
#include "engine/tools/filerewrite.h"

#include "foundation/char16.h"
#include "foundation/codepage.h"
#include "foundation/filestorew.h"
#include "foundation/numberformat.h"
#include "foundation/safefilewrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Tests by a round trip: each line is encoded, decoded and compared. A character that comes back
// as another one, such as "?", makes the answer false even if both conversions report success. The
// Unicode formats pass without the trip.
bool codePageHolds(int32_t codePage, const std::vector<std::u16string>& lines)
{
    if (codePage == CodePage::Utf16LE || codePage == CodePage::Utf16BE || codePage == CodePage::Utf8) return true;
    int target = codePage == 0 ? CodePage::ansi() : codePage;
    std::string bytes;
    std::u16string back;
    for (const auto& line : lines) {
        if (!CodePage::fromUtf16(target, line.data(), line.size(), bytes) ||
            !CodePage::toUtf16(target, bytes.data(), bytes.size(), back) || back != line)
            return false;
    }
    return true;
}

bool rewriteFile(const std::u16string& path, const std::vector<std::u16string>& lines, const FileFormat& format,
                 std::u16string& error)
{
    if (!codePageHolds(format.codePage, lines)) {
        error = u"The text of \"" + path + u"\" cannot be written in code page " + formatInt(format.codePage) +
                u"; the file was not changed.";
        return false;
    }
    const std::string file = toUtf8(path);
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        error = u"Cannot open the file \"" + path + u"\".";
        return false;
    }
    // The mode bits are tested as well because access() lets root write even where no write bit is
    // set.
    if (!(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) || ::access(file.c_str(), W_OK) != 0) {
        error = u"The file \"" + path + u"\" is read-only; it was not changed.";
        return false;
    }
    FileStoreW store;
    for (const auto& line : lines) {
        auto* text = new StrStoreW(std::u16string_view(line));
        store.addString(&text, FileStoreW::StartNewLine);
    }
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = ::open_memstream(&buffer, &size);
    bool ok = memory && store.writeFileEx(memory, format.codePage, format.byteOrderMark, format.lineEnd.c_str(),
                                          format.endsWithLineEnd ? 0 : FileStoreW::NoEndAfterLastLine) == 0;
    // The stream must be closed before buffer and size are read: open_memstream brings them up to
    // date only on a flush or close.
    if (memory) std::fclose(memory);
    // The buffer comes from malloc, so free releases it, on the failure path too.
    std::unique_ptr<char, void (*)(void*)> bytes(buffer, std::free);
    std::string reason;
    // With ok false the buffer may be null; the short circuit keeps it from being read.
    if (!ok || !writeFileSafely(file, std::string_view(bytes.get(), size), reason)) {
        error = u"Cannot write the file \"" + path + u"\"; it was not changed.";
        return false;
    }
    return true;
}
