/*
 * Tests how a job gets its input and turns it into lines: from a file, from lines given one by one
 * or from a whole text, in various code pages and with every style of line end. Input is set on
 * the job first, the run yields a result handle or a negative answer, and afterwards the job still
 * tells its source lines and, after a refusal, the reason. The size tests cross the input limits,
 * and the hostile documents separate those checked in full from those checked in part. Job and
 * result are separate handles, each freed on its own.
 */
#include "tests/engine/enginefixture.h"

#include <filesystem>
#include <fstream>

namespace {

const std::string pageHead = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>";
const std::string pageTail = "</title></head><body><p>x</p></body></html>\n";

std::string titleOf(int32_t result)
{
    const auto& e = engine();
    // The inner call turns the name into the number under which the result keeps that list; the
    // outer one reads its first entry.
    return text(e.ZorpGetString4W(result, 20000, e.ZorpGetInteger4EZW(result, 23000, u"documenttitletext"), 0));
}

} // namespace

TEST_F(EngineContract, FilesAreReadInTheirCodePage)
{
    struct Case {
        const char* name;
        // Raw bytes, so that the literals decide the encoding. All four rows must give the same
        // title: a lone E9 is é in Windows-1252 and malformed in UTF-8, while C3 A9 is é in UTF-8.
        // Two rows with code page -1 cover both forms.
        std::string bytes;
        int32_t codePage, source;
    } cases[] = {
        {"cp1252.html", pageHead + "Caf\xE9" + pageTail, 1252, 0},
        {"ansi.html", pageHead + "Caf\xE9" + pageTail, -1, 1},
        {"utf8.html", pageHead + "Caf\xC3\xA9" + pageTail, -1, 0},
        {"utf8bom.html", "\xEF\xBB\xBF" + pageHead + "Caf\xC3\xA9" + pageTail, 65001, 1},
    };
    for (const auto& c : cases) {
        // runFile fills in the job it creates, and the caller frees it. The tests need it because
        // source lines and refusal reasons are read from the job and not from the result.
        int32_t job = -1;
        int32_t result = runFile(cfg, writeTempFile(c.name, c.bytes), c.codePage, c.source, 6, job);
        ASSERT_GE(result, 0) << c.name;
        EXPECT_EQ(titleOf(result), "Caf\xC3\xA9") << c.name;
        EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, 1)).rfind("<html", 0), 0u) << c.name;
        e.ZorpFreeHandle(result, 0);
        e.ZorpFreeHandle(job, 0);
    }
    // The response charset names the code page when 5008 does not.
    int32_t charsetJob = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(charsetJob, 5001, 6);
    e.ZorpSetInteger(charsetJob, 5000, 1);
    // The byte E9 would be é in Windows-1252, so the Greek letter expected below can come just
    // from this charset.
    e.ZorpSetStringW(charsetJob, 8006, u"iso-8859-7");
    e.ZorpSetStringW(charsetJob, 8000, u16(writeTempFile("charset.html", pageHead + "Caf\xE9" + pageTail)).c_str());
    int32_t charsetResult = e.ZorpRunJob(0, cfg, charsetJob, 0);
    EXPECT_EQ(titleOf(charsetResult), "Caf\xCE\xB9");   // Greek small iota
    e.ZorpFreeHandle(charsetResult, 0);
    e.ZorpFreeHandle(charsetJob, 0);

    std::u16string utf16 = u"\xFEFF" + u16(pageHead + "Caf\xC3\xA9" + pageTail);
    int32_t job = -1;
    // The byte count is passed explicitly, because UTF-16 text is full of zero bytes that would
    // end a C string. The byte order mark in front tells the reader the encoding, as no code page
    // is given.
    int32_t result = runFile(cfg, writeTempFile("utf16.html", std::string(reinterpret_cast<const char*>(utf16.data()),
                                                                          utf16.size() * 2)),
                             -1, 1, 6, job);
    EXPECT_EQ(titleOf(result), "Caf\xC3\xA9");
    e.ZorpFreeHandle(result, 0);
    e.ZorpFreeHandle(job, 0);
}

