#include "foundation/safefilewrite.h"

#include "foundation/leftoversavefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool fail(std::string& error, const char* step, const std::string& path, int err)
{
    error = std::string(step) + " \"" + path + "\": " + std::strerror(err);
    return false;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names: a symbolic link's target (the link stays), also a
// target that does not exist (yet), which the write then creates. False for
// a chain of links without end.
bool resolveTarget(const std::string& path, std::string& target)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) {
        target = resolved;
        return true;
    }
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        char link[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link);
        if (n <= 0) return true;   // no link (any more): the file itself
        const std::string next(link, static_cast<std::size_t>(n));
        target = next[0] == '/' ? next : folderOf(target) + "/" + next;
    }
    return false;
}

// The process's file-creation mask, read without changing it: setting it to
// 0 for a moment would let a file another thread creates meanwhile go
// unmasked. Linux tells it in /proc; without that, the strict 077.
mode_t processUmask()
{
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) return 077;
    char line[256];
    unsigned mask = 077;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(status);
    return static_cast<mode_t>(mask & 0777);
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes all the bytes at the file's start.
bool writeAllAtStart(int fd, std::string_view bytes)
{
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

// The fallback: the folder takes no new file, the file itself is writable.
// The space for the new bytes is reserved before the first old byte changes;
// a reservation that fails leaves the file as it was.
bool writeInPlace(const std::string& target, const struct stat& old, std::string_view bytes, std::string& error)
{
    // Read access too where the user has it: where the file system cannot
    // reserve space itself, the C library does so by reading and writing.
    int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(error, "Can't open", target, errno);
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino || !S_ISREG(now.st_mode)) {
        ::close(fd);
        return fail(error, "Changed while saving:", target, EAGAIN);
    }
    if (!bytes.empty()) {
        const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (err != 0) {
            // A reservation cut short may have lengthened the file with zeros.
            struct stat after {};
            if (::fstat(fd, &after) == 0 && after.st_size != old.st_size) (void)::ftruncate(fd, old.st_size);
            ::close(fd);
            return fail(error, "Can't write", target, err);
        }
    }
    bool written = writeAllAtStart(fd, bytes) && ::fsync(fd) == 0;
    if (written && static_cast<std::size_t>(old.st_size) > bytes.size())
        written = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 && written) return fail(error, "Can't close", target, errno);
    return written || fail(error, "Can't write", target, err);
}

} // namespace

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& error, bool* opened)
{
    if (opened) *opened = false;
    std::string target;
    if (!resolveTarget(path, target)) return fail(error, "Can't follow", path, ELOOP);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return fail(error, "Not a file:", target, EISDIR);
    // A file nobody may write is read-only: replacing it would undo that, also
    // for the superuser. So is a file this user may not write, even in a
    // folder of its own where the replacement would succeed.
    if (exists && !(old.st_mode & 0222)) return fail(error, "Read-only file:", target, EACCES);
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return fail(error, "Read-only file:", target, errno);
    const std::string folder = folderOf(target);
    std::string temp;
    const int fd = createHeldSaveFile(folder, temp);
    if (fd < 0) {
        const int err = errno;
        if ((err == EACCES || err == EPERM || err == EROFS) && exists) {
            if (opened) *opened = true;
            return writeInPlace(target, old, bytes, error);
        }
        return fail(error, "Can't create a file in", folder, err);
    }
    if (opened) *opened = true;
    mode_t mode;
    if (exists) {
        mode = old.st_mode & 07777;
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    } else {
        mode = 0666 & ~processUmask();
    }
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(error, "Can't write", target, err);
    }
    syncFolder(folder);
    return true;
}

int createNewPrivateFile(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int openOwnFile(const std::string& path, OwnFile how)
{
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0 && !S_ISDIR(there.st_mode) &&
        (how == OwnFile::Fresh || !S_ISREG(there.st_mode)))
        ::unlink(path.c_str());   // what stays makes the open below fail
    const int flags = how == OwnFile::Fresh ? O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC
                                            : O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool writeAndClose(int fd, std::string_view bytes, const std::string& path, std::string& error)
{
    const bool written = writeAll(fd, bytes);
    const int err = errno;
    if (::close(fd) != 0 && written) return fail(error, "Can't close", path, errno);
    return written || fail(error, "Can't write", path, err);
}
