#include "engine/tagbound.h"

#include "engine/limits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t none = std::string::npos;

// Where a reader of a tag stands, for the two readers: the HTML standard's
// tokenizer (libgumbo) and HTML Tidy's lexer. Each state stands for every
// reading of the page that is in it at the same place: from there on they read
// alike, so one count (the highest) serves them all.
enum Mode : uint8_t {
    GEndSlash,        // "</" read, a letter follows
    GName,
    GBeforeName,
    GAttrName,
    GAfterName,
    GBeforeValue,
    GDoubleQuoted,
    GSingleQuoted,
    GUnquoted,
    GAfterQuoted,
    GSelfClosing,
    TName,
    TBeforeAttr,
    TLess,            // "<" where an attribute could start: server code, or the tag's end
    TSlash,
    TAttrName,
    TAttrNameDash,    // the name's last character is "-": a quote ends it
    TAfterName,
    TAfterEquals,
    TDoubleQuoted,
    TSingleQuoted,
    TUnquoted,
    TServerFirst,     // a value starting with "<"
    TServer,
    TServerRule,      // one starting with "<%", "<?" or "<@": only ">" ends it
    TServerDouble,
    TServerSingle,
    TServerRuleDouble,
    TServerRuleSingle,
    TAsp,             // "<%" code in the tag, an attribute of its own
    TAspPercent,
    TPhp,             // "<?" code in the tag, likewise
    TPhpQuestion,
    modeCount,
    Ended = modeCount
};

struct Reader {
    uint32_t attributes = 0;
    std::size_t tag = none;       // offset of the tag's "<"
    std::size_t cutFrom = none;   // offset of its first attribute past the bound
};

struct Step {
    Mode next;
    bool attribute = false;   // an attribute starts at the character
    bool reconsume = false;   // the character is read again in `next`
};

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool tidyNameChar(char c)
{
    return letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c == '_';
}
bool quote(char c) { return c == '"' || c == '\''; }
// Where an XML name may start: a letter, "_", ":" or a character past ASCII.
bool xmlNameStart(char c) { return letter(c) || c == '_' || c == ':' || (static_cast<unsigned char>(c) & 0x80); }

