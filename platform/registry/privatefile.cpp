/*
 * Publishes a fully written temporary file under its final name by a hard link, so that of several
 * makers one succeeds and the others get EEXIST.
 */
#include "platform/registry/privatefile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace registry {
namespace {

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

int makePrivateFileOnce(const std::string& path, std::string_view contents)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);   // 0600
    if (fd < 0) return errno;
    // A write that returns 0 sets no errno; cleared beforehand, it is then reported as EIO.
    errno = 0;
    int error = writeAll(fd, contents) && fsync(fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
    ::close(fd);
    // Unlike rename, link never replaces an existing file.
    if (error == 0 && ::link(temporary.c_str(), path.c_str()) != 0) error = errno;
    ::unlink(temporary.c_str());
    return error;
}

} // namespace registry
