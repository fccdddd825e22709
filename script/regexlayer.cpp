#include "script/regexlayer.h"

#include "foundation/char16.h"
#include "script/regextemplate.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <memory>

namespace {

static_assert(sizeof(PCRE2_UCHAR16) == sizeof(char16_t));

// Room for the whole match and 99 groups.
constexpr std::uint32_t OffsetPairs = 100;

PCRE2_SPTR16 units(const char16_t* text)
{
    return reinterpret_cast<PCRE2_SPTR16>(text);
}

[[noreturn]] void raisePcreError(int code, const char16_t* format = nullptr, std::size_t offset = 0)
{
    PCRE2_UCHAR16 buffer[256];
    const int n = pcre2_get_error_message(code, buffer, 256);
    std::u16string message(reinterpret_cast<const char16_t*>(buffer), n > 0 ? static_cast<std::size_t>(n) : 0);
    if (!format) throw RegExException(message);
    std::u16string text(format);
    const std::string number = std::to_string(offset);
    text += std::u16string(number.begin(), number.end());
    text += u": ";
    text += message;
    throw RegExException(text);
}

struct CodeDeleter {
    void operator()(pcre2_code_16* p) const { pcre2_code_free_16(p); }
    void operator()(pcre2_match_data_16* p) const { pcre2_match_data_free_16(p); }
    void operator()(pcre2_match_context_16* p) const { pcre2_match_context_free_16(p); }
    void operator()(pcre2_compile_context_16* p) const { pcre2_compile_context_free_16(p); }
};

// A pattern compiled for one call, with its match data and limits.
class Compiled {
public:
    // `validTexts`: every subject is valid UTF-16. Then the search skips
    // PCRE2's validity scan of the rest of the subject, which a loop over many
    // matches would otherwise repeat for each of them.
    Compiled(std::u16string_view pattern, std::int32_t flags, bool validTexts) : matchOptions(PCRE2_NOTEMPTY)
    {
        if (pattern.empty()) throw RegExException(u"A regular expression specified in RegEx is required");
        std::unique_ptr<pcre2_compile_context_16, CodeDeleter> context(pcre2_compile_context_create_16(nullptr));
        if (!context) throw RegExException(u"out of memory compiling a regular expression");
        pcre2_set_newline_16(context.get(), PCRE2_NEWLINE_ANY);
        std::uint32_t options = PCRE2_UTF;
        if (validTexts) matchOptions |= PCRE2_NO_UTF_CHECK;
        else options |= PCRE2_MATCH_INVALID_UTF;
        if (flags & RegEx::Caseless) options |= PCRE2_CASELESS;
        if (flags & RegEx::Multiline) options |= PCRE2_MULTILINE;
        if (flags & RegEx::DotAll) options |= PCRE2_DOTALL;
        int error = 0;
        PCRE2_SIZE offset = 0;
        code.reset(pcre2_compile_16(units(pattern.data()), pattern.size(), options, &error, &offset, context.get()));
        if (!code) raisePcreError(error, u"Error in regular expression at offset ", offset);
        data.reset(pcre2_match_data_create_16(OffsetPairs, nullptr));
        limits.reset(pcre2_match_context_create_16(nullptr));
        if (!data || !limits) throw RegExException(u"out of memory compiling a regular expression");
        pcre2_set_match_limit_16(limits.get(), RegEx::MatchLimit);
        pcre2_set_depth_limit_16(limits.get(), RegEx::DepthLimit);
        pcre2_set_heap_limit_16(limits.get(), RegEx::HeapLimitKiB);
    }

    // Searches subject[0..length) from `start`: the group count, or -1 for no
    // match (a match in which a group above 99 takes part counts as none).
    int search(const char16_t* subject, std::size_t length, std::size_t start)
    {
        const int rc = pcre2_match_16(code.get(), units(subject), length, start, matchOptions, data.get(),
                                      limits.get());
        if (rc == PCRE2_ERROR_NOMATCH || rc == 0) return -1;
        if (rc < 0) raisePcreError(rc);
        return rc - 1;
    }

    const PCRE2_SIZE* offsets() const { return pcre2_get_ovector_pointer_16(data.get()); }

    int groupNumber(std::u16string_view name) const
    {
        const std::u16string terminated(name);
        return pcre2_substring_number_from_name_16(code.get(), units(terminated.c_str()));
    }

