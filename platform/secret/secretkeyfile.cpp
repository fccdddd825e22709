/*
 * Loads the user's secret key from a file beside the user hive and makes that file on first use.
 * load tries to read, then to make, then to read again; Missing is the outcome that moves it from
 * one step to the next. Processes that start together thus end up with the same key, because only
 * one can create the file and the others read it.
 */
#include "platform/secret/secretkeyfile.h"

#include "foundation/char16.h"
#include "platform/registry/privatefile.h"
#include "platform/registry/registrylocation.h"

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

enum class ReadOutcome { Read, Missing, Failed };

std::u16string fileError(const std::string& path, std::string_view cause)
{
    return u"The protection key \"" + fromUtf8(path) + u"\" cannot be used: " + fromUtf8(cause) + u".";
}

bool readAll(int fd, unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        // A read interrupted by a signal is repeated, and a short read continues where it stopped;
        // end of file before size bytes is a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

ReadOutcome readKey(const std::string& path, SecretKeyFile::Key& key, std::u16string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Missing leaves error unset, since load can still make the key.
        if (errno == ENOENT) return ReadOutcome::Missing;
        error = fileError(path, std::strerror(errno));
        return ReadOutcome::Failed;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    if (!ok) {
        // The size must match exactly, so a truncated or foreign file is refused and not replaced
        // by a new key.
        error = fileError(path, std::strerror(errno));
    } else if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(SecretKeyFile::KeySize)) {
        error = fileError(path, "it is not a key file of this program");
        ok = false;
    } else if (!readAll(fd, key.data(), key.size())) {
        error = fileError(path, "it cannot be read");
        ok = false;
    }
    ::close(fd);
    return ok ? ReadOutcome::Read : ReadOutcome::Failed;
}

// Makes a new key file, which fails when another process has made its key first.
ReadOutcome makeKey(const std::string& path, SecretKeyFile::Key& key, std::u16string& error)
{
    if (!registry::makeParentFolders(path)) {
        error = fileError(path, "its folder cannot be made");
        return ReadOutcome::Failed;
    }
    randombytes_buf(key.data(), key.size());
    const int made = registry::makePrivateFileOnce(path, {reinterpret_cast<const char*>(key.data()), key.size()});
    if (made == 0) return ReadOutcome::Read;
    // This key never reached the file, so a text protected with it could not be read back later.
    sodium_memzero(key.data(), key.size());
    if (made == EEXIST) return ReadOutcome::Missing;   // another process was first
    error = fileError(path, std::strerror(made));
    return ReadOutcome::Failed;
}

} // namespace

std::string SecretKeyFile::path()
{
    return registry::userConfigFolder() + "/protection.key";
}

bool SecretKeyFile::load(Key& key, std::u16string& error)
{
    // A repeated call returns 1, not an error, so each load may make it.
    if (sodium_init() < 0) {
        error = u"The encryption library cannot be initialised.";
        return false;
    }
    const std::string file = path();
    ReadOutcome outcome = readKey(file, key, error);
    if (outcome == ReadOutcome::Missing) outcome = makeKey(file, key, error);
    // Runs only when makeKey lost the race, and picks up the winner's key.
    if (outcome == ReadOutcome::Missing) outcome = readKey(file, key, error);
    if (outcome == ReadOutcome::Read) return true;
    if (outcome == ReadOutcome::Missing) error = fileError(file, "it disappeared while it was being made");
    // A failed load leaves zeros in key, not part of a file's contents.
    sodium_memzero(key.data(), key.size());
    return false;
}
