#include "engine/sgml/entityexpansion.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

bool letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The names a reference at `at` (behind "&" or "%") may stand for: the SGML
// declarations of HTML differ in the characters a name may hold (".-" or
// ".-_:"), and XML names run to their ";". Every reading is counted.
std::vector<std::u16string_view> namesAt(std::u16string_view text, std::size_t at)
{
    std::vector<std::u16string_view> names;
    if (at >= text.size()) return names;
    const auto run = [&](auto nameChar) {
        std::size_t end = at;
        while (end < text.size() && nameChar(text[end])) ++end;
        return text.substr(at, end - at);
    };
    if (letter(text[at])) {
        names.push_back(run([](char16_t c) { return letter(c) || digit(c) || c == u'.' || c == u'-'; }));
        std::u16string_view wider =
            run([](char16_t c) { return letter(c) || digit(c) || c == u'.' || c == u'-' || c == u'_' || c == u':'; });
        if (wider.size() != names.back().size()) names.push_back(wider);
    }
    constexpr std::size_t longestXmlName = 256;
    std::size_t semicolon = text.substr(at, longestXmlName).find(u';');
    if (semicolon != std::u16string_view::npos && semicolon > 0) {
        std::u16string_view xml = text.substr(at, semicolon);
        if (std::none_of(xml.begin(), xml.end(), space) &&
            std::find(names.begin(), names.end(), xml) == names.end())
            names.push_back(xml);
    }
    return names;
}

bool startsWithNoCase(std::u16string_view text, std::size_t at, std::u16string_view word)
{
    if (at + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char16_t c = text[at + i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c != word[i]) return false;
    }
    return true;
}

struct Declaration {
    std::u16string_view text;   // the replacement text as written
};

// The entities of one kind (general or parameter) by name: every declaration
// of a name is kept, and the largest of them counts.
using Entities = std::unordered_map<std::u16string_view, std::vector<Declaration>>;

class Expansion {
public:
    Expansion(std::u16string_view page, uint64_t limit) : page_(page), limit_(limit) {}

    void declare(std::size_t begin, std::size_t end)
    {
        std::u16string_view subset = page_.substr(begin, end - begin);
        for (std::size_t at = 0; (at = findNoCase(subset, at, u"<!entity")) != std::u16string_view::npos;) {
            at += 8;
            std::size_t i = skip(subset, at);
            bool parameter = false;
            if (i < subset.size() && subset[i] == u'%' && i + 1 < subset.size() && space(subset[i + 1])) {
                parameter = true;
                i = skip(subset, i + 1);
            }
            std::size_t nameEnd = i;
            while (nameEnd < subset.size() && !space(subset[nameEnd]) && subset[nameEnd] != u'"' &&
                   subset[nameEnd] != u'\'' && subset[nameEnd] != u'>')
                ++nameEnd;
            std::u16string_view name = subset.substr(i, nameEnd - i);
            i = skip(subset, nameEnd);
            // A keyword may stand before the text ("CDATA", "SDATA", "PI"...).
            if (i < subset.size() && letter(subset[i])) {
                while (i < subset.size() && letter(subset[i])) ++i;
                i = skip(subset, i);
            }
            if (name.empty() || i >= subset.size() || (subset[i] != u'"' && subset[i] != u'\'')) continue;
            // SGML's default entity stands for every general entity not declared.
            if (!parameter && name.size() == defaultName.size() && startsWithNoCase(name, 0, u"#default"))
                name = defaultName;
            std::size_t close = subset.find(subset[i], i + 1);
            if (close == std::u16string_view::npos) close = subset.size();
            (parameter ? parameters_ : general_)[name].push_back({subset.substr(i + 1, close - i - 1)});
        }
    }

    // Every reference in `text` to a declared entity, by its full expansion.
    uint64_t references(std::u16string_view text)
    {
        uint64_t total = 0;
        for (std::size_t at = 0; at < text.size() && total <= limit_; ++at) {
            if (text[at] != u'&' && text[at] != u'%') continue;
            Entities& kind = text[at] == u'&' ? general_ : parameters_;
            uint64_t most = 0;
            for (std::u16string_view name : namesAt(text, at + 1)) most = std::max(most, expansionOf(kind, name));
            total = add(total, most);
        }
        return total;
    }

private:
    static constexpr std::u16string_view defaultName = u"#DEFAULT";

