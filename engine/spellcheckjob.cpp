/*
 * Flattens a document into one string, lets the speller split it into words, and turns rejected or
 * repeated words into warnings at their source places. Each character of the flat text carries its
 * source offset, which leads a word back to its line and column. The speller gives words without
 * positions, so a cursor moving forward through the flat text finds each one again. The counts go
 * on after the message list is full.
 */
#include "engine/spellcheckjob.h"

#include "engine/limits.h"
#include "engine/markupscan.h"
#include "engine/spellservice.h"
#include "engine/validator.h"
#include "foundation/strstorew.h"
#include "foundation/textmatch.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The text content of a document as one text, character references decoded,
// with the source offset of each of its characters (offsets count each line
// and its line break).
class TextContent : public MarkupVisitor {
public:
    TextContent(const std::vector<std::u16string>& lines, bool markup) : markup_(markup)
    {
        // Lines "ab" and "c" start at offsets 0 and 3, the break taking offset 2.
        std::size_t offset = 0;
        for (const auto& line : lines) {
            lineStarts_.push_back(offset);
            offset += line.size() + 1;
        }
        // The scan calls text() back, which reads lineStarts_, so every line start must be known
        // by now.
        if (markup) {
            scanMarkup(lines, *this);
        } else {
            for (std::size_t i = 0; i < lines.size(); ++i) append(lines[i], lineStarts_[i]);
        }
    }

    void tag(const MarkupTag&) override {}
    void text(std::u16string_view run, int32_t line, int32_t column) override
    {
        append(run, lineStarts_[static_cast<std::size_t>(line - 1)] + static_cast<std::size_t>(column - 1));
    }

    const std::u16string& text() const { return text_; }

    // The 1-based line and character of the source of text()[at, at + length),
    // and the length it has in the source.
    void place(std::size_t at, std::size_t length, Message& m) const
    {
        // Needs a length of at least 1; the word loop stops at an empty word, so none gets here.
        std::size_t first = origin_[at];
        std::size_t last = origin_[at + length - 1];
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), first);
        std::size_t line = static_cast<std::size_t>(it - lineStarts_.begin()) - 1;
        m.line = static_cast<int32_t>(line + 1);
        m.character = static_cast<int32_t>(first - lineStarts_[line] + 1);
        // For "a&eacute;" the text has two characters with origins 0 and 1, and the reference is 8
        // long: 1 - 0 + 8 = 9.
        m.length = static_cast<int32_t>(last - first + lastLength(last));
    }

private:
    // A decoded reference stands for its whole "&...;" in the source.
    std::size_t lastLength(std::size_t sourceOffset) const
    {
        auto it = referenceLengths_.find(sourceOffset);
        return it == referenceLengths_.end() ? 1 : it->second;
    }

    // `run` lies in a NUL-terminated source text, as the reference decoder needs.
    void append(std::u16string_view run, std::size_t sourceOffset)
    {
        for (std::size_t i = 0; i < run.size(); ++i) {
            char16_t c = run[i];
            unsigned consumed = 0;
            if (markup_ && c == u'&') {
                char16_t decoded = StrStoreW::decodeCharacterReference(run.data() + i + 1, &consumed, 0, nullptr);
                // The decoder sees past the run's end, so a reference reaching beyond it is
                // refused and its "&" kept as a plain character.
                if (decoded && i + 1 + consumed <= run.size()) {
                    text_ += decoded;
                    origin_.push_back(sourceOffset + i);
                    referenceLengths_[sourceOffset + i] = consumed + 1;
                    // The loop's own increment steps over the "&", this over the rest: 4 for
                    // "&amp;".
                    i += consumed;
                    continue;
                }
            }
            text_ += c;
            origin_.push_back(sourceOffset + i);
        }
        // Runs apart in the source are apart in the text.
        text_ += u' ';
        // The added space needs an origin too, or origin_ and text_ would no longer match index
        // for index.
        origin_.push_back(sourceOffset + (run.empty() ? 0 : run.size() - 1));
    }

    bool markup_;
    std::vector<std::size_t> lineStarts_;
    std::u16string text_;
    std::vector<std::size_t> origin_;
    std::unordered_map<std::size_t, std::size_t> referenceLengths_;
};

