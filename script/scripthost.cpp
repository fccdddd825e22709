#include "script/scripthost.h"

#include "foundation/char16.h"

#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

std::uint32_t ScriptHost::randomSeed()
{
    return currentSecondSeed();
}

void ScriptHost::setPriority(int level)
{
    setCallingThreadPriority(level);
}

bool ScriptHost::playSoundFile(const char16_t* file, bool wait)
{
    return playWithDesktopPlayer(file, wait);
}

namespace {

// Starts the program (looked up on PATH when `searchPath`) with the one
// argument and no descriptor but the standard three. With `wait` true when it
// ended with status 0; without, true when it started, and a thread of its own
// reaps it.
bool runWithArgument(const std::string& program, bool searchPath, const char16_t* argument, bool wait)
{
    std::string text = toUtf8(std::u16string_view(argument ? argument : u""));
    std::string name = program;
    char* argv[] = {name.data(), text.data(), nullptr};
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int failed = searchPath ? posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ)
                                  : posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    if (!wait) {
        std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
        return true;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool ScriptHost::startSoundPlayer(const char16_t* file)
{
    StrStoreW folder(std::u16string_view{});
    getInstallationFolder(folder);
    if (folder.isEmpty()) return false;
    return runWithArgument(toUtf8(folder.view()) + "/soundplayer", false, file, false);
}

bool playWithDesktopPlayer(const char16_t* file, bool wait)
{
    return runWithArgument("paplay", true, file, wait);
}

std::uint32_t currentSecondSeed()
{
    return static_cast<std::uint32_t>(std::time(nullptr));
}

void setCallingThreadPriority(int level)
{
    setThreadPriority(static_cast<long>(::syscall(SYS_gettid)), level);
}

void setThreadPriority(long threadId, int level)
{
    static constexpr int niceValues[] = {19, 0, -5};
    if (level < 1 || level > 3 || threadId <= 0) return;
    // On Linux the nice value belongs to a thread: PRIO_PROCESS with a thread
    // id changes that thread only.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), niceValues[level - 1]);
}
