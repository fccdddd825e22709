/*
 * Stores the options, texts and input lines of one run, addressed by number: flags from 2000,
 * integers from 5000, texts from 8000. Input arrives through setText as single lines (8002) or as
 * pieces of text (8010), and addLine holds both to the input limits. takeInput lends the lines to
 * a run, and linesVersion_ decides whether giveBackLines may put them back. Setting 5003 to 0
 * clears the input for another document.
 */
#include "engine/job.h"

#include "engine/limits.h"
#include "engine/text.h"

Job::Job() : EngineObject(HandleKind::Job)
{
    flags_.setWord(2000, 0x40000);
    // getInteger answers 0 for an id never set, and 0 would count as a named code page, so -1 is
    // stored from the start.
    integers_ = {{5008, -1}};
}

int32_t Job::getFlag(int32_t id, uint32_t mask)
{
    return id >= 2000 && id < 3000 ? flags_.get(id, mask) : -1;
}

int32_t Job::setFlag(int32_t id, uint32_t mask, bool value)
{
    if (id < 2000 || id >= 3000) return -1;
    flags_.set(id, mask, value);
    return 0;
}

int32_t Job::getInteger(int32_t id)
{
    if (id < 5000 || id >= 6000) return -1;
    auto it = integers_.find(id);
    return it == integers_.end() ? 0 : it->second;
}

int32_t Job::setInteger(int32_t id, int32_t value)
{
    if (id < 5000 || id >= 6000) return -1;
    if (id == 5003 && value == 0) {   // start the input afresh
        lines_.clear();
        indexedLines_.clear();
        openLine_ = pendingReturn_ = false;
        // Lines lent to a run carry the older number, so giveBackLines drops them instead of
        // undoing this reset.
        ++linesVersion_;
        lineChars_ = 0;
        refusedInput_ = false;
        sourceLines_.clear();   // the lines a run read from its file belong to that input
        hasSourceLines_ = false;
    }
    if (id == 5012) {   // room for the characters the input is about to grow by
        if (value > 0)
            lines_.reserve(lines_.text().size() + std::min<std::size_t>(value, EngineLimits::maxInputChars) + 1);
        return 0;
    }
    if (id == 5008 && value < 0) value = -1;
    integers_[id] = value;
    return 0;
}

const char16_t* Job::getText(int32_t id)
{
    return id >= 8000 && id < 9000 && id != 8002 && id != 8009 ? texts_.get(id) : nullptr;
}

bool Job::addLine(std::u16string_view line, bool continues)
{
    // The count grows before the test and is not taken back on refusal, so once the character
    // limit is passed further lines fail until 5003 is set to 0.
    lineChars_ += line.size() + (continues ? 0 : 1);
    if ((!continues && lines_.size() >= EngineLimits::maxInputLines) || lineChars_ > EngineLimits::maxInputChars) {
        refusedInput_ = true;
        return false;
    }
    if (continues) lines_.extendLast(line);
    else lines_.push_back(line);
    ++linesVersion_;
    return true;
}

int32_t Job::addText(std::u16string_view text)
{
    // Lines are cut at each line end ("\r\n", "\r" or "\n"); one at the very
    // end starts no further line. A text may go on where the last one ended.
    // Each unit of the text takes at most one in the job's, and a line it
    // begins one more for its end.
    lines_.reserve(lines_.text().size() + text.size() + (openLine_ ? 0 : 1));
    // A "\r\n" may be split over two texts: after "a\r", the text "\nb" starts at 1 and gives the
    // line "b" with no empty line before it. An empty text between them leaves the flag standing.
    std::size_t start = pendingReturn_ && text.starts_with(u'\n') ? 1 : 0;
    if (!text.empty()) pendingReturn_ = false;
    while (start < text.size()) {
        const std::size_t stop = EngineText::findLineEnd(text, start);
        if (!addLine(text.substr(start, stop - start), openLine_)) return -1;
        // Without a line end the line stays open: "ab" followed by "c\n" gives the single line
        // "abc".
        openLine_ = stop == text.size();
        if (openLine_) break;
        if (text[stop] == u'\r' && stop + 1 == text.size()) pendingReturn_ = true;
        start = stop + (text.substr(stop).starts_with(u"\r\n") ? 2 : 1);
    }
    return 0;
}

int32_t Job::setText(int32_t id, const char16_t* text)
{
    if (id == 8002) {
        openLine_ = pendingReturn_ = false;
        return addLine(text ? std::u16string_view(text) : std::u16string_view()) ? 0 : -1;
    }
    if (id == 8010) return addText(text ? std::u16string_view(text) : std::u16string_view());
    std::u16string value = text ? text : u"";
    if (id == 8009) {
        if (headers_.size() >= 1000) return -1;
        headers_.push_back(std::move(value));
        return 0;
    }
    // 8007 can be read but not set here; setErrorText writes it.
    if (id < 8000 || id >= 9000 || id == 8007) return -1;
    texts_.set(id, std::move(value));
    return 0;
}

const char16_t* Job::getIndexedText(int32_t id, int32_t index)
{
    if (id != 10000 || index < 0) return nullptr;
    // The sizes are compared too because takeInput empties lines_ without changing the version.
    if (!hasSourceLines_ && (indexedLines_.size() != lines_.size() || indexedVersion_ != linesVersion_)) {
        indexedLines_ = lines_.toVector();
        indexedVersion_ = linesVersion_;
    }
    const auto& lines = hasSourceLines_ ? sourceLines_ : indexedLines_;
    return static_cast<std::size_t>(index) < lines.size() ? lines[index].c_str() : nullptr;
}

JobInput Job::takeInput()
{
    JobInput in;
    auto integer = [&](int32_t id, int32_t fallback) {
        auto it = integers_.find(id);
        return it == integers_.end() ? fallback : it->second;
    };
    in.kind = integer(5001, 0);
    in.inputSource = integer(5000, 0);
    in.mode = integer(5004, 0);
    in.codePage = integer(5008, -1);
    in.flags2000 = flags_.word(2000);
    in.flags2002 = flags_.word(2002);
    in.target = texts_.value(8000);
    in.sourceAddress = texts_.value(8004);
    in.charset = texts_.value(8006);
    in.contentType = texts_.value(8008);
    in.lines = std::move(lines_);
    lines_.clear();
    // No last line remains for a following text to extend, so the next one must begin a new line.
    openLine_ = pendingReturn_ = false;   // a run ends the text given
    in.linesVersion = linesVersion_;
    in.refusedInput = refusedInput_;
    return in;
}

void Job::giveBackLines(TextLines lines, uint64_t version)
{
    // Lines lent at version 4 are dropped if an addLine has since made it 5.
    if (version == linesVersion_) lines_ = std::move(lines);
}

void Job::setSourceLines(std::vector<std::u16string> lines)
{
    sourceLines_ = std::move(lines);
    hasSourceLines_ = true;
}

void Job::setErrorText(std::u16string text) { texts_.set(8007, std::move(text)); }
