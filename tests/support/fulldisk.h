#pragma once
// Test fixture part: a full disk made for the test, and the rights of a user
// other than the superuser for the test's thread.
//
// FullDisk: the superuser gets a small tmpfs of the test's own. The test's
// thread moves into a mount namespace of its own (threads it starts later
// share it; the rest of the process never sees the mount) and mounts it on a
// fresh folder; `fill` then takes the room that is left, so that a write
// meets "No space left on device". Where that cannot be done (another user,
// no mount rights), a fresh folder of the test's temporary folder stands in,
// and `fill` limits the size of every file the process writes (RLIMIT_FSIZE)
// until the object goes, so that a write meets "File too large".
//
// Unprivileged: while it lives, the calling thread's effective user and group
// are nobody's (65534); the real and saved IDs stay, so the superuser's rights
// come back at its end. Only this thread changes (the raw system calls: the C
// library's would change every thread). For another user nothing changes:
// that user's own rights hold already.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class FullDisk {
public:
    // `limit`: the file size the stand-in allows once filled.
    explicit FullDisk(rlim_t limit = 4096) : limit(limit)
    {
        const std::filesystem::path parent = reachableParent();
        std::string pattern = (parent / "fulldisk-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a folder under " << parent;
        path = pattern;
        ::chmod(path.c_str(), 0755);
        mounted = ::geteuid() == 0 && ownMountNamespace() &&
                  ::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
    }
    ~FullDisk()
    {
        if (limited) {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedHandler);
        }
        if (mounted) ::umount2(path.c_str(), MNT_DETACH);
        // Folders a test closed are opened again, so that all of it goes.
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
            if (it->is_directory(ignored)) ::chmod(it->path().c_str(), 0755);
        std::filesystem::remove_all(path, ignored);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    const std::string& folder() const { return path; }
    std::string file(const std::string& name) const { return path + "/" + name; }
    // The reason a write that does not fit fails with.
    std::u16string cause() const { return mounted ? u"No space left on device" : u"File too large"; }

    // Leaves no room; called once the test's old files are in place.
    void fill()
    {
        if (!mounted) {
            ::getrlimit(RLIMIT_FSIZE, &saved);
            savedHandler = std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = saved;
            small.rlim_cur = limit;
            limited = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            EXPECT_TRUE(limited) << "cannot limit the file size";
            return;
        }
        const int fd = ::open(file("~filler").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> zeros(64 * 1024);
        for (std::size_t chunk = zeros.size(); chunk > 0; chunk /= 2)
            while (::write(fd, zeros.data(), chunk) == static_cast<ssize_t>(chunk)) {
            }
        ::close(fd);
    }

private:
    // The test's temporary folder, else the system's, else /tmp: the first
    // that every user can reach, as Unprivileged's user must.
    static std::filesystem::path reachableParent()
    {
        const char* base = std::getenv("ZORP_TEST_TMP");
        std::vector<std::filesystem::path> candidates;
        if (base && *base) candidates.emplace_back(base);
        candidates.push_back(std::filesystem::temp_directory_path());
        for (const std::filesystem::path& candidate : candidates) {
            std::error_code ignored;
            std::filesystem::create_directories(candidate, ignored);
            bool reachable = true;
            for (std::filesystem::path at = std::filesystem::absolute(candidate, ignored); reachable;
                 at = at.parent_path()) {
                struct stat info {};
                reachable = ::stat(at.c_str(), &info) == 0 && (info.st_mode & S_IXOTH);
                if (at == at.parent_path()) break;
            }
            if (reachable) return candidate;
        }
        return "/tmp";
    }

    // The thread's own mount namespace, made once; mounts made in it do not
    // reach the system's.
    static bool ownMountNamespace()
    {
        thread_local const bool made =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return made;
    }

    std::string path;
    rlim_t limit;
    bool mounted = false;
    bool limited = false;
    struct rlimit saved {};
    void (*savedHandler)(int) = SIG_DFL;
};

class Unprivileged {
public:
    static constexpr uid_t Nobody = 65534;

    Unprivileged() : dropped(::geteuid() == 0)
    {
        if (!dropped) return;
        EXPECT_EQ(::syscall(SYS_setresgid, -1, Nobody, -1), 0);
        EXPECT_EQ(::syscall(SYS_setresuid, -1, Nobody, -1), 0);
    }
    ~Unprivileged()
    {
        if (!dropped) return;
        ::syscall(SYS_setresuid, -1, 0, -1);
        ::syscall(SYS_setresgid, -1, 0, -1);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool dropped;
};
