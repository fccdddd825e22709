// The stored forms of a web request: the "<FIEC>" block of the text target
// lists and the "fiec" node of the XML ones. A password is stored only when
// the record sends its credentials, and only protected for the current user;
// when it cannot be protected it is left out.
#include "documents/fileinfoextraclass.h"

#include "foundation/char16.h"
#include "foundation/exception.h"
#include "foundation/jknodeclassw.h"
#include "foundation/textmatch.h"
#include "platform/secret/protectedtext.h"

#include <algorithm>
#include <string>

namespace {

constexpr char16_t BlockStart[] = u"<FIEC>";
constexpr char16_t BlockEnd[] = u"</FIEC>";

// The agent text to store: none for an empty agent or the default agent in any letter case.
const StrStoreW* storedAgent(const StrStoreW* agent)
{
    if (!agent || agent->isEmpty()) return nullptr;
    return agent->equalsNoCase(*fileinfoextraclass::defaultAgent()) ? nullptr : agent;
}

// The protected password to store, or empty.
std::u16string storedPassword(const fileinfoextraclass& record)
{
    if (!(record.flags & fileinfoextraclass::SendCredentials) || record.password.isEmpty()) return {};
    const ProtectedText::Result sealed = ProtectedText::protect(record.password.view());
    return sealed.ok ? sealed.text : std::u16string();
}

// A stored password in the clear; a value that cannot be unprotected is taken unchanged.
StrStoreW readPassword(std::u16string_view stored)
{
    const ProtectedText::Result plain = ProtectedText::unprotect(stored);
    return StrStoreW(plain.ok ? std::u16string_view(plain.text) : stored);
}

// The leading decimal digits; 0 without any, the largest value when they overflow.
unsigned readFlags(std::u16string_view text)
{
    unsigned long long value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = std::min<unsigned long long>(value * 10 + (c - u'0'), 0xffffffffull);
    }
    return static_cast<unsigned>(value);
}

std::u16string flagsText(unsigned flags)
{
    return fromUtf8(std::to_string(flags));
}

void addLine(FileStoreW& lines, std::u16string_view key, std::u16string_view value)
{
    auto* line = new StrStoreW(std::u16string_view(std::u16string(key) + std::u16string(value)));
    lines.addString(&line, 0);
}

void setOrRemove(JkNodeClassW* node, const char16_t* name, const std::u16string& value, bool wanted)
{
    if (wanted) node->setAttribute(name, value.c_str(), JkNodeClassW::AddMissing);
    else node->removeAttribute(name);
}

} // namespace

fileinfoextraclass* fileinfoextraclass::readFIEC(FileStoreW& lines, int first, int* next)
{
    auto record = std::make_unique<fileinfoextraclass>();
    for (unsigned i = first < 0 ? 0 : static_cast<unsigned>(first); i < lines.getLineCount(); ++i) {
        const std::u16string_view line = lines.getLine(i)->view();
        if (TextMatch::startsWith(line, BlockEnd, false)) {
            if (next) *next = static_cast<int>(i) + 1;
            return record.release();
        }
        const std::size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos) continue;
        const std::u16string_view key = line.substr(0, equals);
        const std::u16string_view value = line.substr(equals + 1);
        if (key == u"ACCEPTLANGUAGE") record->acceptLanguage = StrStoreW(value);
        else if (key == u"AGENT") record->agent = findAgent(value);
        else if (key == u"FLAGS") record->flags = readFlags(value);
        else if (key == u"PASSWORD") record->password = readPassword(value);
        else if (key == u"URL") record->url = StrStoreW(value);
        else if (key == u"USERNAME") record->userName = StrStoreW(value);
    }
    return nullptr;
}

fileinfoextraclass* fileinfoextraclass::LoadFromNode(JkNodeClassW* node)
{
    if (!node) return nullptr;
    auto record = std::make_unique<fileinfoextraclass>();
    if (const char16_t* agent = node->getAttributeValue(u"agent", JkNodeClassW::SkipTagName))
        record->agent = findAgent(agent);
    if (const char16_t* language = node->getAttributeValue(u"acceptlanguage", JkNodeClassW::SkipTagName))
        record->acceptLanguage.setString(language);
    if (const char16_t* flags = node->getAttributeValue(u"flags", JkNodeClassW::SkipTagName))
        record->flags = readFlags(flags);
    if (const char16_t* password = node->getAttributeValue(u"password", JkNodeClassW::SkipTagName))
        record->password = readPassword(password);
    if (const char16_t* url = node->getAttributeValue(u"url", JkNodeClassW::SkipTagName)) record->url.setString(url);
    if (const char16_t* user = node->getAttributeValue(u"username", JkNodeClassW::SkipTagName))
        record->userName.setString(user);
    return record.release();
}

int fileinfoextraclass::writeFIEC(FileStoreW& lines) const
{
    addLine(lines, BlockStart, u"");
    addLine(lines, u"VERSION=", u"1");
    if (const StrStoreW* text = storedAgent(agent)) addLine(lines, u"AGENT=", text->view());
    if (!acceptLanguage.isEmpty()) addLine(lines, u"ACCEPTLANGUAGE=", acceptLanguage.view());
    addLine(lines, u"FLAGS=", flagsText(flags));
    const std::u16string sealed = storedPassword(*this);
    if (!sealed.empty()) addLine(lines, u"PASSWORD=", sealed);
    if (!url.isEmpty()) addLine(lines, u"URL=", url.view());
    if (!userName.isEmpty()) addLine(lines, u"USERNAME=", userName.view());
    addLine(lines, BlockEnd, u"");
    return 0;
}

int fileinfoextraclass::saveToNode(JkNodeClassW* node) const
{
    if (!node) return 0;
    setOrRemove(node, u"flags", flagsText(flags), true);
    // Only the default agent goes unwritten, as a missing attribute reads
    // back as the default: an empty agent and the default in other letter
    // case are written as they are.
    setOrRemove(node, u"agent", agent ? std::u16string(agent->view()) : std::u16string(), agent != defaultAgent());
    setOrRemove(node, u"acceptlanguage", std::u16string(acceptLanguage.view()), !acceptLanguage.isEmpty());
    const std::u16string sealed = storedPassword(*this);
    setOrRemove(node, u"password", sealed, !sealed.empty());
    setOrRemove(node, u"url", std::u16string(url.view()), !url.isEmpty());
    setOrRemove(node, u"username", std::u16string(userName.view()), !userName.isEmpty());
    return 0;
}
