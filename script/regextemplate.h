#pragma once
// The replacement template of replaceRegEx: $$ \$ \\, $n and \n (a second
// digit belongs to the number only when the number is not above the group
// count), ${n}, ${name}, \g<name>, $& $` $' $+ and $_, and the case items
// \U \u \L \l \F \f \I \i with a group number. Anything else stays as written.

#include <string>
#include <string_view>

// One match as the template sees it.
class TemplateMatch {
public:
    virtual ~TemplateMatch() = default;
    // The highest group that took part.
    virtual int groupCount() const = 0;
    // A group's text; empty when it did not take part or lies above the count.
    virtual std::u16string_view group(int number) const = 0;
    // The number of a named group, or negative when the pattern names none.
    virtual int groupNumber(std::u16string_view name) const = 0;
    // The subject before the match, after it, and the whole subject, as the
    // subject was before any replacement.
    virtual std::u16string_view before() const = 0;
    virtual std::u16string_view after() const = 0;
    virtual std::u16string_view subject() const = 0;
};

// Appends the template expanded for the match. False when `out` would grow
// longer than `maxLength` (it never does).
bool expandTemplate(std::u16string& out, std::u16string_view replacement, const TemplateMatch& match,
                    std::size_t maxLength);
