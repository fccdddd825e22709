// Harness: texts from crawled pages, servers and the engine's results as the
// batch report writes them into its pages: a row of a messages table (with
// the source excerpt around a position the input gives), a text with its web
// addresses made links, an address written as a link or as text, and the
// link to another report page of a file name. Each result must be markup the
// writer made itself: every "<" opens one of its tags, with only class and
// href attributes, every href a web, file or relative address, no ">"
// outside a tag, and no href holding a character a URL may not hold as it
// stands; anything else stops the harness.
//
// Input: the first byte picks the message's type (low 3 bits), whether the
// note belongs to it (0x08), the message ID (0x10), whether it has a line
// (0x20) and the spread (high 2 bits: 0, 1, 150 or 5000). Then 2 bytes of the
// character (signed, little-endian) and 4 of the marked length; the rest is
// UTF-8 text, its lines in turn the message, its label, its category, the
// note, the source line and the type's name.

#include "batchjob/reportsections.h"
#include "batchjob/reporttext.h"
#include "foundation/char16.h"
#include "fuzz/fuzzinput.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::u16string_view Tags[] = {u"a", u"span", u"td", u"tr", u"p", u"br"};

bool isLower(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

// The href may name http, https or file, or no scheme at all (a page of the
// report, or an anchor).
bool safeHref(std::u16string_view value)
{
    const std::size_t colon = value.find(u':');
    const std::size_t end = value.find_first_of(u"/?#");
    if (colon == std::u16string_view::npos || (end != std::u16string_view::npos && end < colon)) return true;
    std::u16string scheme(value.substr(0, colon));
    for (char16_t& c : scheme)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return scheme == u"http" || scheme == u"https" || scheme == u"file";
}

// An href holds no character that a URL may not hold as it stands (they are
// percent-encoded), so the page stays valid.
bool validUrlCharacters(std::u16string_view value)
{
    for (char16_t c : value)
        if (c < 0x20 || c == 0x7f || std::u16string_view(u" `{}|^\\").find(c) != std::u16string_view::npos) return false;
    return true;
}

void expectOwnMarkup(std::u16string_view html)
{
    std::size_t at = 0;
    while (at < html.size()) {
        const char16_t c = html[at];
        if (c == u'>') __builtin_trap();
        if (c != u'<') {
            ++at;
            continue;
        }
        ++at;
        if (at < html.size() && html[at] == u'/') ++at;
        const std::size_t name = at;
        while (at < html.size() && isLower(html[at])) ++at;
        bool known = false;
        for (std::u16string_view tag : Tags) known = known || html.substr(name, at - name) == tag;
        if (!known) __builtin_trap();
        for (;;) {
            while (at < html.size() && html[at] == u' ') ++at;
            if (at >= html.size()) __builtin_trap();
            if (html[at] == u'>') {
                ++at;
                break;
            }
            const std::size_t attribute = at;
            while (at < html.size() && isLower(html[at])) ++at;
            const std::u16string_view attributeName = html.substr(attribute, at - attribute);
            if (attributeName != u"class" && attributeName != u"href") __builtin_trap();
            if (html.substr(at, 2) != u"=\"") __builtin_trap();
            at += 2;
            const std::size_t close = html.find(u'"', at);
            if (close == std::u16string_view::npos) __builtin_trap();
            const std::u16string_view value = html.substr(at, close - at);
            if (value.find_first_of(u"<>") != std::u16string_view::npos) __builtin_trap();
            if (attributeName == u"href" && (!safeHref(value) || !validUrlCharacters(value))) __builtin_trap();
            at = close + 1;
        }
    }
}

std::vector<std::u16string> fieldsOf(std::u16string_view text, std::size_t count)
{
    std::vector<std::u16string> fields;
    std::size_t start = 0;
    while (fields.size() + 1 < count) {
        const std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) break;
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    fields.emplace_back(text.substr(std::min(start, text.size())));
    fields.resize(count);
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    if (input.bytes.size() < 6) return 0;
    int16_t character = 0;
    int32_t marked = 0;
    std::memcpy(&character, input.bytes.data(), sizeof character);
    std::memcpy(&marked, input.bytes.data() + 2, sizeof marked);
    const std::u16string text = fromUtf8(input.bytes.substr(6));
    const std::vector<std::u16string> fields = fieldsOf(text, 6);

    static constexpr int Spreads[] = {0, 1, 150, 5000};
    TargetReport::MessageValues message;
    message.type = input.choice & 0x7;
    message.flags = (input.choice & 0x8) ? 0x40 : 0;
    message.id = (input.choice & 0x10) ? character : -1;
    message.line = (input.choice & 0x20) ? 1 : 0;
    message.character = character;
    message.marked = marked;
    message.text = fields[0];
    message.label = fields[1];
    message.category = fields[2];
    message.source = fields[4];
    message.typeName = fields[5];
    TargetReport::RowOptions options;
    options.wizardFlags40 = 0x7;   // excerpts under errors, warnings and messages
    options.appendId = input.choice & 0x10;
    options.note = fields[3];
    options.spread = Spreads[input.choice >> 6];
    expectOwnMarkup(TargetReport::messageRow(message, options));

    StrStoreW linkified;
    ReportText::appendLinkified(linkified, text);
    expectOwnMarkup(linkified.view());

    for (const bool local : {false, true}) {
        StrStoreW address;
        ReportText::appendAddress(address, StrStoreW(std::u16string_view(fields[0])), local);
        expectOwnMarkup(address.view());
    }
    const std::u16string href = ReportText::pageHref(fields[0], u"top");
    if (href.find_first_of(u"<>\"") != std::u16string::npos || !safeHref(href)) __builtin_trap();
    return 0;
}
