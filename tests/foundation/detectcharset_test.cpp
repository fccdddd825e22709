#include "foundation/filestorew.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SniffCase {
    const char* buffer;
    int mode;
    int expected;   // -1: nothing found
};

const SniffCase sniffCases[] = {
    // Byte-order marks.
    {"\xEF\xBB\xBF<p>", 0, 65001},
    {"\xFF\xFE<\0", 0, 1200},
    {"\xFE\xFF\0<", 0, 1201},
    // XML declaration.
    {"  \r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", 0, 65001},
    {"<?xml version=\"1.0\" ENCODING = \"windows-1251\" ?>", 0, 1251},
    {"<?xml version=\"1.0\" encoding='utf-8'?>", 0, -1},          // single quotes
    {"<?xml version=\"1.0\" encoding=\"utf-8\"\n?>", 0, -1},      // "?>" on the next line
    {"<?xml version=\"1.0\" encoding=\"utf-8\"", 0, -1},          // not closed
    {"<?xml version=\"1.0\" encoding=\"koi8-r\"?>", 0, -1},       // unknown name
    {"<?xml version=\"1.0\"?><meta charset=\"utf-8\">", 1, -1},   // the declaration decides
    {"<?XML version=\"1.0\" encoding=\"utf-8\"?>", 0, -1},        // case-sensitive
    // Meta charset.
    {"<!DOCTYPE html><meta charset=\"utf-8\">", 0, 65001},
    {"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">", 0, 28592},
    {"<?php ?><META CHARSET='Shift_JIS'>", 0, 932},
    {"<!doctype html>\n<meta charset= \t windows-1252>", 0, 1252},
    {"<p><meta charset=\"utf-8\">", 1, 65001},
    {"<p><meta charset=\"utf-8\">", 0, -1},                         // not an HTML start, mode 0
    {"<meta charset=\"utf-8\">", 1, -1},                            // "<meta" at the very start
    {"<!DOCTYPEhtml><meta charset=\"utf-8\">", 0, -1},              // "<!DOCTYPE " needs its space
    {"<html><meta charset=                                \"utf-8\">", 0, -1},   // beyond 32 bytes
    {"<html><meta charset=\"\"utf-8\">", 0, -1},                    // two quotes
    {"<html><meta charset=1252>", 0, -1},                           // a digit first
    {"<html><meta name=x>", 0, -1},
    // @charset.
    {"@charset \"windows-1250\";", 0, 1250},
    {"\n @charset \"utf-8\";", 0, 65001},
    {"@CHARSET \"utf-8\";", 0, -1},
    {"@charset 'utf-8';", 0, -1},
    {"@charset \"utf-8\n\";", 0, -1},
    {"@charset \"utf-8\";", 1, -1},                                 // mode 1 looks for a meta charset
    // Nothing.
    {"", 0, -1},
    {"plain text", 0, -1},
};

} // namespace

TEST(DetectCharset, SniffsMarksDeclarationsMetaAndCharsetRules)
{
    for (const auto& c : sniffCases) {
        SCOPED_TRACE(c.buffer);
        int codePage = 12345;
        EXPECT_EQ(detectCharset(c.buffer, codePage, c.mode), c.expected >= 0);
        EXPECT_EQ(codePage, c.expected >= 0 ? c.expected : 12345);
        EXPECT_EQ(detectCharsetInBuffer(c.buffer, c.mode), c.expected);
    }
}

TEST(DetectCharset, InFileReadsTheFirst1023Bytes)
{
    TempFolder folder;
    folder.write("near.htm", "<html>" + std::string(990, ' ') + "<meta charset=\"utf-8\">");
    folder.write("far.htm", "<html>" + std::string(1010, ' ') + "<meta charset=\"utf-8\">");
    EXPECT_EQ(detectCharsetInFile(folder.path16("near.htm").c_str(), 0), 65001);
    EXPECT_EQ(detectCharsetInFile(folder.path16("far.htm").c_str(), 0), -1);
    EXPECT_EQ(detectCharsetInFile(folder.path16("missing.htm").c_str(), 0), -1);
    EXPECT_EQ(detectCharsetInFile(u"", 0), -1);
    EXPECT_EQ(detectCharsetInFile(nullptr, 0), -1);
}

TEST(DetectCharset, FileSize)
{
    TempFolder folder;
    folder.write("five.txt", "12345");
    std::uint64_t size = 99;
    EXPECT_TRUE(getFileSize(folder.path16("five.txt").c_str(), &size));
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(getFileSize(folder.path16("missing.txt").c_str(), &size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(getFileSize(nullptr));
}

TEST(DetectCharset, TheUtf8RuleNeedsTheWholeText)
{
    // The buffer is the whole text: valid UTF-8 with a multi-byte sequence is UTF-8.
    EXPECT_EQ(detectCharsetInBuffer("caf\xC3\xA9", 0), 65001);
    EXPECT_EQ(detectCharsetInBuffer("<html><meta charset=\"windows-1252\">caf\xC3\xA9", 0), 1252)
        << "a declaration decides first";
    EXPECT_EQ(detectCharsetInBuffer("caf\xE9", 0), -1);
    EXPECT_EQ(detectCharsetInBuffer("plain ascii", 0), -1);
    EXPECT_EQ(detectCharsetInBuffer("\xC0\xAF overlong", 0), -1);
    // A file is read only at its start: the loader's check of the whole file decides.
    TempFolder folder;
    folder.write("start.txt", "caf\xC3\xA9" + std::string(2000, ' ') + "\xE9");
    EXPECT_EQ(detectCharsetInFile(folder.path16("start.txt").c_str(), 0), -1);
}
