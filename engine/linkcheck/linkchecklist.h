#pragma once
// The link checker's list for the whole process: one entry per absolute URL
// (17009; a later registration of the same URL updates its agent, language
// and credentials: 28000-28003; the link type, 28004, is taken and not
// needed for the check), each ready once the program clears its
// bit 0x800 (39000), the results by URL (24000, 24001, 24004, 25003, 25007),
// the queues per host that the checker threads take from, the count of
// threads (16002) and the stop bits (26000 0x1 and 0x40). Links that differ
// only in their fragment ("page.html#a", "page.html#b", asked for alike) are
// one fetch of their page: the first waits in its host's queue, the others
// wait beside it and are answered from that fetch's anchors, which are kept
// (compact) for links into the page handed over later. Every call is safe from any thread; a result text stays valid
// until the calling thread asks for another.
//
// Rounds (a batch run is one): 16030 = 0 begins a new round. An entry made
// ready with its bit 0x1000 set (39000) belongs to the round: an answer from
// before the round does not count for it, so it is checked again (its old
// answer stays readable until the new one replaces it), and a page fetched
// before the round answers none of the round's links into it. 16030 reads how
// many entries the round has, 16031 how many of them were answered in it. An
// entry made ready without the bit keeps the answer it has, as before.

#include "engine/linkcheck/linkcheckoutcome.h"
#include "engine/linkcheck/pageanchors.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

typedef void CURLM;

class LinkCheckList {
public:
    static constexpr std::size_t maxEntries = 200000;
    static constexpr std::size_t maxUrlLength = 8192;
    static constexpr uint32_t notReady = 0x800;
    static constexpr uint32_t ofRound = 0x1000;
    static constexpr uint32_t stopBit = 0x1;
    static constexpr uint32_t forceStopBit = 0x40;

    static LinkCheckList& instance();

    // 17009: the entry of the URL (>= 0); -1 not an http, https or file URL
    // (or too long), -2 the list is full.
    int32_t registerUrl(std::u16string_view url);
    // 28000-28004 on an entry: 0, or -1 for an unknown entry or id, or a text
    // with a line break (it would add header lines).
    int32_t setEntryText(int32_t id, int32_t entry, const char16_t* text);
    // 39000: the entry's flag word; clearing 0x800 hands the entry to the checker.
    int32_t setEntryFlag(int32_t id, int32_t entry, uint32_t mask, bool value);

    // 25003, 25007: status 0 with the value, -1 for an unknown id.
    int32_t resultInteger(int32_t id, std::u16string_view url, int32_t& out);
    // 24000, 24001, 24004: null for an unknown id or URL.
    const char16_t* resultText(int32_t id, std::u16string_view url);

    int32_t size();            // 16001
    int32_t checkedCount();    // 16012
    void beginRound();         // 16030 = 0
    int32_t roundSize();       // 16030
    int32_t roundChecked();    // 16031
    // 16002: the threads of a run with links queued or in flight; threads
    // that wait for new links with nothing to do count as idle, and so do the
    // threads of a stopped run with nothing in flight.
    int32_t activeThreads() const { return working_.load(std::memory_order_relaxed); }
    uint32_t stopBits() const { return stop_.load(std::memory_order_relaxed); }
    // Empties the list and the cache (16001 = 0); checks in flight are dropped.
    // Answers how many entries the list held.
    std::size_t reset();
    // 26000 bits 0x1 / 0x40: kept only while threads run; wakes every request.
    void requestStop(uint32_t bits);

