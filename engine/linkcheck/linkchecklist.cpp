#include "engine/linkcheck/linkchecklist.h"

#include "engine/text.h"
#include "foundation/char16.h"
#include "foundation/textmatch.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>

namespace {

bool hasLineBreak(std::u16string_view text)
{
    return text.find_first_of(u"\r\n", 0) != std::u16string_view::npos || text.find(u'\0') != std::u16string_view::npos;
}

std::u16string_view schemeOf(std::u16string_view url)
{
    std::size_t colon = url.find(u':');
    return colon == std::u16string_view::npos ? std::u16string_view() : url.substr(0, colon);
}

} // namespace

std::string linkHostKey(std::u16string_view url)
{
    std::size_t start = url.find(u"://");
    if (start == std::u16string_view::npos || TextMatch::equal(schemeOf(url), u"file", true)) return {};
    std::u16string_view rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of(u"/?#"));
    if (std::size_t at = rest.rfind(u'@'); at != std::u16string_view::npos) rest.remove_prefix(at + 1);
    return toUtf8(EngineText::lowerAscii(rest));
}

namespace {

// The texts joined, each after a line break (none of them holds one).
void appendTexts(std::u16string& key, const LinkRequestTexts& texts)
{
    for (const std::u16string* part : {&texts.agent, &texts.language, &texts.userName, &texts.password}) {
        key += u'\n';
        key += *part;
    }
}

// The page an http(s) link asks for, as it asks for it: its address without
// the fragment, with the agent, language and credentials ("" for a file link).
std::u16string pageOf(std::u16string_view url, const LinkRequestTexts& texts)
{
    if (linkHostKey(url).empty()) return {};
    std::u16string key(url.substr(0, url.find(u'#')));
    appendTexts(key, texts);
    return key;
}

const LinkRequestTexts noTexts;

// A link's answer from the fetch of its page: a link without a fragment gets
// the page's own, as its head would have.
LinkCheckOutcome answerLink(const PageFetch& page, std::u16string_view url)
{
    const std::u16string_view fragment = fragmentOf(url);
    return fragment.empty() ? page.outcome : answerFragment(page, fragment);
}

} // namespace

LinkCheckList::StoredRequest::operator LinkCheckRequest() const
{
    LinkCheckRequest request;
    if (texts) static_cast<LinkRequestTexts&>(request) = *texts;
    request.url = url;
    return request;
}

std::shared_ptr<const LinkRequestTexts> LinkCheckList::sharedTexts(LinkRequestTexts texts)
{
    std::u16string key;
    appendTexts(key, texts);
    auto [it, added] = texts_.try_emplace(std::move(key));
    if (added) it->second = std::make_shared<const LinkRequestTexts>(std::move(texts));
    return it->second;
}

LinkCheckList& LinkCheckList::instance()
{
    // Never destroyed: checker threads may still be ending while the process exits.
    static LinkCheckList* list = new LinkCheckList;
    return *list;
}

int32_t LinkCheckList::registerUrl(std::u16string_view url)
{
    std::u16string_view scheme = schemeOf(url);
    bool http = TextMatch::equal(scheme, u"http", true) || TextMatch::equal(scheme, u"https", true);
    bool file = TextMatch::equal(scheme, u"file", true);
    if ((!http && !file) || url.size() > maxUrlLength || hasLineBreak(url)) return -1;
    if (http && (!TextMatch::startsWith(url.substr(scheme.size()), u"://", true) || linkHostKey(url).empty()))
        return -1;
    std::lock_guard guard(lock_);
    if (const int32_t found = findUrl(url); found >= 0) {
        // A registration says anew whether the entry belongs to the round.
        entries_[found]->flags = (entries_[found]->flags | notReady) & ~ofRound;
        return found;
    }
    if (entries_.size() >= maxEntries) return -2;
    auto entry = std::make_unique<Entry>();
    entry->request.url = url;
    int32_t number = static_cast<int32_t>(entries_.size());
    entries_.push_back(std::move(entry));
    addUrl(number);
    return number;
}

int32_t LinkCheckList::findUrl(std::u16string_view url) const
{
    if (byUrl_.empty()) return -1;
    const std::size_t mask = byUrl_.size() - 1;
    for (std::size_t at = std::hash<std::u16string_view>()(url) & mask;; at = (at + 1) & mask) {
        const int32_t entry = byUrl_[at];
        if (entry < 0 || entries_[entry]->request.url == url) return entry;
    }
}

void LinkCheckList::addUrl(int32_t entry)
{
    auto place = [this](std::size_t number) {
        const std::size_t mask = byUrl_.size() - 1;
        std::size_t at = std::hash<std::u16string_view>()(entries_[number]->request.url) & mask;
        while (byUrl_[at] >= 0) at = (at + 1) & mask;
        byUrl_[at] = static_cast<int32_t>(number);
    };
    // The new entry is in entries_ already.
    if (entries_.size() * 2 <= byUrl_.size()) return place(static_cast<std::size_t>(entry));
    byUrl_.assign(std::max<std::size_t>(64, byUrl_.size() * 2), -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) place(i);
}

