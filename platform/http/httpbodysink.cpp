/*
 * Stores a response body as it arrives, either in a string with a byte limit or in a file through
 * its descriptor. Writes append in order, and a false result means that not all the bytes were
 * kept. The memory kind refuses everything after an overflow until it is cleared; the file kind
 * refuses once its descriptor is -1, which closing sets.
 */
#include "platform/http/httpbodysink.h"

#include "foundation/char16.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

void MemoryBodySink::expect(std::uint64_t size)
{
    constexpr std::uint64_t mostRoom = 32u * 1024 * 1024;
    std::lock_guard lock(mutex_);
    if (data_.empty() && size <= limit_) data_.reserve(static_cast<std::size_t>(std::min(size, mostRoom)));
}

bool MemoryBodySink::write(const char* data, std::size_t size)
{
    std::lock_guard lock(mutex_);
    // The string never grows past limit_, so the subtraction cannot wrap, while adding size to the
    // length could. With a limit of 10 and 8 bytes held, a write of 3 exceeds the 2 left and keeps
    // nothing, and a later write of 1 fails too.
    if (overflowed_ || size > limit_ - data_.size()) {
        overflowed_ = true;
        return false;
    }
    data_.append(data, size);
    return true;
}

void MemoryBodySink::clear()
{
    std::lock_guard lock(mutex_);
    data_.clear();
    overflowed_ = false;
}

std::uint64_t MemoryBodySink::size() const
{
    std::lock_guard lock(mutex_);
    return data_.size();
}

std::string MemoryBodySink::data() const
{
    std::lock_guard lock(mutex_);
    return data_;
}

std::string MemoryBodySink::take()
{
    std::lock_guard lock(mutex_);
    std::string bytes;
    bytes.swap(data_);
    return bytes;
}

bool MemoryBodySink::overflowed() const
{
    std::lock_guard lock(mutex_);
    return overflowed_;
}

std::shared_ptr<FileBodySink> FileBodySink::create(const std::string& path, std::u16string& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = u"The file \"" + fromUtf8(path) + u"\" cannot be created: " + fromUtf8(std::strerror(errno)) + u".";
        return nullptr;
    }
    return std::shared_ptr<FileBodySink>(new FileBodySink(path, fd));
}

FileBodySink::~FileBodySink()
{
    close();
}

bool FileBodySink::write(const char* data, std::size_t size)
{
    std::lock_guard lock(mutex_);
    while (size > 0) {
        if (fd_ < 0) return false;
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        size_ += static_cast<std::uint64_t>(n);
    }
    return true;
}

void FileBodySink::clear()
{
    std::lock_guard lock(mutex_);
    // Truncating does not move the file offset; without the seek the next write would leave a gap
    // of zeros before it.
    if (fd_ >= 0 && ftruncate(fd_, 0) == 0) lseek(fd_, 0, SEEK_SET);
    size_ = 0;
}

std::uint64_t FileBodySink::size() const
{
    std::lock_guard lock(mutex_);
    return size_;
}

void FileBodySink::close()
{
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