Step step(Mode m, char c)
{
    switch (m) {
    // The HTML standard's tokenizer, in its states of a start or end tag.
    case GEndSlash: return {GName};
    case GName:
        if (space(c)) return {GBeforeName};
        if (c == '/') return {GSelfClosing};
        return {c == '>' ? Ended : GName};
    case GBeforeName:
        if (space(c)) return {GBeforeName};
        if (c == '/') return {GSelfClosing};
        if (c == '>') return {Ended};
        return {GAttrName, true};
    case GAttrName:
        if (space(c)) return {GAfterName};
        if (c == '/') return {GSelfClosing};
        if (c == '=') return {GBeforeValue};
        return {c == '>' ? Ended : GAttrName};
    case GAfterName:
        if (space(c)) return {GAfterName};
        if (c == '/') return {GSelfClosing};
        if (c == '=') return {GBeforeValue};
        if (c == '>') return {Ended};
        return {GAttrName, true};
    case GBeforeValue:
        if (space(c)) return {GBeforeValue};
        if (c == '"') return {GDoubleQuoted};
        if (c == '\'') return {GSingleQuoted};
        return {c == '>' ? Ended : GUnquoted};
    case GDoubleQuoted: return {c == '"' ? GAfterQuoted : GDoubleQuoted};
    case GSingleQuoted: return {c == '\'' ? GAfterQuoted : GSingleQuoted};
    case GUnquoted:
        if (space(c)) return {GBeforeName};
        return {c == '>' ? Ended : GUnquoted};
    case GAfterQuoted:
        if (space(c)) return {GBeforeName};
        if (c == '/') return {GSelfClosing};
        if (c == '>') return {Ended};
        return {GBeforeName, false, true};
    case GSelfClosing:
        if (c == '>') return {Ended};
        return {GBeforeName, false, true};
    // HTML Tidy's lexer: the tag's name, then its attributes one by one.
    case TName: return tidyNameChar(c) ? Step{TName} : Step{TBeforeAttr, false, true};
    case TBeforeAttr:
        if (c == '/') return {TSlash};
        if (c == '>') return {Ended};
        if (c == '<') return {TLess};
        if (c == '=' || quote(c) || space(c)) return {TBeforeAttr};
        return {c == '-' ? TAttrNameDash : TAttrName, true};
    case TLess:
        if (c == '%') return {TAsp, true};
        if (c == '?') return {TPhp, true};
        return {Ended};
    case TSlash:
        if (c == '>') return {Ended};
        return {TAttrName, true, true};
    case TAttrName:
    case TAttrNameDash:
        if (c == '=' || c == '>' || c == '<' || (m == TAttrNameDash && quote(c))) return {TAfterName, false, true};
        if (space(c)) return {TAfterName};
        return {c == '-' ? TAttrNameDash : TAttrName};
    case TAfterName:
        if (space(c)) return {TAfterName};
        if (c == '=' || quote(c)) return {TAfterEquals};
        return {TBeforeAttr, false, true};
    case TAfterEquals:
        if (space(c)) return {TAfterEquals};
        if (c == '"') return {TDoubleQuoted};
        if (c == '\'') return {TSingleQuoted};
        if (c == '<') return {TServerFirst};
        return {TUnquoted, false, true};
    case TDoubleQuoted: return {c == '"' ? TBeforeAttr : TDoubleQuoted};
    case TSingleQuoted: return {c == '\'' ? TBeforeAttr : TSingleQuoted};
    case TUnquoted:
        if (c == '>' || c == '<') return {Ended};
        return {space(c) ? TBeforeAttr : TUnquoted};
    case TServerFirst: return {c == '%' || c == '?' || c == '@' ? TServerRule : TServer};
    case TServer:
        if (c == '>') return {Ended};
        if (space(c)) return {TBeforeAttr};
        if (c == '"') return {TServerDouble};
        return {c == '\'' ? TServerSingle : TServer};
    case TServerRule:
        if (c == '>') return {TBeforeAttr};
        if (c == '"') return {TServerRuleDouble};
        return {c == '\'' ? TServerRuleSingle : TServerRule};
    case TServerDouble: return {c == '"' ? TServer : c == '>' ? Ended : TServerDouble};
    case TServerSingle: return {c == '\'' ? TServer : c == '>' ? Ended : TServerSingle};
    case TServerRuleDouble: return {c == '"' ? TServerRule : c == '>' ? Ended : TServerRuleDouble};
    case TServerRuleSingle: return {c == '\'' ? TServerRule : c == '>' ? Ended : TServerRuleSingle};
    case TAsp: return {c == '%' ? TAspPercent : TAsp};
    case TAspPercent: return {c == '>' ? TBeforeAttr : TAsp};
    case TPhp: return {c == '?' ? TPhpQuestion : TPhp};
    case TPhpQuestion: return {c == '>' ? TBeforeAttr : TPhp};
    case modeCount: break;
    }
    return {Ended};
}

// One reading of the text: the tags past the bound, as ranges of bytes that
// the copy writes as spaces.
class TagReaders {
public:
    explicit TagReaders(const std::string& text) : text_(text) {}

    void run()
    {
        const std::size_t size = text_.size();
        std::size_t i = 0;
        while (i < size) {
            if (live_.empty()) {
                // Nothing read as a tag: on to the next "<".
                const void* at = std::memchr(text_.data() + i, '<', size - i);
                if (!at) break;
                i = static_cast<std::size_t>(static_cast<const char*>(at) - text_.data());
            }
            const char c = text_[i];
            for (Mode m : live_) advance(m, c, i);
            // Any "<" before a name may open a tag, whatever the readers made
            // of the text before it; "</" does for the HTML parser, whose end
            // tags hold attributes too.
            if (c == '<' && i + 1 < size) {
                if (xmlNameStart(text_[i + 1])) {
                    enter(GName, Reader{0, i, none});
                    enter(TName, Reader{0, i, none});
                } else if (text_[i + 1] == '/' && i + 2 < size && letter(text_[i + 2])) {
                    enter(GEndSlash, Reader{0, i, none});
                }
            }
            swapIn();
            ++i;
        }
        for (Mode m : live_) ended(readers_[m], size);
    }

