/*
 * Turns one validation result into a tab-separated line and appends it to a log file of bounded
 * size. append builds the line before it takes the lock; under the lock it makes the folder, opens
 * the file, moves a full one aside and writes. Opening and writing go through helpers that report
 * failure by value, which append passes on as false.
 */
#include "engine/validationlog.h"

#include "engine/limits.h"
#include "foundation/char16.h"
#include "foundation/systemtime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace {

std::mutex writers;

std::string counted(int32_t n, const char* word)
{
    return std::to_string(n) + ' ' + word + (n == 1 ? "" : "s");
}

std::string lineOf(const ValidationLog::Entry& entry)
{
    const SystemTime now = localNow();
    char time[32];
    std::snprintf(time, sizeof time, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(now.year), unsigned(now.month),
                  unsigned(now.day), unsigned(now.hour), unsigned(now.minute), unsigned(now.second));
    std::u16string name = entry.document;
    // A tab left in the name would shift the fields after it, and the Unicode line separators
    // would split the entry in some readers.
    for (char16_t& c : name)
        if (c < 0x20 || c == 0x7F || c == 0x85 || c == 0x2028 || c == 0x2029) c = u'?';
    return std::string(time) + '\t' + toUtf8(name) + '\t' + counted(entry.errors, "error") + ", " +
           counted(entry.warnings, "warning") + ", " + counted(entry.messages, "message") + '\n';
}

// The log opened for appending (made when missing), or -1. Opening never
// waits (a FIFO without a reader, a device) and only a regular file is
// kept: anything else is closed again unwritten.
int openForAppending(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) return -1;
    struct stat info {};
    // The check is made on the open descriptor, so it describes the very file that will be
    // written, whatever the path names by then.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    // write may take only part of the bytes, so the loop goes on from where it stopped; a signal
    // before anything was written just repeats the call.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

namespace ValidationLog {

bool append(const std::u16string& file, const Entry& entry)
{
    if (file.empty()) return false;
    const std::string line = lineOf(entry);
    const std::string path = toUtf8(file);
    std::lock_guard guard(writers);
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The error code is not looked at: without the folder, opening the file fails and returns
    // false.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    int fd = openForAppending(path);
    if (fd < 0) return false;
    struct stat info {};
    // An empty file is never moved, so a line longer than the bound is still written. With a bound
    // of 1000 bytes, 990 present and a line of 20, the file is moved first.
    if (::fstat(fd, &info) == 0 && info.st_size > 0 &&
        static_cast<std::size_t>(info.st_size) + line.size() > EngineLimits::maxLogBytes) {
        ::close(fd);
        if (::rename(path.c_str(), (path + ".1").c_str()) != 0) return false;
        fd = openForAppending(path);
        if (fd < 0) return false;
    }
    const bool written = writeAll(fd, line);
    // close runs before written is looked at, so the descriptor is released after a failed write
    // too, and an error reported only on closing counts as failure.
    return ::close(fd) == 0 && written;
}

} // namespace ValidationLog