TEST_F(EngineContract, SourceLinesFollowTheInputOfTheLastRun)
{
    int32_t job = -1;
    int32_t fromFile = runFile(cfg, writeTempFile("lines.html", pageHead + "t" + pageTail), -1, 1, 6, job);
    ASSERT_GE(fromFile, 0);
    EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, 0)), "<!DOCTYPE html>");
    // The same job run again on lines given afresh answers those lines.
    e.ZorpSetInteger(job, 5000, 2);
    e.ZorpSetInteger(job, 5003, 0);
    e.ZorpSetStringW(job, 8002, u"<p>given</p>");
    int32_t fromLines = e.ZorpRunJob(0, cfg, job, 0);
    ASSERT_GE(fromLines, 0);
    EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, 0)), "<p>given</p>");
    // The file had a second line; null here shows that nothing of it is left over.
    EXPECT_EQ(e.ZorpGetString2W(job, 10000, 1), nullptr);
    // A run leaves the lines given to the job for the next run.
    int32_t again = e.ZorpRunJob(0, cfg, job, 0);
    ASSERT_GE(again, 0);
    // The count must be above zero, or the comparison below would also hold for two runs that saw
    // nothing. Results are independent of the job: the earlier one is still readable after a
    // further run.
    EXPECT_GT(e.ZorpGetIntegerEZ(fromLines, 6003), 0);
    EXPECT_EQ(e.ZorpGetIntegerEZ(again, 6003), e.ZorpGetIntegerEZ(fromLines, 6003));
    EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, 0)), "<p>given</p>");
    e.ZorpFreeHandle(again, 0);
    e.ZorpFreeHandle(fromFile, 0);
    e.ZorpFreeHandle(fromLines, 0);
    e.ZorpFreeHandle(job, 0);
}

TEST_F(EngineContract, RefusedInputGivesANegativeResultAndAReason)
{
    std::string big = writeTempFile("big.html", "");
    // Growing the file by its size avoids writing 65 MB of text; just the length matters for the
    // refusal.
    std::filesystem::resize_file(big, 65u * 1024 * 1024);
    // The folder has a page's name, so it is refused for being a folder and not for its extension.
    std::filesystem::create_directories(std::filesystem::path(big).parent_path() / "folder.html");
    // The answer tells the kind of refusal: -1 for a target that cannot be read as a file, -2 for
    // input above a limit, -10 for a job kind the engine does not run. The last row reuses the
    // oversized file and still expects -10, so the kind has to be judged before the size.
    struct Case {
        const char* what;
        std::string target;
        int32_t kind, source, answer;
    } cases[] = {
        {"missing file", big + ".missing", 6, 1, -1},
        {"a folder", (std::filesystem::path(big).parent_path() / "folder.html").string(), 6, 1, -1},
        {"web address", "http://127.0.0.1:9/page.html", 6, 1, -1},
        {"file too large", big, 6, 1, -2},
        {"too many lines", writeTempFile("lines.txt.html", std::string(5u * 1024 * 1024, '\n')), 6, 1, -2},
        {"kind not run by this engine", big, 15, 1, -10},
    };
    for (const auto& c : cases) {
        int32_t job = -1;
        // No result handle exists after a refusal, so the job alone is freed. It keeps its target
        // and gives the reason through 8007.
        EXPECT_EQ(runFile(cfg, c.target, -1, c.source, c.kind, job), c.answer) << c.what;
        EXPECT_FALSE(text(e.ZorpGetStringW(job, 8007)).empty()) << c.what;
        EXPECT_EQ(text(e.ZorpGetStringW(job, 8000)), c.target) << c.what;
        e.ZorpFreeHandle(job, 0);
    }
    std::filesystem::remove(big);
}

TEST_F(EngineContract, TooMuchInputTextIsRefused)
{
    int32_t job = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(job, 5001, 6);
    std::u16string huge(33u * 1024 * 1024, u'x');
    EXPECT_LT(e.ZorpSetStringW(job, 8002, huge.c_str()), 0);
    // The job remembers that text was refused. Otherwise this run would check an empty document
    // and appear to succeed.
    EXPECT_EQ(e.ZorpRunJob(0, cfg, job, 0), -2);
    EXPECT_FALSE(text(e.ZorpGetStringW(job, 8007)).empty());
    // Starting the input afresh makes the job usable again.
    e.ZorpSetInteger(job, 5003, 0);
    e.ZorpSetStringW(job, 8002, u"<p>small</p>");
    int32_t result = e.ZorpRunJob(0, cfg, job, 0);
    EXPECT_GE(result, 0);
    // A successful run also clears the reason left by the refused one.
    EXPECT_EQ(text(e.ZorpGetStringW(job, 8007)), "");
    e.ZorpFreeHandle(result, 0);
    e.ZorpFreeHandle(job, 0);
}

