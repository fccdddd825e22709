#pragma once
// Texts of the report pages: every text from outside (addresses, titles,
// messages, names, server texts) is encoded for its place here, and an
// address becomes a link only when following it is harmless.

#include "foundation/filestorew.h"
#include "foundation/strstorew.h"

#include <string>
#include <string_view>

class Exception;

namespace ReportText {

// HTML-encoded text: flags 0 escapes &, <, > and the double quote (attribute
// values), 4 leaves the double quote (element content).
inline constexpr unsigned EncodeAll = 0;
inline constexpr unsigned EncodeContent = 4;
std::u16string encode(std::u16string_view text, unsigned flags);
void appendEncoded(StrStoreW& out, std::u16string_view text, unsigned flags);

// Adds the text to the lines, split at its line feeds.
void addText(FileStoreW& lines, std::u16string_view text);
inline void addText(FileStoreW& lines, const char16_t* text) { addText(lines, std::u16string_view(text)); }
inline void addText(FileStoreW& lines, const std::u16string& text) { addText(lines, std::u16string_view(text)); }
inline void addText(FileStoreW& lines, const StrStoreW& text) { addText(lines, text.view()); }

// The href value of a link to a report page given by its relative file name
// and an anchor in it (none when empty): the name percent-encoded as a URL
// path (a "#" in it too), then the whole escaped for the attribute.
std::u16string pageHref(std::u16string_view file, std::u16string_view anchor = {});

// True when the address may be written as a link: http, https and file
// addresses, and, where local paths are allowed, an absolute local path (as
// a file: URL). Its href is percent-encoded where a URL may not hold a
// character as it stands (foundation/urlhref.h).
bool isClickable(std::u16string_view address, bool allowLocalPath);
// The address as a link when it is clickable, else as encoded text.
void appendAddress(StrStoreW& out, const StrStoreW& address, bool allowLocalPath);

// The plain text encoded for element content, each http and https address
// in it (up to white space or a quote) as a link. Addresses are found in
// the text before it is encoded, so an ampersand in one stays one.
void appendLinkified(StrStoreW& out, std::u16string_view text);

// "*** An exception occurred" + where + ": " + class and message + ". ***"
std::u16string exceptionLine(const char16_t* where, const Exception& e);

} // namespace ReportText
