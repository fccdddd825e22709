/*
 * Puts file modification times and system clock points on one scale, 100-nanosecond ticks counted
 * from the start of 1601 in UTC, so values from either source compare directly.
 */
#include "foundation/filetime.h"

#include "foundation/char16.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kSecondsFrom1601To1970 = 11'644'473'600;

} // namespace

FileTime getFileTime(const char16_t* fileName, std::uint32_t* size, bool* opened)
{
    if (opened) *opened = true;
    const int fd = fileName ? ::open(toUtf8(fileName).c_str(), O_RDONLY | O_CLOEXEC) : -1;
    struct stat info {};
    // A folder can also be opened read-only, so it is turned away here; on this failure path
    // `size` keeps its old value.
    const bool ok = fd >= 0 && ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    if (fd >= 0) ::close(fd);
    if (!ok) {
        if (opened) *opened = false;
        return {};
    }
    FileTime time;
    // Second 0 of 1970 with 500 ns gives 116444736000000000 + 5 ticks.
    time.ticks = (static_cast<std::uint64_t>(info.st_mtim.tv_sec) + kSecondsFrom1601To1970) * 10'000'000 +
                 static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100;
    if (size) *size = static_cast<std::uint32_t>(info.st_size);
    return time;
}

FileTime toFileTime(std::chrono::system_clock::time_point time)
{
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                           time.time_since_epoch())
                           .count();
    FileTime out;
    // Summed while signed, so a negative count from before 1970 still lands correctly.
    out.ticks = static_cast<std::uint64_t>(ticks + static_cast<std::int64_t>(kSecondsFrom1601To1970) * 10'000'000);
    return out;
}

FileTime currentFileTimeUtc()
{
    return toFileTime(std::chrono::system_clock::now());
}