TEST_F(EngineContract, HostileDocumentsAreCheckedWithinBounds)
{
    std::string deep = "<!DOCTYPE html><html><head><title>d</title></head><body>";
    // None of the elements is closed, so depth grows with each tag.
    for (int i = 0; i < 100000; ++i) deep += "<div>";
    std::string divs;   // deeper than the checkers are given, in markup a scanner might pass over
    for (int i = 0; i < 2500; ++i) divs += "<div>";
    std::string hugeLine = "<!DOCTYPE html><html><head><title>h</title></head><body><p>" +
                           std::string(4 * 1024 * 1024, 'a') + "</p></body></html>";
    std::string many = "<!DOCTYPE html><html><head><title>m</title></head><body>";
    // One element more than half a million.
    for (int i = 0; i < 500001; ++i) many += "<br>";
    std::string binary;
    // The largest product, 199,999 times 7919, is about 1.58 billion and still fits an int. Unlike
    // plain random bytes the sequence is the same on each run.
    for (int i = 0; i < 200000; ++i) binary += static_cast<char>((i * 7919) % 256);
    struct Case {
        const char* what;
        std::string bytes;
        bool partly;   // checking stopped at a limit, said in a message with the note
    } cases[] = {
        {"deep nesting", deep, true},
        {"deep nesting after an unclosed processing instruction", "<?x " + divs, true},
        {"deep nesting in an unclosed title", "<title>" + divs, true},
        {"deep nesting in an unclosed textarea", "<body><textarea>" + divs, true},
        {"half a million elements", many, true},
        {"huge line", hugeLine, false},
        {"binary bytes", binary, false},
        {"binary bytes as XML", "<?xml version=\"1.0\"?><r>" + binary, false},
    };
    for (const auto& c : cases) {
        int32_t job = -1;
        int32_t result = runFile(cfg, writeTempFile(std::string("hostile.html"), c.bytes), -1, 1, 6, job);
        ASSERT_GE(result, 0) << c.what;
        auto messages = messagesOf(result);
        bool noted = std::any_of(messages.begin(), messages.end(), [](const ReadMessage& m) { return m.flags & 0x40; });
        // Compared both ways: a page cut short must carry the flagged message, and a page checked
        // in full must not. The next line demands the same of the note, so the two can never
        // disagree.
        EXPECT_EQ(noted, c.partly) << c.what;
        EXPECT_EQ(text(e.ZorpGetStringW(result, 9005)).empty(), !c.partly) << c.what;
        e.ZorpFreeHandle(result, 0);
        e.ZorpFreeHandle(job, 0);
    }
}

// Texts and the lines they are cut into, wherever a line ends.
struct CutCase {
    std::string bytes;
    // CR LF together is one line end, a lone CR or LF is one too. Text after the last end counts
    // as a line only if there is some, so "b\r\n" ends with "b" and the empty text has no lines.
    // In "a\r\r\nb\n\n" the first CR ends "a", CR LF ends an empty line, then come "b" and another
    // empty line.
    std::vector<std::string> lines;
};
const CutCase cutCases[] = {
    {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"a\n\rb\r\n", {"a", "", "b"}},
    {"a\r\r\nb\n\n", {"a", "", "b", ""}},
    {"\n", {""}},
    {"", {}},
};

TEST_F(EngineContract, FilesAreCutIntoLinesAtEveryLineEnd)
{
    for (const auto& c : cutCases) {
        int32_t job = -1;
        int32_t result = runFile(cfg, writeTempFile("cut.html", c.bytes), -1, 1, 6, job);
        ASSERT_GE(result, 0) << c.bytes;
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, static_cast<int32_t>(i))), c.lines[i]) << c.bytes << " " << i;
        // Asking one past the last line proves that no extra line was added, which the loop alone
        // would not notice.
        EXPECT_EQ(e.ZorpGetString2W(job, 10000, static_cast<int32_t>(c.lines.size())), nullptr) << c.bytes;
        e.ZorpFreeHandle(result, 0);
        e.ZorpFreeHandle(job, 0);
    }
}