LinkCheckList::Entry* LinkCheckList::entryAt(int32_t entry)
{
    if (entry < 0 || static_cast<std::size_t>(entry) >= entries_.size()) return nullptr;
    return entries_[entry].get();
}

int32_t LinkCheckList::setEntryText(int32_t id, int32_t entry, const char16_t* text)
{
    std::u16string value = text ? text : u"";
    if (id < 28000 || id > 28004 || hasLineBreak(value)) return -1;
    std::lock_guard guard(lock_);
    Entry* e = entryAt(entry);
    if (!e) return -1;
    if (id == 28004) return 0;
    // The entry gets texts of its own; the entries that shared its old ones keep them.
    LinkRequestTexts texts = e->request.texts ? *e->request.texts : noTexts;
    switch (id) {
    case 28000: texts.userName = std::move(value); break;
    case 28001: texts.password = std::move(value); break;
    case 28002: texts.agent = std::move(value); break;
    default: texts.language = std::move(value); break;
    }
    // A registration without credentials leaves none behind from an earlier one.
    if (id == 28000 && texts.userName.empty()) texts.password.clear();
    e->request.texts = sharedTexts(std::move(texts));
    return 0;
}

int32_t LinkCheckList::setEntryFlag(int32_t id, int32_t entry, uint32_t mask, bool value)
{
    if (id != 39000) return -1;
    std::lock_guard guard(lock_);
    Entry* e = entryAt(entry);
    if (!e) return -1;
    const bool wasReady = !(e->flags & notReady);
    e->flags = value ? e->flags | mask : e->flags & ~mask;
    const bool ready = !(e->flags & notReady);
    if (ready && !wasReady && (e->flags & ofRound)) joinRound(entry);
    if (ready && e->state == Entry::State::Waiting) enqueue(entry);
    return 0;
}

void LinkCheckList::joinRound(int32_t entry)
{
    Entry& e = *entries_[entry];
    if (e.round != round_) {
        e.round = round_;
        ++roundSize_;
    }
    if (e.state != Entry::State::Done) return;   // answered in the round when its check ends
    if (e.answeredIn != round_) return checkAgain(entry);
    if (e.countedIn != round_) {
        e.countedIn = round_;
        ++roundChecked_;
    }
}

void LinkCheckList::checkAgain(int32_t entry)
{
    Entry& e = *entries_[entry];
    --checked_;
    if (e.countedIn == round_) {
        e.countedIn = 0;
        --roundChecked_;
    }
    e.state = Entry::State::Waiting;
    enqueue(entry);
}

void LinkCheckList::enqueue(int32_t entry)
{
    Entry& e = *entries_[entry];
    RefreshWorking refresh{*this};
    const std::u16string_view fragment = fragmentOf(e.request.url);
    std::u16string key = pageOf(e.request.url, e.request.texts ? *e.request.texts : noTexts);
    if (auto page = fetched_.find(key);
        !key.empty() && page != fetched_.end() && (!fragment.empty() || !page->second.fetch.redirectFragment) &&
        (!(e.flags & ofRound) || page->second.round == round_)) {
        // The page was fetched for an earlier link into it (in this round, for a link of the round).
        done(e, answerFragment(page->second.fetch, fragment));
        return;
    }
    e.state = Entry::State::Queued;
    ++queued_;
    if (auto waiting = pages_.find(key); !key.empty() && waiting != pages_.end()) {
        // Answered when the link that fetches the page has been checked.
        waiting->second.push_back(entry);
        return;
    }
    if (!key.empty() && fragment.empty()) {
        // Only a link with a fragment needs the page itself: this one asks for
        // its head alone, unless such a link comes while it waits.
        heads_.try_emplace(std::move(key), entry);
    } else if (!key.empty()) {
        auto& waiting = pages_[key];
        if (auto head = heads_.find(key); head != heads_.end()) {
            Entry& queued = *entries_[head->second];
            heads_.erase(head);
            // The head still queued becomes the page's fetch. One whose texts,
            // and so its page, changed since it came stays here, whether it
            // was taken meanwhile or waits again for another fetch.
            if (queued.state == Entry::State::Queued && queued.page.empty() &&
                pageOf(queued.request.url, queued.request.texts ? *queued.request.texts : noTexts) == key) {
                queued.page = std::move(key);
                waiting.push_back(entry);
                return;
            }
        }
        e.page = std::move(key);
    }
    hosts_[linkHostKey(e.request.url)].queue.push_back(entry);
    wake_.notify_one();
}

