/*
 * Checks how a list of UTF-16 lines is loaded from disk, saved back, cut out of text, joined,
 * edited and sorted. Many of the tests are tables whose rows run on a new store, with SCOPED_TRACE
 * naming the row in a failure where it is used. fill() builds a store through addString(), and
 * linesOf() flattens it to plain strings, so a whole state compares with one EXPECT_EQ. Saved
 * files are compared as raw bytes, so line ends and byte-order marks count. The failure tests look
 * at the error slot and at what remains of the store or of the old file.
 */
#include "foundation/filestorew.h"

#include "foundation/jkalloc.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace std::string_literals;
using Lines = std::vector<std::u16string>;

namespace {

// Splits the units by shifting rather than by copying memory, so the expected bytes don't depend
// on the byte order of the machine running the test. U+00E9 has high 0x00 and low 0xE9: E9 00
// comes out for little endian, 00 E9 for big endian.
std::string utf16Bytes(std::u16string_view text, bool bigEndian)
{
    std::string out;
    for (char16_t c : text) {
        char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

std::string le(std::u16string_view text)
{
    return utf16Bytes(text, false);
}

std::string be(std::u16string_view text)
{
    return utf16Bytes(text, true);
}

// Null entries show up as "<null>" instead of being skipped, so a comparison also catches a hole
// in the list.
Lines linesOf(const FileStoreW& store)
{
    Lines out;
    for (unsigned i = 0; i < store.lines.getUsedRange(); ++i) {
        const StrStoreW* line = store.lines.getPointer(i);
        out.emplace_back(line ? line->view() : u"<null>");
    }
    return out;
}

// Passes the lines one at a time with flags 0, which closes a line after adding it. A line holding
// a break would be cut in two, so the tables list lines already cut.
void fill(FileStoreW& store, const Lines& lines)
{
    for (const auto& line : lines) {
        // No delete follows: addString() takes the text over and sets the pointer to null, as
        // AddStringCutsLines checks.
        StrStoreW* text = new StrStoreW(std::u16string_view(line));
        store.addString(&text, 0);
    }
}

StrStoreW name(const TempFolder& folder, const std::string& file)
{
    return StrStoreW(std::u16string_view(folder.path16(file)));
}

// A file of each encoding: how it loads and the bytes it is saved back as
// (the file's own bytes when `saved` is empty).
struct LoadCase {
    const char* label;
    std::string file;
    // The code page asked for. -1 leaves the encoding to be found from the file; other values are
    // Windows numbers, such as 1200 for UTF-16LE, 1201 for UTF-16BE and 65001 for UTF-8.
    int codePage;
    // 4 is set where the encoding has to come from an xml declaration, a meta charset or @charset.
    // It does no harm to a file with a mark, as the sniffed UTF-16LE row shows.
    unsigned flags;
    int expectedCodePage;
    // False is expected just for Unicode text that was recognised, or given as UTF-8, without a
    // mark. ANSI rows expect true although they have no mark, and saving them adds none.
    bool expectedBom;
    Lines lines;
    // Set where saving doesn't return the same bytes: a mark is gained when UTF-16BE was given or
    // UTF-8 was declared without one, and a last line without an end gains CR LF.
    std::string saved;
};

// Some literals are split because a hex escape swallows the hex digits after it: "\xFEA" would be
// one escape, while "\xFF\xFE" "A\r\n" is the five bytes FF FE 41 0D 0A. Five bytes can't be whole
// 16-bit units, so that row expects ANSI text in spite of what looks like a mark. In the UTF-16BE
// row without a zero byte (4E 2D 65 87), the mark alone tells the encoding.
const LoadCase loadCases[] = {
    {"utf16le with mark", "\xFF\xFE"s + le(u"ab\r\nc\u00E9\r\n"), -1, 0, 1200, true, {u"ab", u"c\u00E9"}, ""},
    {"utf16le with mark, sniffed", "\xFF\xFE"s + le(u"ab\r\n"), -1, 4, 1200, true, {u"ab"}, ""},
    {"utf16le without mark", le(u"ab\r\ncd\r\n"), -1, 0, 1200, false, {u"ab", u"cd"}, ""},
    {"utf16be with mark", "\xFE\xFF"s + be(u"ab\r\nc\u00E9\r\n"), -1, 0, 1201, true, {u"ab", u"c\u00E9"}, ""},
    {"utf16be with mark, no zero byte", "\xFE\xFF"s + be(u"\u4E2D\u6587"), -1, 0, 1201, true, {u"\u4E2D\u6587"},
     "\xFE\xFF"s + be(u"\u4E2D\u6587\r\n")},
    {"utf16be without mark, given", be(u"ab\r\n"), 1201, 0, 1201, true, {u"ab"}, "\xFE\xFF"s + be(u"ab\r\n")},
    {"utf8 with mark", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n", -1, 0, 65001, true, {u"caf\u00E9"}, ""},
    {"utf8 without mark", "caf\xC3\xA9\r\nb\r\n", -1, 0, 65001, false, {u"caf\u00E9", u"b"}, ""},
    {"utf8 given, no mark", "ab\r\n", 65001, 0, 65001, false, {u"ab"}, ""},
    {"utf8 given, with mark", "\xEF\xBB\xBF" "ab\r\n", 65001, 0, 65001, true, {u"ab"}, ""},
    {"utf8 found by xml declaration", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>\xC3\xA9</a>\r\n", -1, 4,
     65001, true, {u"<?xml version=\"1.0\" encoding=\"utf-8\"?>", u"<a>\u00E9</a>"},
     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>\xC3\xA9</a>\r\n"},
    {"windows-1251 by xml declaration", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\xE0\r\n", -1, 4, 1251,
     true, {u"<?xml version=\"1.0\" encoding=\"windows-1251\"?>", u"\u0430"}, ""},
    {"iso-8859-1 by meta charset", "<!DOCTYPE html>\r\n<meta charset=\"iso-8859-1\">\xE9\r\n", -1, 4, 28591, true,
     {u"<!DOCTYPE html>", u"<meta charset=\"iso-8859-1\">\u00E9"}, ""},
    {"windows-1250 by @charset", "@charset \"windows-1250\";\r\n\x9A\r\n", -1, 4, 1250, true,
     {u"@charset \"windows-1250\";", u"\u0161"}, ""},
    {"ansi", "caf\xE9\r\n", -1, 0, 0, true, {u"caf\u00E9"}, ""},
    {"ascii", "a\r\nb\r\n", -1, 0, 0, true, {u"a", u"b"}, ""},
    {"odd size is not utf16", "\xFF\xFE" "A\r\n", -1, 0, 0, true, {u"\u00FF\u00FEA"}, ""},
    {"empty", "", -1, 0, 0, true, {}, ""},
};

} // namespace

TEST(FileStoreW, LoadsAndSavesBackEveryEncoding)
{
    TempFolder folder;
    for (const auto& c : loadCases) {
        SCOPED_TRACE(c.label);
        folder.write("in.txt", c.file);
        FileStoreW store;
        store.codePage = 1200;   // an earlier state that the load replaces
        store.bomFlag = false;
        // A failed load ends the whole test, not just this row, because ASSERT_EQ returns from the
        // function; the checks below need a loaded store.
        ASSERT_EQ(store.loadFileEx(folder.path16("in.txt").c_str(), "rb", c.codePage, c.flags), 1);
        EXPECT_EQ(store.codePage, c.expectedCodePage);
        EXPECT_EQ(store.bomFlag, c.expectedBom);
        EXPECT_EQ(linesOf(store), c.lines);
        EXPECT_EQ(store.fileName.view(), folder.path16("in.txt"));
        // Saves with the code page and mark flag that the load has just set, so a wrong guess in
        // loading also shows in the bytes. The null line end gives CR LF.
        EXPECT_EQ(store.saveFile(name(folder, "out.txt"), nullptr, 0), 0);
        EXPECT_EQ(folder.read("out.txt"), c.saved.empty() ? c.file : c.saved);
    }
}

namespace {

struct SaveCase {
    const char* label;
    Lines lines;
    int codePage;
    bool bom;
    // Null means CR LF; other text is written as it stands after a line.
    const char16_t* lineEnd;
    // The rows use 2 for ANSI and 8 for UTF-8, both overriding the store's code page, and 4 to
    // append. 0 goes by codePage and bomFlag.
    unsigned flags;
    // What the file holds before the save. It is replaced unless flag 4 is set.
    std::string existing;
    std::string expected;
};

// 0xC is 8 | 4: the bytes "x\r\n" stay, C3 A9 0D 0A follows, and no mark is put in the middle of
// the file although the flag asks for one. In code page 1251 U+0430 is the byte E0, while U+4E2D
// has no place there and becomes "?"; the true mark flag has no effect on such a page. The last
// line gets its end too, so an empty line and "a" give "\r\na\r\n".
const SaveCase saveCases[] = {
    {"flag 2 writes ansi whatever the code page", {u"\u00E9", u"b"}, 1200, true, nullptr, 2, "", "\xE9\r\nb\r\n"},
    {"flag 8 writes utf8 with its mark", {u"\u00E9", u"b"}, 0, true, nullptr, 8, "", "\xEF\xBB\xBF\xC3\xA9\r\nb\r\n"},
    {"flag 8 without the bom flag", {u"\u00E9"}, 0, false, nullptr, 8, "", "\xC3\xA9\r\n"},
    {"flag 4 appends without a mark", {u"\u00E9"}, 0, true, nullptr, 0xC, "x\r\n", "x\r\n\xC3\xA9\r\n"},
    {"utf16le", {u"\u00E9", u"b"}, 1200, true, nullptr, 0, "", "\xFF\xFE"s + le(u"\u00E9\r\nb\r\n")},
    {"utf16be without mark", {u"\u00E9", u"b"}, 1201, false, nullptr, 0, "", be(u"\u00E9\r\nb\r\n")},
    {"own line end", {u"\u00E9", u"b"}, 65001, false, u"\n", 0, "", "\xC3\xA9\nb\n"},
    {"other code page, unrepresentable as ?", {u"\u0430\u4E2D"}, 1251, true, nullptr, 0, "", "\xE0?\r\n"},
    {"empty line still ends", {u"", u"a"}, 0, true, nullptr, 0, "", "\r\na\r\n"},
    {"no lines, utf8 mark only", {}, 65001, true, nullptr, 0, "", "\xEF\xBB\xBF"},
};

} // namespace

TEST(FileStoreW, SavesByFlagsCodePageAndMark)
{
    TempFolder folder;
    for (const auto& c : saveCases) {
        SCOPED_TRACE(c.label);
        FileStoreW store;
        fill(store, c.lines);
        store.codePage = c.codePage;
        store.bomFlag = c.bom;
        folder.write("out.txt", c.existing);
        EXPECT_EQ(store.saveFile(name(folder, "out.txt"), c.lineEnd, c.flags), 0);
        EXPECT_EQ(folder.read("out.txt"), c.expected);
        // None of these rows has flag 0x80, so saving must leave the lines in the store.
        EXPECT_EQ(linesOf(store), c.lines);
    }
}

// The flags are 0x80 to empty the store and 8 for UTF-8. The failing save comes first, since the
// lines must still be there for a second try.
TEST(FileStoreW, Flag80EmptiesTheLinesOnlyAfterASuccessfulWrite)
{
    TempFolder folder;
    FileStoreW store;
    fill(store, {u"a", u"b"});
    EXPECT_EQ(store.saveFile(name(folder, "missing/r.htm"), nullptr, 0x88), -1);
    EXPECT_EQ(linesOf(store), (Lines{u"a", u"b"}));
    EXPECT_EQ(store.saveFile(name(folder, "r.htm"), nullptr, 0x88), 0);
    EXPECT_EQ(store.getLineCount(), 0u);
    // The mark is expected because bomFlag is true in a new store. The literal is split after it,
    // as "a" would be read as another hex digit of the escape.
    EXPECT_EQ(folder.read("r.htm"), "\xEF\xBB\xBF" "a\r\nb\r\n");
}

// A failure names its cause in the error slot and leaves the file as it was.
TEST(FileStoreW, WriteFailuresAreReported)
{
    TempFolder folder;
    FileStoreW store;
    fill(store, {u"a"});
    folder.write("old.txt", "old");
    ::chmod(folder.path("old.txt").c_str(), 0444);
    struct Case {
        const char* file;
        int result;
        const char16_t* cause;
    } cases[] = {
        {"missing/out.txt", -1, u"No such file or directory"},
        {"old.txt", -1, u"Read-only file"},
        {"", -1, u"Not a file"},   // the folder itself
    };
    // The error slot is cleared before a row, so the cause found in it can't be left over from the
    // row before.
    for (const Case& c : cases) {
        store.error().clear();
        EXPECT_EQ(store.saveFile(name(folder, c.file), nullptr, 0), c.result) << c.file;
        EXPECT_NE(store.error().getErrorText().view().find(c.cause), std::u16string_view::npos)
            << c.file << ": " << toUtf8(store.error().getErrorText().view());
    }
    EXPECT_EQ(folder.read("old.txt"), "old");
    store.codePage = 99999;   // no converter for it: nothing would be written
    // -2 stands for text that can't be converted, as against -1 for a file that can't be written.
    // The code page has to be refused before the file is opened, or an empty out.txt would be left
    // behind.
    EXPECT_EQ(store.saveFile(name(folder, "out.txt"), nullptr, 0), -2);
    EXPECT_FALSE(std::filesystem::exists(folder.path("out.txt")));
}

TEST(FileStoreW, RefusingUnencodableAndNoEndAfterTheLastLine)
{
    TempFolder folder;
    FileStoreW store;
    fill(store, {u"caf\u00e9", u"\u4e2d", u"x"});
    store.codePage = 1252;
    store.bomFlag = false;
    const unsigned exact = FileStoreW::RefuseUnencodable | FileStoreW::NoEndAfterLastLine;
    folder.write("out.txt", "old");
    EXPECT_EQ(store.saveFile(name(folder, "out.txt"), u"\n", exact), -2);
    EXPECT_NE(store.error().getErrorText().view().find(u"Line 2"), std::u16string_view::npos);
    EXPECT_NE(store.error().getErrorText().view().find(u"1252"), std::u16string_view::npos);
    EXPECT_EQ(folder.read("out.txt"), "old") << "nothing written";
    EXPECT_EQ(store.saveFile(name(folder, "out.txt"), u"\n", 0), 0);
    EXPECT_EQ(folder.read("out.txt"), "caf\xE9\n?\nx\n") << "without the flag: \"?\"";
    // With the unencodable line gone the same flags succeed, leaving "caf\xE9" and "x". A line end
    // stands between the two, but none after "x".
    store.lines.deleteAt(1);
    EXPECT_EQ(store.saveFile(name(folder, "out.txt"), u"\n", exact), 0);
    EXPECT_EQ(folder.read("out.txt"), "caf\xE9\nx");
}

TEST(FileStoreW, WritingANullLineRaises)
{
    TempFolder folder;
    FileStoreW store;
    fill(store, {u"a"});
    // Put into the list directly, since addString() would turn a null text into an empty line.
    store.lines.addPointer(nullptr);
    try {
        // A null entry is treated as a broken store and raises, where disk and encoding failures
        // return a code.
        store.saveFile(name(folder, "out.txt"), nullptr, 0);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::u16string(e.message()), u"FileStoreW::writeFileEx(): line is NULL");
    }
}

TEST(FileStoreW, FailedOpenRecordsTheErrorAndKeepsTheStore)
{
    TempFolder folder;
    FileStoreW store;
    fill(store, {u"kept"});
    store.fileName.setString(u"before");
    const std::u16string missing = folder.path16("missing.txt");
    EXPECT_EQ(store.loadFileEx(missing.c_str(), "rb", -1, 0), FileStoreW::LoadFailed);
    ASSERT_NE(store.errorSlot, nullptr);
    EXPECT_EQ(store.errorSlot->code, 2006040600);
    // The text carries the path, the number of tries and the system's error number; 2 is ENOENT,
    // no such file.
    EXPECT_EQ(store.errorSlot->text->view(),
              u"loadFileEx() can't open \"" + missing + u"\" in 1 try(ies); _wfopen_s() error 2");
    // Opening comes before anything in the store is touched, so a missing file costs neither the
    // lines nor the old name.
    EXPECT_EQ(linesOf(store), (Lines{u"kept"}));
    EXPECT_EQ(store.fileName.view(), u"before");
}

TEST(FileStoreW, FailedReadEmptiesTheStoreButKeepsTheError)
{
    TempFolder folder;
    folder.write("in.txt", "abc\r\n");
    FileStoreW store;
    fill(store, {u"old"});
    store.codePage = 1200;
    // Makes the buffer allocation inside the load fail, after the file has been opened. The
    // setting is put back to -1 straight after the call, before the checks.
    jkalloc::failAfter(AllocSite::StrStoreW, 0);
    EXPECT_EQ(store.loadFileEx(folder.path16("in.txt").c_str(), "rb", -1, 0), FileStoreW::LoadFailed);
    jkalloc::failAfter(AllocSite::StrStoreW, -1);
    ASSERT_NE(store.errorSlot, nullptr);
    EXPECT_EQ(store.errorSlot->code, 2006040605);
    EXPECT_EQ(store.errorSlot->text->view(), u"new char[] failed in loadWholeFile()");
    // Past the opening, a failure no longer keeps the old content: the lines are gone, the code
    // page is back to 0 and the name is already that of the new file. Just the error survives the
    // emptying.
    EXPECT_EQ(store.getLineCount(), 0u);
    EXPECT_EQ(store.codePage, 0);
    EXPECT_EQ(store.fileName.view(), folder.path16("in.txt"));
}

// A folder opens for reading on Linux; it is refused before any size is taken from it.
TEST(FileStoreW, AFolderIsRefusedAsNoFile)
{
    TempFolder folder;
    // The name looks like that of a file, so it can't be what gives the folder away.
    const std::u16string path = folder.path16("list.lst");
    std::filesystem::create_directory(toUtf8(path));
    FileStoreW store;
    EXPECT_EQ(store.loadFileEx(path.c_str(), "rb", -1, 0), FileStoreW::LoadFailed);
    ASSERT_NE(store.errorSlot, nullptr);
    EXPECT_EQ(store.errorSlot->code, 2026121601);
    EXPECT_EQ(store.errorSlot->text->view(), u"a folder, not a file, in loadWholeFile()");
    EXPECT_EQ(store.getLineCount(), 0u);
}

TEST(FileStoreW, LoadingUnsupportedCodePageFails)
{
    TempFolder folder;
    folder.write("in.txt", "abc\r\n");
    FileStoreW store;
    // The file itself is readable; the load fails when its bytes are to be converted, and the
    // message names the number that was passed.
    EXPECT_EQ(store.loadFileEx(folder.path16("in.txt").c_str(), "rb", 99999, 0), FileStoreW::LoadFailed);
    ASSERT_NE(store.errorSlot, nullptr);
    EXPECT_EQ(store.errorSlot->code, 2012072400);
    EXPECT_EQ(store.errorSlot->text->view(),
              u"setStringFromCodePage() failed in loadWholeFile(), unsupported codepage 99999?");
}

namespace {

// A text appended to a store whose lines so far are `before` (the last one
// open when `open`).
struct AddCase {
    const char* label;
    Lines before;
    // An open line is one that the next text continues instead of starting a new line.
    bool open;
    const char16_t* text;   // null: a null text
    // 1 leaves the last line open, 8 decodes character references and 0x20 closes an open line
    // before the text is added.
    unsigned flags;
    Lines after;
    int openAfter;
};

// A CR and an LF next to each other are one break in either order, taken from the left: in
// "a\n\r\nb" the LF CR ends "a" and the remaining LF ends an empty line. A break at the end of the
// text starts no further line, so "a\n\r" is just "a". With flag 8 decoding comes before cutting,
// which is why "&#10;" splits the text into "a&b" and "c<".
const AddCase addCases[] = {
    {"CR LF CR LF", {}, false, u"a\r\n\r\nb", 0, {u"a", u"", u"b"}, 0},
    {"LF CR is one break", {}, false, u"a\n\r", 0, {u"a"}, 0},
    {"CR CR is two breaks", {}, false, u"a\r\rb", 0, {u"a", u"", u"b"}, 0},
    {"LF CR LF", {}, false, u"a\n\r\nb", 0, {u"a", u"", u"b"}, 0},
    {"leading break", {}, false, u"\na", 0, {u"", u"a"}, 0},
    {"empty text adds an empty line", {u"x"}, false, u"", 0, {u"x", u""}, 0},
    {"null text adds an empty line", {}, false, nullptr, 0, {u""}, 0},
    {"open line continues", {u"abc"}, true, u"def", 0, {u"abcdef"}, 0},
    {"open line, then a break", {u"ab"}, true, u"c\nd", 0, {u"abc", u"d"}, 0},
    {"open line, empty text adds nothing", {u"ab"}, true, u"", 1, {u"ab"}, 1},
    {"flag 0x20 closes the open line", {u"abc"}, true, u"def", 0x20, {u"abc", u"def"}, 0},
    {"flag 1 leaves the line open", {}, false, u"a\nb", 1, {u"a", u"b"}, 1},
    {"flag 8 decodes references first", {}, false, u"a&amp;b&#10;c&lt;", 8, {u"a&b", u"c<"}, 0},
};

} // namespace

TEST(FileStoreW, AddStringCutsLines)
{
    for (const auto& c : addCases) {
        SCOPED_TRACE(c.label);
        FileStoreW store;
        fill(store, c.before);
        // Set after fill(), whose calls with flags 0 would otherwise close the line again.
        store.openLastLine = c.open ? 1 : 0;
        StrStoreW* text = c.text ? new StrStoreW(c.text) : nullptr;
        store.addString(&text, c.flags);
        // The caller's pointer must come back null, also where the text was merged into an open
        // line or added nothing.
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(linesOf(store), c.after);
        EXPECT_EQ(store.openLastLine, c.openAfter);
    }
}

// Loading differs from addString() on LF CR: here the LF ends "a" and the CR then ends an empty
// line, so "a\n\rb" has three lines. A final break starts no further line, and text without one
// still counts as a line.
TEST(FileStoreW, LoadCutsLinesAtCrLfCrOrLf)
{
    const struct {
        std::string file;
        Lines lines;
    } cases[] = {
        {"a\n\rb", {u"a", u"", u"b"}},   // LF CR: two breaks
        {"a\r\nb\rc\n", {u"a", u"b", u"c"}},
        {"a\r\rb", {u"a", u"", u"b"}},
        {"\r\n", {u""}},
        {"a", {u"a"}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        folder.write("in.txt", c.file);
        FileStoreW store;
        ASSERT_EQ(store.loadFileEx(folder.path16("in.txt").c_str(), "rb", -1, 0), 1);
        EXPECT_EQ(linesOf(store), c.lines);
    }
}

TEST(FileStoreW, JoinsLines)
{
    FileStoreW store;
    fill(store, {u"a", u"", u"b"});
    // The null entry has to be passed over in joining: three lines come out of four entries,
    // without an extra line end.
    store.lines.addPointer(nullptr);
    StrStoreW target(u"old");
    EXPECT_EQ(store.getAsString(target, 0), nullptr);
    EXPECT_EQ(target.view(), u"a\n\nb\n");
    // Flags 2 and 4 together give CR LF and return the joined text, where 0 gave LF and returned
    // null. The earlier result in target is replaced; flag 8 below adds to it instead.
    EXPECT_EQ(std::u16string_view(store.getAsString(target, 2 | 4)), u"a\r\n\r\nb\r\n");
    StrStoreW appended(u">");
    store.getAsString(appended, 8);
    EXPECT_EQ(appended.view(), u">a\n\nb\n");
}

TEST(FileStoreW, EditsLines)
{
    FileStoreW store;
    fill(store, {u"  ab ab\t", u"x", u"", u"x", u"", u"  ab ab\t"});
    // The second "x" and the second "  ab ab\t" go, and the first of each stays in place. Empty
    // lines are exempt, so both remain.
    EXPECT_EQ(store.removeDuplicateLines(), 2);
    EXPECT_EQ(linesOf(store), (Lines{u"  ab ab\t", u"x", u"", u""}));
    EXPECT_TRUE(store.containsLine(StrStoreW(u"x")));
    EXPECT_FALSE(store.containsLine(StrStoreW(u"X")));
    // Counts replacements, not lines: the one remaining "  ab ab\t" holds two. An empty search
    // text matches nothing and returns 0.
    EXPECT_EQ(store.replaceAll(u"ab", u"c"), 2);
    EXPECT_EQ(store.replaceAll(u"", u"c"), 0);
    store.trimLines();
    EXPECT_EQ(linesOf(store), (Lines{u"c c", u"x", u"", u""}));
}

TEST(FileStoreW, SortsLines)
{
    // "_" (0x5F) lies between the capitals and the small letters, so it shows how case is ignored:
    // it sorts before "a" (0x61) when letters are compared as small ones, but would come after "A"
    // (0x41) if they were compared as capitals.
    const Lines input{u"b", u"C", u"a", u"_", u"D"};
    const struct {
        void (FileStoreW::*sort)();
        Lines sorted;
    } cases[] = {
        {&FileStoreW::sortLines, {u"C", u"D", u"_", u"a", u"b"}},
        {&FileStoreW::sortLinesDescending, {u"b", u"a", u"_", u"D", u"C"}},
        {&FileStoreW::sortLinesNoCase, {u"_", u"a", u"b", u"C", u"D"}},
        {&FileStoreW::sortLinesNoCaseDescending, {u"D", u"C", u"b", u"a", u"_"}},
    };
    for (const auto& c : cases) {
        FileStoreW store;
        fill(store, input);
        (store.*c.sort)();
        EXPECT_EQ(linesOf(store), c.sorted);
    }
}

TEST(FileStoreW, LifeCycleAndCopy)
{
    FileStoreW fresh;
    EXPECT_TRUE(fresh.bomFlag);
    EXPECT_EQ(fresh.readLine, -1);
    EXPECT_EQ(fresh.codePage, 0);

    FileStoreW source;
    fill(source, {u"a", u"b"});
    source.openLastLine = 1;
    source.codePage = 1201;
    source.bomFlag = false;
    source.fileName.setString(u"f.txt");
    source.error().setError(5, u"bad");
    EXPECT_EQ(source.getLine(1)->view(), u"b");
    // getLine() moves the reading position to just after the line it gave: index 1 leaves 2.
    // Asking for index 2 of two lines gives null rather than raising.
    EXPECT_EQ(source.readLine, 2);
    EXPECT_EQ(source.getLine(2), nullptr);

    FileStoreW copy;
    // Starts with a line of its own, to show that assignment replaces the content instead of
    // adding to it.
    fill(copy, {u"old"});
    copy = source;
    EXPECT_EQ(linesOf(copy), (Lines{u"a", u"b"}));
    EXPECT_EQ(copy.openLastLine, 1);
    EXPECT_EQ(copy.codePage, 1201);
    EXPECT_FALSE(copy.bomFlag);
    EXPECT_EQ(copy.fileName.view(), u"f.txt");
    EXPECT_EQ(copy.errorSlot->code, 5);
    // The reading position of a copy is 1, neither the -1 of a new store nor the 2 that getLine(1)
    // left in the source.
    EXPECT_EQ(copy.readLine, 1);

    copy.appendLines(source);   // the open last line "b" continues with "a"
    EXPECT_EQ(linesOf(copy), (Lines{u"a", u"ba", u"b"}));

    // Brings the store back to the defaults checked on `fresh`, with the mark flag true again, and
    // drops the copied error and file name.
    copy.clear();
    EXPECT_EQ(copy.getLineCount(), 0u);
    EXPECT_EQ(copy.errorSlot, nullptr);
    EXPECT_EQ(copy.openLastLine, 0);
    EXPECT_EQ(copy.codePage, 0);
    EXPECT_TRUE(copy.bomFlag);
    EXPECT_TRUE(copy.fileName.isEmpty());
}