// A whole text given at once (8010) is cut as a file is, after the lines
// given before it, also in pieces; a run that only extracts links finds them where they stand.
TEST_F(EngineContract, AWholeTextIsCutIntoLinesAtEveryLineEnd)
{
    // Kind 8 extracts links. These jobs take text from the caller, and the address set here is
    // just the name of the page.
    auto linksJob = [this] {
        int32_t job = e.ZorpGetNewHandle(2);
        e.ZorpSetInteger(job, 5001, 8);
        e.ZorpSetInteger(job, 5000, 2);
        e.ZorpSetStringW(job, 8000, u"http://127.0.0.1/page.html");
        return job;
    };
    for (const auto& c : cutCases) {
        int32_t job = linksJob();
        ASSERT_EQ(e.ZorpSetStringW(job, 8002, u"<p>first</p>"), 0);
        // Widens each byte to one UTF-16 unit, which is right because the cut cases are pure
        // ASCII.
        ASSERT_EQ(e.ZorpSetStringW(job, 8010, std::u16string(c.bytes.begin(), c.bytes.end()).c_str()), 0);
        int32_t result = e.ZorpRunJob(0, cfg, job, 0);
        ASSERT_GE(result, 0) << c.bytes;
        EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, 0)), "<p>first</p>");
        // Shifted by one, since the line given through 8002 comes first. For the empty text the
        // check after the loop expects null at index 1: an empty piece adds no line.
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, static_cast<int32_t>(i + 1))), c.lines[i]) << c.bytes << " " << i;
        EXPECT_EQ(e.ZorpGetString2W(job, 10000, static_cast<int32_t>(c.lines.size() + 1)), nullptr) << c.bytes;
        for (int32_t handle : {result, job}) e.ZorpFreeHandle(handle, 0);
    }
    // Given in two pieces, the second going on where the first ended, at
    // every place: the same lines.
    for (const auto& c : cutCases) {
        // Runs from 0 to the full length, so either piece may be empty. The telling place is
        // between CR and LF: "a\r" followed by "\nb" must still give one line end and no empty
        // line between.
        for (std::size_t at = 0; at <= c.bytes.size(); ++at) {
            int32_t job = linksJob();
            // The length of the whole text is announced before the first piece.
            e.ZorpSetInteger(job, 5012, static_cast<int32_t>(c.bytes.size()));
            for (const std::string& piece : {c.bytes.substr(0, at), c.bytes.substr(at)})
                ASSERT_EQ(e.ZorpSetStringW(job, 8010, std::u16string(piece.begin(), piece.end()).c_str()), 0);
            // The job is not run here: its lines can be read as soon as the text is set.
            for (std::size_t i = 0; i < c.lines.size(); ++i)
                EXPECT_EQ(text(e.ZorpGetString2W(job, 10000, static_cast<int32_t>(i))), c.lines[i]) << c.bytes << " " << at;
            EXPECT_EQ(e.ZorpGetString2W(job, 10000, static_cast<int32_t>(c.lines.size())), nullptr) << c.bytes << " " << at;
            e.ZorpFreeHandle(job, 0);
        }
    }

    int32_t job = linksJob();
    e.ZorpSetStringW(job, 8010, u"<html><body>\r\n<p>text\r<a\nhref=\"b.html\">b</a></p>\n</body></html>\n");
    int32_t result = e.ZorpRunJob(0, cfg, job, 0);
    ASSERT_GE(result, 0);
    // Two lists side by side: entry 0 of the second holds the line of entry 0 of the first.
    const int32_t links = e.ZorpGetInteger4EZW(result, 23000, u"links");
    const int32_t lines = e.ZorpGetInteger4EZW(result, 23000, u"links_line");
    ASSERT_GE(links, 0);
    ASSERT_GE(lines, 0);
    EXPECT_EQ(text(e.ZorpGetString4W(result, 20000, links, 0)), "b.html");
    EXPECT_EQ(e.ZorpGetInteger7EZ(result, 45000, lines, 0), 4);   // where the value stands
    e.ZorpFreeHandle(result, 0);

    // Past the input limits the text is refused, as lines given one by one are.
    e.ZorpSetInteger(job, 5003, 0);
    std::u16string huge(33u * 1024 * 1024, u'x');
    // The line end makes this a text of two lines, the first of which is already too much.
    huge += u"\nmore";
    EXPECT_LT(e.ZorpSetStringW(job, 8010, huge.c_str()), 0);
    EXPECT_EQ(e.ZorpRunJob(0, cfg, job, 0), -2);
    e.ZorpFreeHandle(job, 0);
}