    uint64_t add(uint64_t a, uint64_t b) const { return std::min(a + b, limit_ + 1); }

    // The declarations a reference reads, and their key: the default entity's
    // for a general entity not declared.
    Entities::iterator lookup(Entities& kind, std::u16string_view& name)
    {
        auto found = kind.find(name);
        if (found == kind.end() && &kind == &general_) {
            found = kind.find(defaultName);
            if (found != kind.end()) name = defaultName;
        }
        return found;
    }

    static std::size_t skip(std::u16string_view text, std::size_t at)
    {
        while (at < text.size() && space(text[at])) ++at;
        return at;
    }

    static std::size_t findNoCase(std::u16string_view text, std::size_t from, std::u16string_view word)
    {
        for (std::size_t at = text.find(u'<', from); at != std::u16string_view::npos; at = text.find(u'<', at + 1))
            if (startsWithNoCase(text, at, word)) return at;
        return std::u16string_view::npos;
    }

    // The characters one reference to the entity makes the parser read: its
    // text and, in turn, what its references expand to. An entity that
    // refers to itself, however far round, counts as past the limit.
    uint64_t expansionOf(Entities& kind, std::u16string_view name)
    {
        auto found = lookup(kind, name);
        if (found == kind.end()) return 0;
        const Key key{&kind, name};
        if (auto done = known_.find(key); done != known_.end()) return done->second;
        // Depth first without recursion: a chain of references may be as long
        // as the subset.
        struct Frame {
            Key key;
            std::vector<Declaration>* declarations;
            std::size_t declaration = 0;
            std::size_t at = 0;         // in the declaration's text
            uint64_t current = 0;       // of the declaration read
            uint64_t most = 0;          // of the declarations read
        };
        std::vector<Frame> stack;
        known_[key] = limit_ + 1;   // while it is read: a reference back to it loops
        stack.push_back({key, &found->second});
        uint64_t result = 0;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.declaration == f.declarations->size()) {
                known_[f.key] = f.most;
                result = f.most;
                stack.pop_back();
                if (!stack.empty()) stack.back().current = add(stack.back().current, result);
                continue;
            }
            std::u16string_view text = (*f.declarations)[f.declaration].text;
            if (f.at == 0 && f.current == 0) f.current = std::min<uint64_t>(text.size(), limit_ + 1);
            bool descended = false;
            while (f.at < text.size() && !descended) {
                const std::size_t at = f.at++;
                if (text[at] != u'&' && text[at] != u'%') continue;
                Entities& refKind = text[at] == u'&' ? general_ : parameters_;
                for (std::u16string_view refName : namesAt(text, at + 1)) {
                    auto ref = lookup(refKind, refName);
                    if (ref == refKind.end()) continue;
                    const Key refKey{&refKind, refName};
                    if (auto done = known_.find(refKey); done != known_.end()) {
                        f.current = add(f.current, done->second);
                        continue;
                    }
                    // Read it first, then this reference again.
                    known_[refKey] = limit_ + 1;
                    f.at = at;
                    stack.push_back({refKey, &ref->second});
                    descended = true;
                    break;
                }
            }
            if (descended) continue;
            f.most = std::max(f.most, f.current);
            ++f.declaration;
            f.at = 0;
            f.current = 0;
        }
        return known_[key];
    }

    struct Key {
        const Entities* kind;
        std::u16string_view name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<std::u16string_view>()(k.name) ^ reinterpret_cast<std::uintptr_t>(k.kind);
        }
    };

    std::u16string_view page_;
    uint64_t limit_;
    Entities general_, parameters_;
    std::unordered_map<Key, uint64_t, KeyHash> known_;
};

} // namespace

uint64_t entityExpansion(std::u16string_view page, std::size_t subsetBegin, std::size_t subsetEnd, uint64_t limit)
{
    Expansion expansion(page, limit);
    expansion.declare(subsetBegin, subsetEnd);
    return expansion.references(page);
}
