/*
 * Starts the threads of a link check and tells the program of its progress. start hands the run to
 * LinkCheckList and creates as many detached threads as it asks for; each takes tasks from the
 * list, checks them by file or by HTTP and gives the results back. What the list returns from that
 * is posted as a percentage or as the end of the run. Posting has a lock of its own, which keeps
 * the messages of all threads in order.
 */
#include "engine/linkcheck/linkchecker.h"

#include "engine/configuration.h"
#include "engine/linkcheck/filecheck.h"
#include "engine/linkcheck/httpcheck.h"
#include "engine/linkcheck/linkchecklist.h"
#include "foundation/numberformat.h"
#include "foundation/textmatch.h"

#include <curl/curl.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

std::atomic<ZorpLinkCheckProgress> progressService{nullptr};
std::mutex progressLock;
// -1 lets a percentage of 0 through as the first message of a run.
int lastPercentage = -1;    // of the run, under progressLock
uint64_t firstOpenRun = 0;  // the runs before it have told their end, under progressLock

void post(int percentage)
{
    ZorpLinkCheckProgress service = progressService.load();
    if (!service) return;
    std::u16string command = u"-LinkCheckMessage " + formatInt(percentage);
    service(command.c_str());
}

// Threads post what they found after the list's lock is released: a
// percentage or an end that another thread's later end overtook is dropped,
// so that a run's end is the last thing told of it.
void postProgress(LinkCheckList::Progress progress)
{
    std::lock_guard guard(progressLock);
    // After 40 has been told, a late 35 or a second 40 is dropped. Values above 100 are kept out
    // because 101 means the end.
    if (progress.run < firstOpenRun || progress.percentage <= lastPercentage || progress.percentage > 100) return;
    lastPercentage = progress.percentage;
    // Called with the lock held, so that messages go out in the order in which they were decided.
    post(progress.percentage);
}

void postEnd(uint64_t run)
{
    std::lock_guard guard(progressLock);
    if (run < firstOpenRun) return;
    // Once run 5 has ended this is 6, and a late percentage or a second end of run 5 is dropped.
    firstOpenRun = run + 1;
    lastPercentage = -1;
    post(101);
}

int32_t integerSetting(Configuration& c, int32_t id, int32_t fallback, int32_t low, int32_t high)
{
    int32_t value = c.getInteger(id);
    // Zero or less counts as not set and gives the fallback; other values are moved into the
    // range, so a time-out of 50 becomes 100.
    return value <= 0 ? fallback : std::clamp(value, low, high);
}

void tellEnd(LinkCheckList::ThreadEnd& end)
{
    if (!end.tell) return;
    end.kept.clear();   // freed before the end is told
    // Makes a second call harmless, as checkerThread calls this at several points with the same
    // object.
    end.tell = false;
    postEnd(end.run);
}

void checkerThread()
{
    LinkCheckList& list = LinkCheckList::instance();
    LinkCheckList::ThreadEnd end;
    {
        // The inner block destroys the curl handles before the last tellEnd, so a thread that
        // tells the end on leaving has already released them.
        HttpLinkCheck http([&list] { return list.stopBits() != 0; });
        if (http.multi()) list.addWaker(http.multi());
        LinkCheckList::Task task;
        for (LinkCheckList::Next next; (next = list.takeNext(task, end)) != LinkCheckList::Next::Leave;) {
            if (next == LinkCheckList::Next::RunEnded) {
                tellEnd(end);
                continue;
            }
            // The shared pointer keeps these settings alive for the whole task, whatever the list
            // holds by then.
            std::shared_ptr<const LinkCheckSettings> settings = list.settings();
            PageFetch fetched;
            if (TextMatch::startsWith(task.request.url, u"file:", true)) fetched.outcome = checkFileLink(task.request.url);
            else fetched = http.fetch(task.request, *settings, !task.page.empty());
            // The percentage goes first: after the end has been told, postProgress would drop it.
            postProgress(list.finish(task, std::move(fetched), end));
            tellEnd(end);
        }
        // Must come before http is destroyed, or the list would hold a multi handle that is gone.
        if (http.multi()) list.removeWaker(http.multi());
    }
    tellEnd(end);
}

} // namespace

namespace LinkChecker {

LinkCheckSettings settingsOf(Configuration& c)
{
    // The default values of the structure serve as fallbacks for settings that are not set.
    LinkCheckSettings s;
    s.workers = integerSetting(c, 4020, s.workers, 1, 64);
    s.perHost = integerSetting(c, 4021, s.perHost, 1, 64);
    s.timeoutMs = integerSetting(c, 4022, static_cast<int32_t>(s.timeoutMs), 100, 600000);
    s.maxRedirects = integerSetting(c, 4023, s.maxRedirects, 1, 50);
    s.idleMs = integerSetting(c, 4024, static_cast<int32_t>(s.idleMs), 1, 600000);
    s.useProxy = (c.getInteger(4003) & 0x1) != 0;
    s.proxyHost = c.getText(7002) ? c.getText(7002) : u"";
    s.proxyPort = c.getText(7003) ? c.getText(7003) : u"";
    s.proxyUser = c.getText(7006) ? c.getText(7006) : u"";
    s.proxyPassword = c.getText(7007) ? c.getText(7007) : u"";
    return s;
}

int32_t start(Configuration& configuration, std::u16string& error, std::shared_ptr<void> keep)
{
    if (configuration.getFlag(1004, 0x20000) == 1) {
        error = u"Links are not checked in offline mode.";
        return -10;
    }
    static std::once_flag curlReady;
    // curl's global set-up has to be finished before any checker thread makes a handle, and must
    // run once however many runs are started.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    LinkCheckList& list = LinkCheckList::instance();
    bool recheckBad = configuration.getFlag(1033, 0x20) == 1;
    int threads = list.beginRun(settingsOf(configuration), recheckBad, std::move(keep));
    for (int i = 0; i < threads; ++i) {
        try {
            std::thread thread(checkerThread);
            // Named before the job returns, so that every thread of the run is seen by its name.
            pthread_setname_np(thread.native_handle(), checkerThreadName);
            thread.detach();
        } catch (const std::system_error&) {
            // The list counted this thread in beginRun and must be told, or the run would wait for
            // a thread that never comes. start still returns 0.
            list.threadNotStarted();   // the last one frees what the run kept
        }
    }
    return 0;
}

// A null pointer turns the messages off, since post then returns at once.
void setProgressService(void* function) { progressService = reinterpret_cast<ZorpLinkCheckProgress>(function); }

} // namespace LinkChecker