    std::vector<std::pair<std::size_t, std::size_t>>& cuts() { return cuts_; }
    std::size_t firstTag() const { return firstTag_; }

private:
    void advance(Mode m, char c, std::size_t at)
    {
        Reader r = readers_[m];
        for (int reads = 0;; ++reads) {
            Step s = step(m, c);
            if (s.attribute && ++r.attributes > EngineLimits::maxTagAttributes && r.cutFrom == none) {
                // Tidy's "<%" and "<?" attributes and a name starting "/"
                // begin at the character before.
                r.cutFrom = (m == TLess || (m == TSlash && s.reconsume)) ? at - 1 : at;
                firstTag_ = std::min(firstTag_, r.tag);
            }
            if (s.next == Ended) {
                // Tidy's tag ended by a "<" keeps it: it may open the next tag.
                ended(r, m == TLess ? at - 1 : at);
                return;
            }
            m = s.next;
            if (!s.reconsume || reads == 3) break;
        }
        enter(m, r);
    }

    void enter(Mode m, const Reader& r)
    {
        Reader& n = next_[m];
        if (!nextLive_[m]) {
            nextLive_[m] = true;
            nextModes_.push_back(m);
            n = r;
            return;
        }
        if (r.attributes > n.attributes) {
            n.attributes = r.attributes;
            n.tag = r.tag;
        }
        n.cutFrom = std::min(n.cutFrom, r.cutFrom);
    }

    void ended(const Reader& r, std::size_t end)
    {
        // A tag closing itself ("/>") keeps saying so.
        if (end < text_.size() && text_[end] == '>' && end > 0 && text_[end - 1] == '/') --end;
        if (r.cutFrom != none && end > r.cutFrom) cuts_.emplace_back(r.cutFrom, end);
    }

    void swapIn()
    {
        for (Mode m : nextModes_) {
            readers_[m] = next_[m];
            nextLive_[m] = false;
        }
        live_.swap(nextModes_);
        nextModes_.clear();
    }

    const std::string& text_;
    std::array<Reader, modeCount> readers_{};
    std::array<Reader, modeCount> next_{};
    std::array<bool, modeCount> nextLive_{};
    std::vector<Mode> live_, nextModes_;
    std::vector<std::pair<std::size_t, std::size_t>> cuts_;
    std::size_t firstTag_ = none;
};

// The text with the ranges written as spaces: one for each character, line
// ends kept, so that lines and columns stay.
void blank(std::string& text, std::vector<std::pair<std::size_t, std::size_t>>& ranges)
{
    std::sort(ranges.begin(), ranges.end());
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (const auto& [from, to] : ranges) {
        if (to <= at) continue;
        std::size_t start = std::max(from, at);
        out.append(text, at, start - at);
        for (std::size_t i = start; i < to; ++i) {
            char c = text[i];
            if (c == '\n' || c == '\r') out += c;
            else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out += ' ';
        }
        at = to;
    }
    out.append(text, at, std::string::npos);
    text = std::move(out);
}

// The 1-based line and code point column of a byte offset.
void place(const std::string& text, std::size_t offset, int32_t& line, int32_t& column)
{
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
}

} // namespace

TagBound boundTags(std::string utf8)
{
    // Written as spaces, a tag's surplus may leave another reading of the text
    // around it over the bound: the copy is read again, a few times at most.
    constexpr int rounds = 3;
    TagBound bound;
    bound.copy = std::move(utf8);
    for (int round = 0; round <= rounds; ++round) {
        TagReaders readers(bound.copy);
        readers.run();
        if (readers.cuts().empty()) return bound;
        if (round == 0) place(bound.copy, readers.firstTag(), bound.line, bound.column);
        if (round == rounds) break;
        blank(bound.copy, readers.cuts());
        bound.cut = true;
    }
    bound.unbounded = true;
    bound.copy.clear();
    return bound;
}