const LinkCheckList::Entry* LinkCheckList::entryOf(std::u16string_view url)
{
    const int32_t entry = findUrl(url);
    return entry < 0 ? nullptr : entries_[entry].get();
}

int32_t LinkCheckList::resultInteger(int32_t id, std::u16string_view url, int32_t& out)
{
    if (id != 25003 && id != 25007) return -1;
    std::lock_guard guard(lock_);
    const Entry* e = entryOf(url);
    if (id == 25003) out = e ? e->outcome.status : LinkStatus::NotChecked;
    else out = e ? e->outcome.bytes : 0;
    return 0;
}

const char16_t* LinkCheckList::resultText(int32_t id, std::u16string_view url)
{
    thread_local std::u16string answer;
    std::lock_guard guard(lock_);
    const Entry* e = entryOf(url);
    if (!e || (id != 24000 && id != 24001 && id != 24004)) return nullptr;
    answer = id == 24000 ? e->outcome.statusText : id == 24001 ? e->outcome.comment : e->outcome.contentType;
    return answer.c_str();
}

int32_t LinkCheckList::size()
{
    std::lock_guard guard(lock_);
    return static_cast<int32_t>(entries_.size());
}

int32_t LinkCheckList::checkedCount()
{
    std::lock_guard guard(lock_);
    return checked_;
}

void LinkCheckList::beginRound()
{
    std::lock_guard guard(lock_);
    ++round_;
    roundSize_ = 0;
    roundChecked_ = 0;
}

int32_t LinkCheckList::roundSize()
{
    std::lock_guard guard(lock_);
    return roundSize_;
}

int32_t LinkCheckList::roundChecked()
{
    std::lock_guard guard(lock_);
    return roundChecked_;
}

std::size_t LinkCheckList::reset()
{
    std::lock_guard guard(lock_);
    std::size_t held = entries_.size();
    byUrl_.clear();
    entries_.clear();
    texts_.clear();
    for (auto it = hosts_.begin(); it != hosts_.end();) {
        it->second.queue.clear();
        it = it->second.inFlight == 0 ? hosts_.erase(it) : std::next(it);
    }
    pages_.clear();
    heads_.clear();
    fetched_.clear();
    queued_ = 0;
    refreshWorking();
    checked_ = 0;
    roundSize_ = 0;
    roundChecked_ = 0;
    ++generation_;
    return held;
}

void LinkCheckList::requestStop(uint32_t bits)
{
    std::lock_guard guard(lock_);
    if (active_.load() == 0) return;   // nothing runs that could stop
    RefreshWorking refresh{*this};
    stop_.fetch_or(bits & (stopBit | forceStopBit));
    for (CURLM* multi : wakers_) curl_multi_wakeup(multi);
    wake_.notify_all();
}

int LinkCheckList::beginRun(const LinkCheckSettings& settings, bool recheckBad, Keep keep)
{
    std::lock_guard guard(lock_);
    RefreshWorking refresh{*this};   // the stop cleared: the threads still there work again
    kept_.push_back(std::move(keep));
    stop_.store(0);
    if (recheckBad) {
        // A page that answered bad is fetched again for the links into it.
        std::erase_if(fetched_, [](const auto& page) { return page.second.fetch.outcome.status == LinkStatus::Bad; });
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->state != Entry::State::Done || entries_[i]->outcome.status != LinkStatus::Bad) continue;
            checkAgain(static_cast<int32_t>(i));
        }
    }
    settings_ = std::make_shared<const LinkCheckSettings>(settings);
    // A start that joins threads waiting for links gets its end told too.
    endTold_ = false;
    wake_.notify_all();
    if (active_.load() > 0) return 0;
    runDone_ = 0;
    active_.store(settings.workers);
    return settings.workers;
}

LinkCheckList::ThreadEnd LinkCheckList::threadNotStarted()
{
    ThreadEnd end;
    std::lock_guard guard(lock_);
    RefreshWorking refresh{*this};
    leave(end);
    return end;
}

void LinkCheckList::leave(ThreadEnd& end)
{
    if (active_.fetch_sub(1) != 1) return;
    stop_.store(0);
    end.tell = !endTold_;
    if (end.tell) end.run = endsTold_++;
    endTold_ = false;
    end.kept.swap(kept_);
}

std::shared_ptr<const LinkCheckSettings> LinkCheckList::settings()
{
    std::lock_guard guard(lock_);
    return settings_;
}