Message spellingMessage(std::u16string text)
{
    Message m;
    m.type = TypeWarning;
    m.text = std::move(text);
    m.category = u"Spelling";
    return m;
}

class SpellingMessages {
public:
    explicit SpellingMessages(ResultData& result) : result_(result) {}

    void add(Message m)
    {
        // Keeps the last slot for the closing notice: with a maximum of 5, four messages fit and
        // the fifth is the notice. Messages already in the result count as well.
        if (result_.messages.size() + 1 < EngineLimits::maxMessages) {
            result_.messages.push_back(std::move(m));
        } else if (!full_) {
            full_ = true;
            Message last;
            last.type = TypeMessage;
            last.flags = MessageHasNote;
            last.text = u"Too many spelling messages: the rest are counted but not listed.";
            last.category = u"Spelling";
            result_.messages.push_back(std::move(last));
            result_.note = u"The document's spelling messages were only partly listed.";
        }
    }

private:
    ResultData& result_;
    bool full_ = false;
};

} // namespace

bool spellCheckDocument(const DocumentText& document, bool repeatedWords, ResultData& result, std::u16string& error)
{
    // Replaces the whole result first, so the links are there even when the spelling check then
    // fails.
    result = extractLinksOnly(document);
    TextContent content(document.lines, document.kind != DocumentKind::Text);
    const std::u16string& text = content.text();

    // Holds the spelling lock until the function returns, so the text is prepared before it.
    SpellSession speller;
    if (!speller.available() || speller.mainDictionaryCount() <= 0) {
        error = u"The spelling cannot be checked: no spell checker with a dictionary is available.";
        return false;
    }
    if (!speller.startWords(text.c_str())) {
        error = u"The spelling cannot be checked: the spell checker cannot split the text into words.";
        return false;
    }
    result.misspellings = 0;
    // -1 marks a count that was not asked for, as distinct from none found.
    result.repeatedWords = repeatedWords ? 0 : -1;
    SpellingMessages messages(result);
    std::unordered_map<std::u16string, bool> verdicts;   // word -> acceptable
    std::u16string previous;
    std::size_t cursor = 0;
    for (const char16_t* next = speller.nextWord(); next && *next; next = speller.nextWord()) {
        std::u16string word(next);
        bool adjacent = speller.otherCharactersBeforeWord() == 0;
        // Searching from the cursor gives a word's second occurrence its own place. A word not
        // found leaves the cursor alone, and its message goes out without a place.
        std::size_t at = text.find(word, cursor);
        auto placed = [&](Message m) {
            if (at != std::u16string::npos) content.place(at, word.size(), m);
            return m;
        };
        if (at != std::u16string::npos) cursor = at + word.size();

        // The first word meets an empty `previous` and cannot match. A word written three times in
        // a row counts as two repeats.
        if (repeatedWords && adjacent && TextMatch::equal(previous, word, true)) {
            ++result.repeatedWords;
            messages.add(placed(spellingMessage(u"Repeated word: \"" + word + u"\"")));
        }
        auto verdict = verdicts.find(word);
        if (verdict == verdicts.end()) {
            // The second request is made only when the first refuses the word; the joint answer is
            // kept, so later occurrences ask nothing.
            bool acceptable = speller.wordAcceptable(word.c_str()) || speller.ignoredAfterCheck(word.c_str());
            verdict = verdicts.emplace(word, acceptable).first;
        }
        if (!verdict->second) {
            ++result.misspellings;
            messages.add(placed(spellingMessage(u"Possible misspelling: \"" + word + u"\"")));
        }
        // Must come last, since the messages above still read `word`.
        previous = std::move(word);
    }
    speller.endWords();
    return true;
}
