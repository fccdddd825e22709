/*
 * Makes the temporary files of writes and sweeps away abandoned ones, with the lock on each file
 * as the sign that its writer is alive. Creating and locking are two steps, so a sweep can lock
 * and unlink a new file in between; createHeldSaveFile therefore compares the file it locked with
 * the one the name now shows, and starts again when they differ. The sweep makes the same
 * comparison before it unlinks.
 */
#include "foundation/leftoversavefiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view Prefix = "~zorp_save_";
constexpr std::size_t RandomPart = 6;   // mkostemp's "XXXXXX"
constexpr int CreateTries = 8;

bool isSaveFileName(std::string_view name)
{
    // The length must match exactly: 11 characters of prefix and 6 random ones, 17 in all.
    if (name.size() != Prefix.size() + RandomPart || name.substr(0, Prefix.size()) != Prefix) return false;
    for (const char c : name.substr(Prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder that holds the file a path names (a link's target's folder).
std::string folderOfFile(const std::string& file)
{
    char resolved[PATH_MAX];
    // realpath fails for a file that does not exist; the path is then used as given: "a/b" yields
    // "a", "/b" yields "/" and "b" yields ".".
    const std::string path = ::realpath(file.c_str(), resolved) ? std::string(resolved) : file;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int lockExclusive(int fd, int how)
{
    int result;
    // A signal can interrupt a waiting flock; only that error is tried again.
    do result = ::flock(fd, how);
    while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

int createHeldSaveFile(const std::string& folder, std::string& path)
{
    for (int tries = 0; tries < CreateTries; ++tries) {
        // Built anew in each round, because mkostemp overwrites the X characters.
        std::string temp = folder + "/" + std::string(Prefix) + std::string(RandomPart, 'X');
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (lockExclusive(fd, LOCK_EX) != 0) {
            path = temp;
            return fd;   // no locks here: nothing removes it either
        }
        // A clean-up may have taken the file before it was locked.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::lstat(temp.c_str(), &named) == 0 && sameFile(held, named)) {
            path = temp;
            return fd;
        }
        ::close(fd);
    }
    // Each try lost its file; errno is set here because the calls before may have left it unset or
    // unrelated.
    errno = EEXIST;
    return -1;
}

int removeLeftoverSaveFiles(const std::string& file)
{
    const std::string folder = folderOfFile(file);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return 0;
    const int folderFd = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (!isSaveFileName(name)) continue;
        // O_NONBLOCK keeps a FIFO of that name from stalling the open, and O_NOFOLLOW refuses a
        // symbolic link. Closing the descriptor later also drops the lock.
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // Held by a write that is running (here or in another instance): it stays.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            lockExclusive(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named) &&
            ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(listing);
    return removed;
}
