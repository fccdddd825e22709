/*
 * Checks PHP source by running an installed interpreter on a temporary copy and turning its report
 * into messages. The steps run in order: find the program, write the copy, run the check, then
 * scan the report line by line. A failure before the process starts leaves the outcome unchecked,
 * while a timeout counts as checked and gives its own message. The temporary copy has to live
 * until the report is scanned, because the interpreter reads it and its path is what the scan
 * looks for and replaces with the shown name.
 */
#include "engine/phpcheck.h"

#include "engine/textposition.h"
#include "foundation/char16.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t maxReport = 64 * 1024;         // bytes of the interpreter's report kept
constexpr auto timeLimit = std::chrono::seconds(30);  // a check running longer is stopped

// The "php" program on the search path, or empty.
std::string findPhp()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // Empty and relative entries are passed over, so the program is not looked up relative to
        // the current directory.
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate = dir + "/php";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        // For "/a:/b" the start goes 0, 3, 6; 6 lies past the length 5 and ends the loop.
        start = end + 1;
    }
    return {};
}

// A private temporary copy of the text; removed when the copy goes.
class TemporaryCopy {
public:
    explicit TemporaryCopy(const std::string& bytes)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/zorpphpXXXXXX.php";
        std::vector<char> name(pattern.begin(), pattern.end());
        // mkostemps writes the chosen name into this buffer, which therefore has to be writable
        // and end in a null.
        name.push_back('\0');
        // The 4 is the length of ".php", the fixed ending after the replaced X characters.
        int fd = mkostemps(name.data(), 4, O_CLOEXEC);
        if (fd < 0) return;
        // Set before writing, so the destructor removes the file even when writing fails. If no
        // file was created it stays empty and nothing is unlinked.
        path_ = name.data();
        std::size_t done = 0;
        while (done < bytes.size()) {
            // One write may take only part of the bytes, so the loop continues from where it
            // stopped.
            ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // A shortened copy is not accepted, since checking it could report errors that the
        // document does not have.
        written_ = done == bytes.size();
        close(fd);
    }
    ~TemporaryCopy()
    {
        if (!path_.empty()) unlink(path_.c_str());
    }
    // A second object with the same path would remove the file while the first still needs it.
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    bool ok() const { return written_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool written_ = false;
};

enum class LintRun { NotStarted, Passed, Failed, TimedOut };

// Runs the interpreter's syntax check on `file`, its combined output in `report`.
LintRun runPhpLint(const std::string& php, const std::string& file, std::string& report)
{
    int pipeFds[2];
    // Close-on-exec keeps the original pipe ends out of the child, which holds only the duplicates
    // made on its outputs 1 and 2.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return LintRun::NotStarted;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    // -n ignores php.ini and -l only checks syntax. The two settings send errors to the output and
    // switch off logging, which could repeat them.
    std::vector<std::string> args = {php, "-n", "-l", "-d", "display_errors=1", "-d", "log_errors=0", "-f", file};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn call
    // is over.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, php.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its writing end before it reads, or the read would never see the
    // end of the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return LintRun::NotStarted;
    }

    // One deadline for the whole run: the remaining wait is worked out anew on each pass, so
    // output that trickles in does not extend it.
    auto deadline = std::chrono::steady_clock::now() + timeLimit;
    char buffer[4096];
    bool timedOut = false;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // An expired wait returns to the top, where the deadline test ends the loop.
        if (ready <= 0) continue;
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Output past the limit is still read but dropped; if reading stopped, a full pipe could
        // block the child.
        if (report.size() < maxReport) report.append(buffer, std::min<std::size_t>(n, maxReport - report.size()));
    }
    close(pipeFds[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    // The child is collected after a timeout too, so no zombie process is left behind.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (timedOut) return LintRun::TimedOut;
    // Ending by a signal counts as failed, just like a nonzero exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? LintRun::Passed : LintRun::Failed;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty pattern is found at every position, so the loop below would not end.
    if (from.empty()) return;
    // Continues after the inserted text, so a replacement that contains the pattern is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// "Parse error: TEXT in FILE on line N" (also with a "PHP " in front, and for
// fatal errors) as a message on line N.
bool reportLine(const std::string& line, const std::string& file, const std::string& name, Message& m)
{
    std::size_t error = line.find(" error: ");
    if (error == std::string::npos) return false;
    std::string suffix = " in " + file + " on line ";
    // The last match is taken because the error text itself may contain the same words.
    std::size_t in = line.rfind(suffix);
    if (in == std::string::npos || in < error) return false;
    int number = std::atoi(line.c_str() + in + suffix.size());
    std::string kind = line.substr(0, error);
    if (kind.starts_with("PHP ")) kind.erase(0, 4);
    std::string text = line.substr(error + 8, in - error - 8);
    replaceAll(text, file, name);
    m.type = TypeError;
    m.line = number > 0 ? number : 0;
    m.text = fromUtf8("PHP " + kind + " error: " + text);
    m.category = u"PHP";
    return true;
}

} // namespace

PhpCheckOutcome checkPhp(const std::vector<std::u16string>& lines, const std::u16string& name)
{
    PhpCheckOutcome outcome;
    std::string php = findPhp();
    if (php.empty()) return outcome;
    TemporaryCopy copy(joinedUtf8(lines));
    if (!copy.ok()) return outcome;
    std::string report;
    LintRun run = runPhpLint(php, copy.path(), report);
    if (run == LintRun::NotStarted) return outcome;
    outcome.checked = true;
    if (run == LintRun::TimedOut) {
        Message m;
        m.text = u"The PHP syntax check took too long and was stopped.";
        m.category = u"PHP";
        outcome.messages.push_back(std::move(m));
        return outcome;
    }

    std::string shownName = toUtf8(name.empty() ? u"the document" : name);
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Message m;
        if (reportLine(line, copy.path(), shownName, m)) {
            // The end of the file lies past the last line of the document.
            m.line = std::min<int32_t>(m.line, static_cast<int32_t>(lines.size()));
            outcome.messages.push_back(std::move(m));
        }
        start = end + 1;
    }
    // A failed run thus gives at least one message, while a passed run with nothing recognised
    // gives none.
    if (run == LintRun::Failed && outcome.messages.empty()) {
        // A report in a form not recognised: its first line, without a place.
        std::size_t begin = report.find_first_not_of("\r\n");
        std::string first = begin == std::string::npos ? std::string()
                                                        : report.substr(begin, report.find_first_of("\r\n", begin) - begin);
        replaceAll(first, copy.path(), shownName);
        Message m;
        m.text = fromUtf8("PHP syntax check failed: " + (first.empty() ? std::string("no report") : first));
        m.category = u"PHP";
        outcome.messages.push_back(std::move(m));
    }
    return outcome;
}
