/*
 * Runs a page through OpenSP against the DTD its declaration names and turns the parser's events
 * into messages. validateAgainstDtd lets findKnownDoctype pick the DTD and prepare the text, puts
 * that text in a memory file and runs the event generator under a process-wide lock. The generator
 * calls MessageCollector, which converts error reports and adds up the work so that it can halt
 * the parse. The collector must be given its generator before the run, and its results are read
 * once the run has ended.
 */
#include "engine/sgml/dtdvalidation.h"

#include "engine/limits.h"
#include "engine/sgml/doctypes.h"
#include "engine/text.h"
#include "engine/timebudget.h"
#include "foundation/char16.h"
#include "foundation/numberformat.h"

// The parser library's interface is built with multi-byte characters.
#define SP_MULTI_BYTE 1
#include <OpenSP/ParserEventGeneratorKit.h>

#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

constexpr char dtdFolder[] = "/usr/share/xml/w3c-sgml-lib/schema/dtd";
constexpr int32_t sgmlIdBase = 50000;   // + the parser's message number

// One parse at a time: the parser library keeps tables of its own that are
// not meant for several threads.
std::mutex& parserLock()
{
    static std::mutex lock;
    return lock;
}

// The page in an anonymous memory file, which the parser reads by descriptor.
class MemoryFile {
public:
    // On failure the object holds descriptor -1 rather than throwing, so callers must check fd()
    // before use.
    explicit MemoryFile(const std::string& bytes) : fd_(memfd_create("zorp-sgml-page", MFD_CLOEXEC))
    {
        // write may take fewer bytes than asked, so the loop goes on from where the last call
        // stopped.
        std::size_t done = 0;
        while (fd_ >= 0 && done < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                close();
                return;
            }
            done += static_cast<std::size_t>(n);
        }
        // Writing leaves the file offset at the end; without the rewind a reader of this
        // descriptor would find no data.
        if (fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) != 0) close();
    }
    ~MemoryFile() { close(); }
    // The object owns its descriptor; a copy would close the same number a second time.
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    int fd() const { return fd_; }

private:
    void close()
    {
        if (fd_ >= 0) ::close(fd_);
        // Resetting to -1 keeps the destructor from closing again after the constructor has given
        // up.
        fd_ = -1;
    }
    int fd_;
};

// Each parser character is one code point; those beyond U+FFFF become two UTF-16 units.
std::u16string charsText(const SGMLApplication::Char* chars, std::size_t length)
{
    std::u16string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) EngineText::appendCodePoint(text, static_cast<char32_t>(chars[i]));
    return text;
}

// Reads a number that must be followed by `end` and moves `at` past both. The bound on `value`
// allows at most 999999999, which fits int32_t; a longer number stops at a digit instead of `end`
// and is refused. `at` may have moved on failure too, so callers pass a copy they can discard.
std::optional<int32_t> digitsAt(std::u16string_view text, std::size_t& at, char16_t end)
{
    std::size_t start = at;
    int64_t value = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && value < 100000000)
        value = value * 10 + (text[at++] - u'0');
    if (at == start || at >= text.size() || text[at] != end) return std::nullopt;
    ++at;
    return static_cast<int32_t>(value);
}

// One line of the parser's report: "<where>:<line>:<column>:" (column from 0),
// then for a message "<module>.<number>:<letter>: ", for a note " ", then the text.
struct ReportLine {
    int32_t line = 0;
    int32_t column = 0;   // from 0, in characters
    int32_t number = -1;
    std::u16string text;
};

