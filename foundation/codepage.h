#pragma once
// Conversions between UTF-16 and byte texts of Windows code pages, on ICU.
// Characters a code page cannot hold are written as "?" unless refused.

#include <cstddef>
#include <string>

namespace CodePage {

constexpr int Utf16LE = 1200;
constexpr int Utf16BE = 1201;
constexpr int Utf8 = 65001;
constexpr int Windows1252 = 1252;

// The program-wide "ANSI code page": a setting, 1252 unless changed.
int ansi();
void setAnsi(int codePage);

// True when the machine can convert the code page.
bool isAvailable(int codePage);
// True for a code page of one byte per character (its bytes may be decoded
// in pieces cut anywhere).
bool isSingleByte(int codePage);

// Bytes to UTF-16 (replacing what cannot be decoded); false when the code page
// is not available.
bool toUtf16(int codePage, const char* bytes, std::size_t count, std::u16string& out);
// Bytes in the ANSI code page to UTF-16 (in 1252 when that is not available).
std::u16string ansiToUtf16(const char* bytes, std::size_t count);

// UTF-16 to bytes with "?" for what the code page cannot hold; false when the
// code page is not available.
bool fromUtf16(int codePage, const char16_t* text, std::size_t count, std::string& out);

// UTF-16 to bytes refusing what the code page cannot hold: 1 converted, 0 a
// character cannot be held (out empty), -1 the code page is not available.
int fromUtf16Exact(int codePage, const char16_t* text, std::size_t count, std::string& out);

} // namespace CodePage