    // The checker's side.
    struct Task {
        LinkCheckRequest request;
        int32_t entry = -1;
        uint64_t generation = 0;
        std::string host;
        std::u16string page;   // the page whose fetch answers the links waiting for it ("" for none)
    };
    // What a run keeps until it ends (the handles of the kind-7 jobs that
    // started or joined it); dropping it frees what it holds.
    using Keep = std::shared_ptr<void>;
    // The end of a run to be told (its links all answered, or the last
    // thread of a stopped run left), with what the run kept.
    struct ThreadEnd {
        bool tell = false;
        uint64_t run = 0;   // the runs' ends are numbered in the order told
        std::vector<Keep> kept;
    };
    // A run's percentage (0-100), with the number its end will be told with.
    struct Progress {
        int percentage = 0;
        uint64_t run = 0;
    };
    // Starts a run of `threads` when none runs (stop bits cleared either way;
    // with `recheckBad` the bad links are queued again) and keeps `keep` until
    // the run ends; answers how many threads the caller must start (0 when a
    // run goes on).
    int beginRun(const LinkCheckSettings& settings, bool recheckBad, Keep keep);
    // A thread that could not be started leaves the run.
    ThreadEnd threadNotStarted();
    std::shared_ptr<const LinkCheckSettings> settings();
    // The next task of a checker thread. A thread with nothing to take first
    // tells the run's end once (RunEnded, with `end` filled) and then waits
    // the run's idle time for new links before it leaves (Leave: it is then
    // no longer counted; `end` says whether the end is still to be told).
    enum class Next { Check, RunEnded, Leave };
    Next takeNext(Task& task, ThreadEnd& end);
    // What the check of a task found (for a file: link its outcome alone);
    // it answers the task's link and the links waiting for its page. Answers
    // the run's progress; when it answered the run's last link, `end` holds
    // the run's end, to be told after that progress.
    Progress finish(const Task& task, PageFetch fetched, ThreadEnd& end);
    // The multi handles of requests in flight, woken by a stop.
    void addWaker(CURLM* multi);
    void removeWaker(CURLM* multi);

private:
    // An entry's request as the list keeps it: its texts besides the address
    // are held once for all the entries registered with the same texts (the
    // links of a run mostly share one agent and language).
    struct StoredRequest {
        std::u16string url;   // the entry's, never changes
        std::shared_ptr<const LinkRequestTexts> texts;   // null: none
        operator LinkCheckRequest() const;
    };
    struct Entry {
        StoredRequest request;
        uint32_t flags = notReady;
        enum class State { Waiting, Queued, InFlight, Done } state = State::Waiting;
        LinkCheckOutcome outcome;
        std::u16string page;   // while queued or checked: the page its fetch answers the waiting links of
        uint64_t round = 0;           // the last round it was made ready in (0: none)
        uint64_t answeredIn = 0;      // the round its outcome was found in
        uint64_t countedIn = 0;       // the round whose answered count holds it
    };
    // A fetch kept for later links into its page, with the round it was made in.
    struct KeptFetch {
        PageFetch fetch;
        uint64_t round = 0;
    };
    struct Host {
        std::deque<int32_t> queue;
        int inFlight = 0;
    };
    Entry* entryAt(int32_t entry);
    std::shared_ptr<const LinkRequestTexts> sharedTexts(LinkRequestTexts texts);
    const Entry* entryOf(std::u16string_view url);
    void enqueue(int32_t entry);
    void answer(const Task& task, PageFetch fetched);
    void done(Entry& e, LinkCheckOutcome outcome);
    int percentage() const;

    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<std::unique_ptr<Entry>> entries_;
    // The entries by URL: open addressing over their numbers (-1 a free
    // slot), at most half the slots taken.
    std::vector<int32_t> byUrl_;
    int32_t findUrl(std::u16string_view url) const;   // -1: none
    void addUrl(int32_t entry);
    // The entries' texts, each once, by the texts joined with line breaks.
    std::unordered_map<std::u16string, std::shared_ptr<const LinkRequestTexts>> texts_;
    std::map<std::string, Host> hosts_;
    // The links waiting for the fetch of their page by another link, by the page.
    std::unordered_map<std::u16string, std::vector<int32_t>> pages_;
    // The links without a fragment queued for their page's head alone, by
    // the page: a link with a fragment into it makes that the page's fetch.
    std::unordered_map<std::u16string, int32_t> heads_;
    // The fetches of pages (their outcome and anchors) that answer links into
    // them registered later, by the page.
    std::unordered_map<std::u16string, KeptFetch> fetched_;
    std::string nextHost_;   // round-robin position over the hosts
    std::size_t queued_ = 0;
    std::size_t inFlight_ = 0;
    int32_t checked_ = 0;
    uint64_t generation_ = 0;
    uint64_t round_ = 1;
    int32_t roundSize_ = 0;
    int32_t roundChecked_ = 0;
    // Under lock_: the entry joins the current round; one answered before it
    // is queued again.
    void joinRound(int32_t entry);
    // Under lock_: the entry is queued again; its old answer stays readable.
    void checkAgain(int32_t entry);
    std::shared_ptr<const LinkCheckSettings> settings_ = std::make_shared<LinkCheckSettings>();
    std::size_t runDone_ = 0;
    std::set<CURLM*> wakers_;
    std::vector<Keep> kept_;   // of the run going on
    bool endTold_ = false;     // nothing was checked since the run's end was told
    uint64_t endsTold_ = 0;
    // A thread leaves the run (under lock_); the last one clears the stop
    // bits and takes what the run kept.
    void leave(ThreadEnd& end);
    // Under lock_: when every link handed over is answered and that was not
    // told yet, `end` takes the run's end.
    void endWhenAnswered(ThreadEnd& end);
    // Under lock_ after every change of the counts: what activeThreads() answers.
    void refreshWorking();
    struct RefreshWorking {
        LinkCheckList& list;
        ~RefreshWorking() { list.refreshWorking(); }
    };
    std::atomic<int> active_{0};   // threads of the run, working or waiting for links
    std::atomic<int> working_{0};
    std::atomic<uint32_t> stop_{0};
};

// The host part of an http(s) URL that politeness counts by (lower case,
// with the port); "" for a file: URL.
std::string linkHostKey(std::u16string_view url);