// For "x:12:7:20.64:E: message" the colon after "x" is followed by 12 and 7, the line and column.
// "20" is all digits, so 64 becomes the number, and the "E: " is cut off to leave "message".
ReportLine parseReportLine(std::u16string_view report)
{
    constexpr auto npos = std::u16string_view::npos;
    ReportLine parsed;
    std::size_t rest = npos;
    // Each colon is tried in turn, because the part before the line number may hold colons itself.
    for (std::size_t colon = report.find(u':'); colon != npos; colon = report.find(u':', colon + 1)) {
        std::size_t at = colon + 1;
        auto line = digitsAt(report, at, u':');
        auto column = line ? digitsAt(report, at, u':') : std::nullopt;
        if (!column) continue;
        parsed.line = *line;
        parsed.column = *column;
        rest = at;
        break;
    }
    if (rest == npos) {   // no place: "<where>:<letter>: text"
        std::size_t marker = report.find(u": ");
        rest = marker == npos ? 0 : marker + 2;
    }
    std::u16string_view text = report.substr(rest);
    std::size_t dot = text.find(u'.');
    if (dot != std::u16string_view::npos) {
        std::size_t at = dot + 1;
        // The dot counts as the module separator only behind digits alone; otherwise a full stop
        // in the message's own text could be taken for it.
        bool module = dot > 0 && text.substr(0, dot).find_first_not_of(u"0123456789") == std::u16string_view::npos;
        if (auto number = module ? digitsAt(text, at, u':') : std::nullopt) {
            parsed.number = *number;
            text = text.substr(at);
        }
    }
    if (text.size() >= 3 && text[0] >= u'A' && text[0] <= u'Z' && text[1] == u':' && text[2] == u' ')
        text = text.substr(3);   // the kind: E error, W warning, I information...
    while (!text.empty() && text.front() == u' ') text = text.substr(1);
    parsed.text = text;
    return parsed;
}

// The parser counts characters; a line's UTF-16 column counts a character
// beyond U+FFFF twice.
int32_t utf16Column(const std::vector<std::u16string>& lines, int32_t line, int32_t characters)
{
    // A line that is not in the page cannot be measured, so the character count is returned as it
    // is.
    if (line < 1 || static_cast<std::size_t>(line) > lines.size() || characters < 1) return characters;
    const std::u16string& text = lines[static_cast<std::size_t>(line) - 1];
    std::size_t unit = 0;
    int32_t character = 1;
    for (; character < characters && unit < text.size(); ++character) {
        bool pair = unit + 1 < text.size() && text[unit] >= 0xD800 && text[unit] < 0xDC00 && text[unit + 1] >= 0xDC00 &&
                    text[unit + 1] < 0xE000;
        unit += pair ? 2 : 1;
    }
    // Both columns start at 1. With one pair before "ab", character 3 is reached after 2 + 1 units
    // and gives column 4. Characters past the line's end count one each: on "ab", character 5
    // gives 2 + 1 + 2 = 5.
    return static_cast<int32_t>(unit) + 1 + (characters - character);
}

// Receives the parser's events during run and keeps only messages and work counts. It refers to
// the caller's `lines` without copying them, so they must outlive it.
class MessageCollector : public SGMLApplication {
public:
    // `pageBytes` sets the parser's budget.
    MessageCollector(const std::vector<std::u16string>& lines, std::u16string category, std::u16string pageName,
                     std::size_t pageBytes)
        : lines_(lines), category_(std::move(category)), pageName_(std::move(pageName)),
          budget_(EngineLimits::sgmlWorkBase + EngineLimits::sgmlWorkPerByte * pageBytes), time_(pageBytes)
    {
    }

    // The parser's work is counted in the events it reports and the text they
    // carry: entities that expand to entities (a thousand levels of ten each)
    // make far more of them than the page holds. Past the budget, or past its
    // time, the parse is halted.
    void openEntityChange(const OpenEntityPtr& entity) override
    {
        // Error events carry only a position; this entity is what error() needs to turn it into a
        // line and column.
        entity_ = entity;
        spend(1);
    }
    void data(const DataEvent& event) override { spend(1 + event.data.len); }
    void sdata(const SdataEvent& event) override { spend(1 + event.text.len); }
    void pi(const PiEvent& event) override { spend(1 + event.data.len); }
    void endElement(const EndElementEvent&) override { spend(1); }
    void startElement(const StartElementEvent& event) override
    {
        // One unit for the element and one for each attribute, plus the length of the values: two
        // attributes with values of 3 and 5 characters cost 1 + 2 + 8 = 11.
        std::size_t units = 1;
        for (std::size_t i = 0; i < event.nAttributes; ++i) {
            const Attribute& a = event.attributes[i];
            ++units;
            if (a.type == Attribute::tokenized) units += a.tokens.len;
            if (a.type == Attribute::cdata)
                for (std::size_t c = 0; c < a.nCdataChunks; ++c) units += a.cdataChunks[c].data.len;
        }
        spend(units);
    }