    // How many code units before a start position the search may look at.
    std::size_t lookbehindUnits() const
    {
        std::uint32_t characters = 0;
        pcre2_pattern_info_16(code.get(), PCRE2_INFO_MAXLOOKBEHIND, &characters);
        // Two more characters for the line-start tests after CR LF; two units
        // per character for surrogate pairs, and one for a pair cut in two.
        return 2 * (static_cast<std::size_t>(characters) + 2) + 1;
    }

private:
    std::unique_ptr<pcre2_code_16, CodeDeleter> code;
    std::unique_ptr<pcre2_match_data_16, CodeDeleter> data;
    std::unique_ptr<pcre2_match_context_16, CodeDeleter> limits;
    std::uint32_t matchOptions;
};

// One match of the replace-all loop. The searched window is the tail of the
// replaced text followed by the rest of the subject; `start` and `end` are the
// match's place in the original subject.
class LoopMatch : public TemplateMatch {
public:
    LoopMatch(const Compiled& compiled, const char16_t* window, int count, std::u16string_view original,
              std::size_t start, std::size_t end)
        : compiled(compiled), window(window), count(count), original(original), start(start), end(end)
    {
    }

    int groupCount() const override { return count; }
    std::u16string_view group(int number) const override
    {
        if (number < 0 || number > count) return {};
        const PCRE2_SIZE* o = compiled.offsets();
        if (o[2 * number] == PCRE2_UNSET) return {};
        return {window + o[2 * number], o[2 * number + 1] - o[2 * number]};
    }
    int groupNumber(std::u16string_view name) const override { return compiled.groupNumber(name); }
    std::u16string_view before() const override { return original.substr(0, start); }
    std::u16string_view after() const override { return original.substr(end); }
    std::u16string_view subject() const override { return original; }

private:
    const Compiled& compiled;
    const char16_t* window;
    int count;
    std::u16string_view original;
    std::size_t start, end;
};

} // namespace

bool RegEx::isMatch(std::u16string_view pattern, std::int32_t flags, std::u16string_view subject)
{
    Compiled compiled(pattern, flags, isValidUtf16(subject));
    return compiled.search(subject.data(), subject.size(), 0) >= 0;
}

std::optional<std::u16string> RegEx::replaceAll(std::u16string_view pattern, std::int32_t flags,
                                                std::u16string_view subject, std::u16string_view replacement,
                                                std::size_t maxLength, const std::function<bool()>& stop)
{
    if (subject.size() > maxLength) return std::nullopt;
    // Inserted texts are pieces of the subject and the template: when both are
    // valid, so is every state of the subject.
    Compiled compiled(pattern, flags, isValidUtf16(subject) && isValidUtf16(replacement));
    // The buffer holds room for the context in front of the subject. Before
    // each search the tail of the replaced text is written over the part of
    // the subject already consumed, so the search sees the subject as it now
    // stands without copying what follows.
    const std::size_t room = compiled.lookbehindUnits();
    std::u16string buffer(room, u'\0');
    buffer += subject;
    std::u16string done;
    std::size_t position = 0;   // in the subject: where the unreplaced rest starts
    for (bool first = true; position <= subject.size(); first = false) {
        if (!first && stop && stop()) return std::nullopt;
        std::size_t context = std::min(room - 1, done.size());
        if (context < done.size() && isLowSurrogate(done[done.size() - context])) ++context;
        const std::size_t windowStart = room + position - context;
        std::copy(done.end() - static_cast<std::ptrdiff_t>(context), done.end(), buffer.begin() + windowStart);
        const char16_t* window = buffer.data() + windowStart;
        const int count = compiled.search(window, buffer.size() - windowStart, context);
        if (count < 0) break;
        const PCRE2_SIZE* o = compiled.offsets();
        const std::size_t matchStart = std::max<std::size_t>(o[0], context);
        const std::size_t matchEnd = std::max<std::size_t>(o[1], matchStart);
        if (matchEnd == context) break;   // a match reported empty by \K: nothing to replace
        const std::size_t start = position + matchStart - context;
        const std::size_t end = position + matchEnd - context;
        // What stays of the subject after this match counts against the bound too.
        const std::size_t after = subject.size() - end;
        if (done.size() + (start - position) + after > maxLength) return std::nullopt;
        done.append(subject.substr(position, start - position));
        if (!expandTemplate(done, replacement, LoopMatch(compiled, window, count, subject, start, end),
                            maxLength - after))
            return std::nullopt;
        position = end;
    }
    done.append(subject.substr(std::min(position, subject.size())));
    return done;
}
