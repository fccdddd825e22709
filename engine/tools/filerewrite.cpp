#include "engine/tools/filerewrite.h"

#include "foundation/char16.h"
#include "foundation/codepage.h"
#include "foundation/filestorew.h"
#include "foundation/numberformat.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes of the line end in the code page (UTF-16: two per character).
long lineEndBytes(const FileFormat& format)
{
    long units = static_cast<long>(format.lineEnd.size());
    return format.codePage == CodePage::Utf16LE || format.codePage == CodePage::Utf16BE ? units * 2 : units;
}

} // namespace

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
    std::error_code ec;
    std::filesystem::path target = std::filesystem::canonical(toUtf8(path), ec);
    struct stat info {};
    if (ec || ::stat(target.c_str(), &info) != 0) {
        error = u"Cannot open the file \"" + path + u"\".";
        return false;
    }
    if (!(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) || ::access(target.c_str(), W_OK) != 0) {
        error = u"The file \"" + path + u"\" is read-only; it was not changed.";
        return false;
    }
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());   // O_CREAT | O_EXCL
    if (fd < 0) {
        error = u"Cannot create a temporary file beside \"" + path + u"\".";
        return false;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(temporary.c_str());
        error = u"Cannot create a temporary file beside \"" + path + u"\".";
        return false;
    }
    FileStoreW store;
    for (const auto& line : lines) {
        auto* text = new StrStoreW(std::u16string_view(line));
        store.addString(&text, FileStoreW::StartNewLine);
    }
    bool ok = store.writeFileEx(file, format.codePage, format.byteOrderMark, format.lineEnd.c_str(), 0) == 0;
    if (ok && !format.endsWithLineEnd && !lines.empty()) {
        long size = std::ftell(file);
        ok = size >= 0 && ::ftruncate(fd, size - lineEndBytes(format)) == 0;
    }
    ok = ok && ::fchmod(fd, info.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        error = u"Cannot write the file \"" + path + u"\"; it was not changed.";
    }
    return ok;
}