    // Turns one report into one message. The report's first line gives the number and text, the
    // event itself gives the type and place, and any further lines are appended as notes.
    void error(const ErrorEvent& event) override
    {
        spend(1);
        if (messages_.size() >= EngineLimits::maxMessages) {
            if (generator_) generator_->halt();
            return;
        }
        // The report is copied into a string of its own, and the line views below point into it,
        // so it must stay unchanged until the notes are read.
        std::u16string report = charsText(event.message.ptr, event.message.len);
        std::vector<std::u16string_view> reportLines;
        for (std::size_t start = 0; start < report.size();) {
            std::size_t end = report.find(u'\n', start);
            if (end == std::u16string::npos) end = report.size();
            if (end > start) reportLines.push_back(std::u16string_view(report).substr(start, end - start));
            start = end + 1;
        }
        if (reportLines.empty()) return;
        ReportLine first = parseReportLine(reportLines.front());
        Message m;
        m.type = event.type == ErrorEvent::warning ? TypeWarning
                 : event.type == ErrorEvent::info  ? TypeMessage
                                                   : TypeError;
        m.category = category_;
        m.text = first.text;
        // Parser message 64, for example, gets ID 50064; without a number the ID stays -1.
        if (first.number >= 0) m.id = sgmlIdBase + first.number;
        if (entity_) {
            Location where(entity_, event.pos);
            // An error inside a DTD has a place in that file, not in the page, so its line and
            // character stay 0.
            bool inPage = charsText(where.filename.ptr, where.filename.len) == pageName_;
            if (inPage && where.lineNumber != static_cast<unsigned long>(-1)) {
                m.line = static_cast<int32_t>(where.lineNumber);
                m.character = utf16Column(lines_, m.line, static_cast<int32_t>(where.columnNumber));
            }
        }
        for (std::size_t i = 1; i < reportLines.size(); ++i) {
            ReportLine note = parseReportLine(reportLines[i]);
            m.text += u"; " + note.text;
            // Columns in the report's text start at 0, while utf16Column expects them from 1,
            // hence the + 1.
            if (note.line > 0)
                m.text += u": line " + formatInt(note.line) + u", column " +
                          formatInt(utf16Column(lines_, note.line, note.column + 1));
        }
        if (!m.text.empty() && m.text.back() != u'.') m.text += u'.';
        messages_.push_back(std::move(m));
    }

    void setGenerator(EventGenerator* generator) { generator_ = generator; }
    std::vector<Message>& messages() { return messages_; }
    bool stopped() const { return stopped_; }

private:
    // Adds to the work done and halts the parse once, when the budget or the time runs out.
    // `stopped_` guards against a second halt if more events arrive after the first.
    void spend(std::size_t units)
    {
        constexpr uint64_t timeLookEvery = 1024;
        spent_ += units;
        if (stopped_ || !generator_) return;
        // The clock is looked at only on every 1024th event, which keeps that cost out of most
        // calls.
        if (spent_ > budget_ || (++events_ % timeLookEvery == 0 && time_.spent())) {
            stopped_ = true;
            generator_->halt();
        }
    }

    const std::vector<std::u16string>& lines_;
    std::u16string category_;
    std::u16string pageName_;
    OpenEntityPtr entity_;
    EventGenerator* generator_ = nullptr;
    std::vector<Message> messages_;
    uint64_t budget_;
    uint64_t spent_ = 0;
    uint64_t events_ = 0;
    TimeBudget time_;
    bool stopped_ = false;
};

Message notice(std::u16string text, std::u16string category, int32_t type)
{
    Message m;
    m.type = type;
    m.text = std::move(text);
    m.category = std::move(category);
    return m;
}