LinkCheckList::Next LinkCheckList::takeNext(Task& task, ThreadEnd& end)
{
    std::unique_lock guard(lock_);
    RefreshWorking refresh{*this};
    std::optional<std::chrono::steady_clock::time_point> idleSince;
    for (;;) {
        if (stop_.load() == 0 && queued_ > 0) {
            int perHost = settings_->perHost;
            // Round robin over the hosts, from the one after the last served.
            auto it = hosts_.upper_bound(nextHost_);
            for (std::size_t n = 0; n < hosts_.size(); ++n, ++it) {
                if (it == hosts_.end()) it = hosts_.begin();
                Host& host = it->second;
                if (host.queue.empty() || (!it->first.empty() && host.inFlight >= perHost)) continue;
                int32_t number = host.queue.front();
                host.queue.pop_front();
                --queued_;
                ++host.inFlight;
                ++inFlight_;
                Entry& e = *entries_[number];
                e.state = Entry::State::InFlight;
                if (e.page.empty() && !heads_.empty()) {
                    const auto head = heads_.find(pageOf(e.request.url, e.request.texts ? *e.request.texts : noTexts));
                    if (head != heads_.end() && head->second == number) heads_.erase(head);
                }
                task.request = e.request;
                task.entry = number;
                task.generation = generation_;
                task.host = it->first;
                task.page = e.page;
                nextHost_ = it->first;
                endTold_ = false;
                return Next::Check;
            }
            // Every host with links waiting is busy: wait for a free place.
            wake_.wait(guard);
            continue;
        }
        if (stop_.load() == 0) {
            // A start with nothing to check (the link whose answer ends a
            // run tells it itself).
            endWhenAnswered(end);
            if (end.tell) return Next::RunEnded;
            // Links handed over a moment later (a batch run hands over each
            // page's links as it goes) are still taken by these threads
            // rather than waiting for the next start.
            // The idle time of the latest start counts.
            if (!idleSince) idleSince = std::chrono::steady_clock::now();
            if (wake_.wait_until(guard, *idleSince + std::chrono::milliseconds(settings_->idleMs)) ==
                std::cv_status::no_timeout)
                continue;
            if (queued_ > 0 || (inFlight_ == 0 && !endTold_)) continue;
        }
        leave(end);
        return Next::Leave;
    }
}

void LinkCheckList::refreshWorking()
{
    // The threads of a stopped run take no more links: links queued meanwhile
    // wait for the next start, which the program makes only while this is 0.
    const bool working = inFlight_ > 0 || (queued_ > 0 && stop_.load() == 0);
    working_.store(working ? active_.load() : 0);
}

int LinkCheckList::percentage() const
{
    std::size_t all = runDone_ + queued_ + inFlight_;
    return all == 0 ? 100 : static_cast<int>(runDone_ * 100 / all);
}

LinkCheckList::Progress LinkCheckList::finish(const Task& task, PageFetch fetched, ThreadEnd& end)
{
    std::lock_guard guard(lock_);
    RefreshWorking refresh{*this};
    --inFlight_;
    --hosts_[task.host].inFlight;
    wake_.notify_all();
    if (task.generation == generation_) answer(task, std::move(fetched));
    const Progress progress{percentage(), endsTold_};
    endWhenAnswered(end);
    return progress;
}

void LinkCheckList::answer(const Task& task, PageFetch fetched)
{
    Entry& e = *entries_[task.entry];
    if (fetched.outcome.cancelled) {
        // Checked again by the next run, before the links behind it.
        e.state = Entry::State::Queued;
        hosts_[task.host].queue.push_front(task.entry);
        ++queued_;
        return;
    }
    done(e, answerLink(fetched, e.request.url));
    if (auto waiting = pages_.find(task.page); !task.page.empty() && waiting != pages_.end()) {
        for (int32_t number : waiting->second) {
            Entry& link = *entries_[number];
            --queued_;
            done(link, answerLink(fetched, link.request.url));
        }
        pages_.erase(waiting);
    }
    if (!task.page.empty()) fetched_.insert_or_assign(task.page, KeptFetch{std::move(fetched), round_});
}

void LinkCheckList::endWhenAnswered(ThreadEnd& end)
{
    if (stop_.load() != 0 || queued_ > 0 || inFlight_ > 0 || endTold_) return;
    endTold_ = true;
    runDone_ = 0;
    end.tell = true;
    end.run = endsTold_++;
    end.kept.swap(kept_);
}

void LinkCheckList::done(Entry& e, LinkCheckOutcome outcome)
{
    e.state = Entry::State::Done;
    e.outcome = std::move(outcome);
    e.page = std::u16string();
    e.answeredIn = round_;
    if (e.round == round_ && e.countedIn != round_) {
        e.countedIn = round_;
        ++roundChecked_;
    }
    ++checked_;
    ++runDone_;
}

void LinkCheckList::addWaker(CURLM* multi)
{
    std::lock_guard guard(lock_);
    wakers_.insert(multi);
}

void LinkCheckList::removeWaker(CURLM* multi)
{
    std::lock_guard guard(lock_);
    wakers_.erase(multi);
}
