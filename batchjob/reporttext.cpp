/*
 * Turns raw text into HTML and links for the report lines. Callers pass text that is not yet
 * encoded, since encoding twice would show the entities. For a link the address is first made fit
 * for a URL and only then escaped for the attribute. What isClickable refuses is still written,
 * but as encoded text.
 */
#include "batchjob/reporttext.h"

#include "foundation/char16.h"
#include "foundation/exception.h"
#include "foundation/textmatch.h"
#include "foundation/urlhref.h"

namespace ReportText {

std::u16string encode(std::u16string_view text, unsigned flags)
{
    const StrStoreW plain(text);
    StrStoreW encoded;
    StrStoreW::htmlEncode(encoded, plain.getText(), nullptr, flags);
    return std::u16string(encoded.view());
}

void appendEncoded(StrStoreW& out, std::u16string_view text, unsigned flags)
{
    const std::u16string encoded = encode(text, flags);
    out.append(encoded.c_str(), static_cast<int>(encoded.size()));
}

void addText(FileStoreW& lines, std::u16string_view text)
{
    // The line is allocated here and handed on by address; nothing in this function frees it.
    StrStoreW* line = new StrStoreW(text);
    lines.addString(&line, 0);
}

std::u16string pageHref(std::u16string_view file, std::u16string_view anchor)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::u16string href;
    // Works on UTF-8 bytes, so "a b#é" becomes "a%20b%23%C3%A9". The unsigned byte keeps both Hex
    // indexes within 0 to 15.
    for (unsigned char byte : toUtf8(file)) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            href.push_back(byte);
        } else {
            href.push_back(u'%');
            href.push_back(static_cast<char16_t>(Hex[byte >> 4]));
            href.push_back(static_cast<char16_t>(Hex[byte & 15]));
        }
    }
    // The anchor is added after the percent-encoding, so that its "#" still separates it from the
    // file name.
    if (!anchor.empty()) href += u"#" + std::u16string(anchor);
    return encode(href, EncodeAll);
}

bool isClickable(std::u16string_view address, bool allowLocalPath)
{
    for (std::u16string_view scheme : {u"http://", u"https://", u"file://"})
        if (TextMatch::startsWith(address, scheme, true)) return address.size() > scheme.size();
    return allowLocalPath && !address.empty() && address.front() == u'/';
}

void appendAddress(StrStoreW& out, const StrStoreW& address, bool allowLocalPath)
{
    if (isClickable(address.view(), allowLocalPath))
        address.appendAsLink(out, true, true);
    else
        appendEncoded(out, address.view(), EncodeAll);
}

void appendLinkified(StrStoreW& out, std::u16string_view text)
{
    const StrStoreW plain(text);
    std::size_t copied = 0;
    int end = 0;
    for (int at = plain.findNextUrl(0, &end); at >= 0; at = plain.findNextUrl(static_cast<unsigned>(end) + 1, &end)) {
        // The end is the index of the URL's last character: 4 to 12 is 9 characters, and the
        // search goes on at 13.
        const std::u16string_view url = text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at + 1));
        // A skipped address leaves the copied position alone, so it goes out as plain text with
        // the next stretch.
        if (!isClickable(url, false)) continue;
        appendEncoded(out, text.substr(copied, static_cast<std::size_t>(at) - copied), EncodeContent);
        out.append(u"<a href=\"");
        appendEncoded(out, hrefAddress(url), EncodeAll);
        out.append(u"\">");
        appendEncoded(out, url, EncodeContent);
        out.append(u"</a>");
        copied = static_cast<std::size_t>(end) + 1;
    }
    appendEncoded(out, text.substr(copied), EncodeContent);
}

// The result is plain text; it is not HTML-encoded here.
std::u16string exceptionLine(const char16_t* where, const Exception& e)
{
    StrStoreW line(u"*** An exception occurred");
    line.append(where);
    line.append(u": ");
    line.appendExceptionText(e);
    line.append(u". ***");
    return std::u16string(line.view());
}

} // namespace ReportText