// Every line, the last included, ends in one line feed, so the parser's line numbers match
// positions in `lines` plus 1.
std::u16string joined(const std::vector<std::u16string>& lines)
{
    std::u16string text;
    for (const auto& line : lines) {
        text += line;
        text += u'\n';
    }
    return text;
}

} // namespace

std::vector<Message> validateAgainstDtd(const std::vector<std::u16string>& lines, bool& complete)
{
    // Stays true when there is no known DTD, no catalog or no memory file; only a limit on work
    // turns it false.
    complete = true;
    DoctypeFinding doctype = findKnownDoctype(joined(lines));
    if (!doctype.dtd) return {};
    const std::u16string category = u"SGML->" + std::u16string(doctype.dtd->name);
    const std::string catalog = std::string(dtdFolder) + (doctype.dtd->xml ? "/xml.soc" : "/sgml.soc");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(catalog, ec))
        return {notice(u"The page was not checked against its DTD: the DTDs of the w3c-sgml-lib package are "
                       u"not installed.",
                       category, TypeWarning)};
    // From here on sizes are in UTF-8 bytes: the collector's budget grows with this string, not
    // with the UTF-16 text.
    const std::string pageText = toUtf8(doctype.text);
    MemoryFile page(pageText);
    if (page.fd() < 0) return {notice(u"The page could not be handed to the SGML parser.", category, TypeWarning)};

    std::vector<Message> messages;
    if (doctype.entitiesTooLarge) {
        complete = false;
        messages.push_back(partlyCheckedMessage(u"The entities that the internal subset of the document type declaration "
                                      u"declares expand to more text than the engine allows the SGML parser; the "
                                      u"subset was not read.",
                                      category));
    } else if (doctype.subsetDropped) {
        messages.push_back(notice(u"The internal subset of the document type declaration declares external entities; "
                                  u"it was not read, as the engine reads no files or addresses that a page names.",
                                  category, TypeWarning));
    }
    // The parser names the page by its descriptor number, so the same digits serve as the page
    // name the collector compares with.
    const std::string fd = std::to_string(page.fd());
    MessageCollector collector(lines, category, fromUtf8(fd), pageText.size());
    {
        // Declared first in this block, the guard is released last, after the generator and the
        // kit are destroyed. The collector's generator pointer dangles after the block, but
        // messages() and stopped() do not use it.
        std::lock_guard guard(parserLock());
        ParserEventGeneratorKit kit;
        // Only the DTD folder may be read; the catalog maps every public
        // identifier there, and public identifiers win over system ones.
        kit.setOption(ParserEventGeneratorKit::restrictFileReading);
        kit.setOption(ParserEventGeneratorKit::addSearchDir, dtdFolder);
        kit.setOption(ParserEventGeneratorKit::addCatalog, catalog.c_str());
        kit.setOption(ParserEventGeneratorKit::showErrorNumbers);
        if (doctype.dtd->xml) kit.setOption(ParserEventGeneratorKit::enableWarning, "xml");
        // OpenSP's OSFD storage manager reads from an open descriptor, so `page` must live until
        // the run is over. The encoding has to match the toUtf8 conversion above.
        std::string input = "<OSFD encoding=utf-8>" + fd;
        char* files[] = {input.data()};
        std::unique_ptr<EventGenerator> generator(kit.makeEventGenerator(1, files));
        generator->inhibitMessages(true);   // reported here, not on the standard error
        collector.setGenerator(generator.get());
        generator->run(collector);
    }
    // Added after any notice about the subset, so the reader learns first that it was left out.
    messages.insert(messages.end(), collector.messages().begin(), collector.messages().end());
    if (collector.stopped()) {
        complete = false;
        messages.push_back(partlyCheckedMessage(u"The SGML parser needed more work on this page than the engine allows: the "
                                      u"check against the DTD was stopped.",
                                      category));
    }
    return messages;
}

// Appends to `messages` and leaves those already there in place. A check that was not wanted
// counts as complete.
bool addDtdMessages(bool wanted, const std::vector<std::u16string>& lines, std::vector<Message>& messages)
{
    if (!wanted) return true;
    bool complete = true;
    std::vector<Message> found = validateAgainstDtd(lines, complete);
    messages.insert(messages.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return complete;
}
