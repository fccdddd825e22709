/*
 * Builds an XML document as a list of separate lines: declaration, root element with the message
 * count, one element per message in list order, an optional note and the closing tag. Free text
 * goes through the escaping function first, while numbers are inserted directly.
 */
#include "engine/messageexport.h"

#include "foundation/numberformat.h"

std::u16string escapeXml(std::u16string_view text)
{
    std::u16string out;
    // A starting size only: escaping lengthens the text, as one & becomes five characters.
    out.reserve(text.size());
    for (char16_t c : text) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::vector<std::u16string> exportMessages(const std::vector<Message>& messages, const std::u16string& note)
{
    std::vector<std::u16string> lines;
    lines.push_back(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    lines.push_back(u"<messages count=\"" + formatInt(static_cast<int64_t>(messages.size())) + u"\">");
    for (const Message& m : messages) {
        lines.push_back(u"  <message type=\"" + formatInt(m.type) + u"\" line=\"" + formatInt(m.line) +
                        u"\" char=\"" + formatInt(m.character) + u"\" length=\"" + formatInt(m.length) +
                        u"\" flags=\"" + formatInt(m.flags) + u"\" id=\"" + formatInt(m.id) +
                        u"\" category=\"" + escapeXml(m.category) + u"\">" + escapeXml(m.text) +
                        u"</message>");
    }
    // Two messages without a note give five lines in all; a note makes it six.
    if (!note.empty()) lines.push_back(u"  <note>" + escapeXml(note) + u"</note>");
    lines.push_back(u"</messages>");
    return lines;
}
