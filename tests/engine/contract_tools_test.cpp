/*
 * Runs the jobs that produce a changed document and checks the output lines, the flags and, for
 * files, the bytes on disk. The kinds covered are changing tag case, quoting values, stripping
 * tags, filling templates, mapping paths, converting and Tidy. Jobs on lines return the new text
 * in the result, while jobs on files rewrite the file and return no output. A result goes through
 * one helper that copies what the tests need and frees the handle. Settings are made on the
 * configuration handle before the job that has to see them.
 */
#include "tests/engine/enginefixture.h"

#include "foundation/char16.h"
#include "foundation/datetimetext.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class DocumentTools : public EngineContract {};

struct ToolRun {
    int32_t changedCount, codePage, bom;
    bool unchanged, noOutput, failed;
    std::vector<std::string> lines;
    std::vector<ReadMessage> messages;
};

// Takes over the result handle: it is freed here, so a caller must not use it again. Whatever a
// test needs later has to be copied into the ToolRun first.
ToolRun readTool(int32_t result)
{
    const auto& e = engine();
    ToolRun run{e.ZorpGetInteger2EZ(result, 15016, 0), e.ZorpGetIntegerEZ(result, 6023),
                e.ZorpGetIntegerEZ(result, 6024), e.ZorpGetFlag(result, 3000, 0x10) == 1,
                e.ZorpGetFlag(result, 3000, 0x1) == 1, e.ZorpGetFlag(result, 3001, 0x2) == 1, {}, messagesOf(result)};
    // Output lines count from 0, whereas messages count from 1.
    for (int32_t i = 0; i < e.ZorpGetIntegerEZ(result, 6002); ++i) run.lines.push_back(text(e.ZorpGetString2W(result, 12000, i)));
    e.ZorpFreeHandle(result, 0);
    return run;
}

// A missing file reads as an empty string, the same as an empty one.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST_F(DocumentTools, EachToolGivesItsOutput)
{
    // The cases also pin down what must stay: attribute values, comments, script content and PHP
    // code keep their case. Quoting changes three values, width, align and href, which gives the
    // count of 3; a"b holds a double quote and so gets single ones, and the value made by PHP is
    // left alone. Stripping keeps the title's text and drops style, script and comments.
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<std::string> in, out;
        int32_t count;   // 15016[0]
    } cases[] = {
        {"lower case: names only", 1,
         {"<P CLASS=\"Big\" ID=X>Text <B>Bold</B></P>", "<!-- <DIV> -->", "<SCRIPT>if (a<B) x();</SCRIPT>",
          "<Img SRC='A.png'/>"},
         {"<p class=\"Big\" id=X>Text <b>Bold</b></p>", "<!-- <DIV> -->", "<script>if (a<B) x();</script>",
          "<img src='A.png'/>"},
         0},
        {"upper case across lines", 2, {"<a", "  href=\"x.html\">Link</a>", "<?php echo '<b>'; ?>"},
         {"<A", "  HREF=\"x.html\">Link</A>", "<?php echo '<b>'; ?>"}, 0},
        {"quote values", 11,
         {"<td width=50 align=center nowrap>", "<a title='say \"hi\"' href=a\"b>", "<p class=<?= $c ?>>"},
         {"<td width=\"50\" align=\"center\" nowrap>", "<a title='say \"hi\"' href='a\"b'>", "<p class=<?= $c ?>>"},
         3},
        {"strip tags", 3,
         {"<html><head><title>T</title><style>p {}</style></head>", "<body><p>Fish &amp; chips",
          "<!-- note --><b>two</b>", "lines</p><script>", "var x = '<p>';</script></body></html>"},
         {"T", "Fish & chips", "two", "lines"}, 0},
        {"path mapping without mappings", 16, {"<a href=\"/x.html\">x</a>"}, {"<a href=\"/x.html\">x</a>"}, 0},
    };
    for (const auto& c : cases) {
        ToolRun run = readTool(runLines(cfg, c.kind, c.in));
        EXPECT_EQ(run.lines, c.out) << c.what;
        EXPECT_EQ(run.changedCount, c.count) << c.what;
        // Only the path mapping case has equal input and output, so it alone must report the
        // document as unchanged.
        EXPECT_EQ(run.unchanged, c.in == c.out) << c.what;
        EXPECT_FALSE(run.noOutput) << c.what;
        EXPECT_FALSE(run.failed) << c.what;
        EXPECT_EQ(run.codePage, -1) << c.what;   // the document keeps its code page
    }
}

TEST_F(DocumentTools, StripToolKeepsReferencesWhenConfigured)
{
    // With the default setting a reference is decoded, as "Fish &amp; chips" is in the cases
    // above; set to 1, it stays as written.
    e.ZorpSetInteger(cfg, 4100, 1);
    EXPECT_EQ(readTool(runLines(cfg, 3, {"<p>a &lt; b</p>"})).lines, std::vector<std::string>{"a &lt; b"});
}

TEST_F(DocumentTools, TemplateFillsItsFields)
{
    // With formats as coarse as year and hour, the texts worked out here match what the engine
    // fills in a moment later.
    e.ZorpSetStringW(cfg, 7014, u"yyyy");
    e.ZorpSetStringW(cfg, 7013, u"HH");
    StrStoreW year, hour;
    getDateString(year, u"yyyy", nullptr);
    getTimeString(hour, u"HH", nullptr);
    // Only the last part of the document's path fills the file name field, and a field name that
    // is not known stays as written.
    ToolRun run = readTool(runLines(cfg, 4, {"<p>{{date}} {{time}} {{filename}} {{other}}</p>"}, "/site/page.html"));
    EXPECT_EQ(run.lines, std::vector<std::string>{"<p>" + toUtf8(year.view()) + " " + toUtf8(hour.view()) +
                                                  " page.html {{other}}</p>"});
    // A document without a name has nothing to fill in, so the field stays.
    EXPECT_EQ(readTool(runLines(cfg, 4, {"{{filename}}"}, "")).lines, std::vector<std::string>{"{{filename}}"});
    // With these three bits set, the date field is no longer filled and the document comes back
    // unchanged.
    e.ZorpSetInteger(cfg, 4104, 0x1 | 0x2 | 0x4);
    EXPECT_TRUE(readTool(runLines(cfg, 4, {"{{date}}"})).unchanged);
}

TEST_F(DocumentTools, PathMappingFollowsTheLinkCheckerOptions)
{
    std::string options = writeTempFile("linkchecker.cfg", "pathmap.from.1=/\npathmap.to.1=file:///home/me/my site/\n"
                                                           "pathmap.from.2=http://www.example.com/\n"
                                                           "pathmap.to.2=file:///home/me/my site/\n");
    e.ZorpSetStringW(cfg, 7073, u16(options).c_str());
    // The space in the target must become %20: the src value has no quotes, so a bare space would
    // end it. An address starting with // is left alone although it begins with the mapped "/",
    // and so are a relative address and a path that stands in plain text.
    ToolRun run = readTool(runLines(cfg, 16, {"<a href=\"/a.html\">a</a><img src=http://www.example.com/b.png>",
                                              "<a href=\"//cdn.example.org/c.js\">/d.html</a><a href=\"e.html\">"}));
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "<a href=\"file:///home/me/my%20site/a.html\">a</a><img src=file:///home/me/my%20site/b.png>",
                             "<a href=\"//cdn.example.org/c.js\">/d.html</a><a href=\"e.html\">"}));
    std::filesystem::remove(options);
}

// Asked to, the engine makes a missing link checker file with its settings
// explained and only commented examples: it maps nothing until the user
// takes an example in; an existing file is never written over.
TEST_F(DocumentTools, AMadeLinkCheckerFileExplainsItselfAndMapsNothing)
{
    // The helper file only serves to find the temporary folder. The "made" folder is removed next,
    // so the engine has to create the folder as well as the file.
    const std::string file =
        (std::filesystem::path(writeTempFile("made.keep", "")).parent_path() / "made" / "linkchecker.cfg").string();
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
    e.ZorpSetStringW(cfg, 7073, u16(file).c_str());
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 0x400000), 0);
    std::string made = readBytes(file);
    EXPECT_EQ(made.rfind("# ", 0), 0u);
    EXPECT_NE(made.find("# pathmap.from.1=/\n# pathmap.to.1=file:///home/me/site/\n"), std::string::npos) << made;
    const std::vector<std::string> page = {"<img src=\"/images/a.png\">"};
    ToolRun run = readTool(runLines(cfg, 16, page));
    EXPECT_FALSE(run.failed);
    EXPECT_TRUE(run.unchanged || run.lines == page);

    // Takes the two characters "# " off each example, as a user would to put it to use. The search
    // starts again from the front after every erase and ends because each erase removes one match.
    for (std::size_t at; (at = made.find("# pathmap")) != std::string::npos;) made.erase(at, 2);
    std::ofstream(file, std::ios::binary) << made;
    // The same request on the edited file must leave the user's changes as they are.
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 0x400000), 0);
    EXPECT_EQ(readBytes(file), made);
    // The edited mapping now applies although 7073 was not set again: "/images/a.png" has its
    // leading "/" replaced by the mapped folder.
    run = readTool(runLines(cfg, 16, page));
    EXPECT_EQ(run.lines, std::vector<std::string>{"<img src=\"file:///home/me/site/images/a.png\">"});
}

// The Tidy profiles are edited in the first profile's file; without one the
// engine makes a documented example profile that Tidy reads; a profile file
// is never written over, and the name is no setting of its own.
TEST_F(DocumentTools, TheTidyProfilesFileIsTheFirstProfileElseAMadeExample)
{
    FreshDataHome data;
    const std::string example = data.profiles() + "/Example.cfg";
    // Without any profile, 7080 already names the file that would be made, but reading it creates
    // nothing.
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7080)), example);
    EXPECT_FALSE(std::filesystem::exists(example));
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 0x800000), 0);
    const std::string made = readBytes(example);
    EXPECT_EQ(made.rfind("// Example profile", 0), 0u);
    // After this call the new file shows in the list of profiles: its name comes from the file
    // name, its description from the comment at its start. Index 0 is the default profile, so the
    // example stands at 1.
    e.ZorpHTMLConfiguration(0, cfg, 0x200000);
    EXPECT_EQ(text(e.ZorpGetString2W(cfg, 11002, 1)), "Example");
    EXPECT_EQ(text(e.ZorpGetString2W(cfg, 11003, 1)).rfind("Example profile", 0), 0u);
    // Chooses the current profile by name; the Tidy jobs that follow use it.
    e.ZorpSetStringW(cfg, 7092, u"Example");
    ToolRun run = readTool(runLines(cfg, 13, {"<!DOCTYPE html><html><head><title>T</title></head><BODY><P>one</BODY></html>"}));
    ASSERT_FALSE(run.failed);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"<!DOCTYPE html>", "<html>", "<head>", "  <title>T</title>", "</head>",
                                                   "<body>", "  <p>one</p>", "</body>", "</html>"}));

    std::ofstream(data.profiles() + "/Compact.cfg") << "// Compact\nindent: no\n";
    // Compact comes before Example and so is now the first profile. The request below therefore
    // finds a file to edit, makes nothing and leaves both files in place.
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7080)), data.profiles() + "/Compact.cfg");
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 0x800000), 0);
    EXPECT_EQ(readBytes(example), made);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.profiles()), {}), 2);
    EXPECT_EQ(e.ZorpSetStringW(cfg, 7080, u"/elsewhere.cfg"), -1);
}

TEST_F(DocumentTools, TidyPrettyPrintsWithTheCurrentProfile)
{
    FreshDataHome data;
    ToolRun run = readTool(runLines(cfg, 13, {"<!DOCTYPE html><html><head><title>T</title></head>",
                                              "<body><p>one<p>two</body></html>"}));
    // Tidy repairs as well as indents: the two p elements left open come back closed.
    ASSERT_FALSE(run.failed);
    EXPECT_FALSE(run.unchanged);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"<!DOCTYPE html>", "<html>", "<head>", "  <title>T</title>", "</head>",
                                                   "<body>", "  <p>one</p>", "  <p>two</p>", "</body>", "</html>"}));

    std::filesystem::create_directories(data.profiles());
    std::ofstream(data.profiles() + "/Upper.cfg") << "// Upper-case tags\nuppercase-tags: yes\nwrite-back: yes\n";
    // The profile file was written after the first job, so the list has to be brought up to date
    // before the new name can be read and chosen.
    e.ZorpHTMLConfiguration(0, cfg, 0x200000);
    EXPECT_EQ(text(e.ZorpGetString2W(cfg, 11002, 0)), "Default");
    EXPECT_EQ(text(e.ZorpGetString2W(cfg, 11002, 1)), "Upper");
    EXPECT_EQ(text(e.ZorpGetString2W(cfg, 11003, 1)), "Upper-case tags");
    // The list ends after the default and the one profile file; past its end the helper gives
    // "<null>".
    EXPECT_EQ(text(e.ZorpGetString2W(cfg, 11002, 2)), "<null>");
    e.ZorpSetStringW(cfg, 7092, u"Upper");
    run = readTool(runLines(cfg, 13, {"<!DOCTYPE html><html><head><title>T</title></head><body><p>one</body></html>"}));
    EXPECT_EQ(run.lines, (std::vector<std::string>{"<!DOCTYPE html>", "<HTML>", "<HEAD>", "  <TITLE>T</TITLE>", "</HEAD>",
                                                   "<BODY>", "  <P>one</P>", "</BODY>", "</HTML>"}));
    // The profile's "write-back" wrote no file of its own.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.profiles()), {}), 1);
}

// An element Tidy does not know is an error it cannot mend. The job still returns a result, marked
// as failed, with the original lines as its output and an error as its first message.
TEST_F(DocumentTools, ADocumentTidyCannotRepairComesBackUnchanged)
{
    std::vector<std::string> page = {"<html><body><foo>text</foo>", "</body></html>"};
    ToolRun run = readTool(runLines(cfg, 13, page));
    EXPECT_TRUE(run.failed);
    EXPECT_TRUE(run.unchanged);
    EXPECT_EQ(run.lines, page);
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(run.messages.front().type, 1);
}

// This program has no application object, as a batch run without a display:
// no dialog can show, so the job and the dialogs are refused with -10.
TEST_F(DocumentTools, TidyWithItsDialogIsRefusedWithoutAWindowProgram)
{
    int32_t job = -1;
    EXPECT_EQ(runLines(cfg, 12, {"<p>x"}, "page.html", &job), -10);
    // The refused job keeps a text with the reason, so its handle is read before it is freed.
    EXPECT_FALSE(text(e.ZorpGetStringW(job, 8007)).empty());
    e.ZorpFreeHandle(job, 0);
    EXPECT_EQ(e.ZorpOpenValidatorOptions(0, cfg, 0), -10);
    EXPECT_EQ(e.ZorpOpenConfigurationEditor(0, cfg, 0), -10);
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, 16), -10);
    EXPECT_EQ(e.ZorpDisplayMessage(0, 34003, 0), -10);
    EXPECT_EQ(e.ZorpSpellCheckW(31000), -10);
    EXPECT_EQ(e.ZorpDisplayHelpW(0, 35002, u"getting_started.htm", 0), -10);
}

TEST_F(DocumentTools, AFileIsRewrittenInPlaceKeepingItsFormat)
{
    // A folder of its own makes the count of entries below meaningful: one entry means that only
    // the page is there. It must exist before the page is written into it.
    std::string folder = (std::filesystem::path(writeTempFile("rewrite.keep", "")).parent_path() / "rewrite").string();
    std::filesystem::create_directories(folder);
    // The byte order mark, the CR LF line break and the missing line end at the close of the file
    // each have to survive the rewrite.
    std::string path = writeTempFile("rewrite/page.html", "\xEF\xBB\xBF<P>Caf\xC3\xA9</P>\r\n<BR>");
    // An unusual mode, so that a file put in its place with default permissions would be noticed.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    int32_t job = -1;
    ToolRun run = readTool(runFile(cfg, path, -1, 0, 1, job));
    e.ZorpFreeHandle(job, 0);
    // The new text went into the file, so the result holds no output lines, yet it does not count
    // as unchanged.
    EXPECT_TRUE(run.noOutput);
    EXPECT_FALSE(run.unchanged);
    EXPECT_EQ(run.codePage, 65001);
    EXPECT_EQ(run.bom, 1);
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF<p>Caf\xC3\xA9</p>\r\n<br>");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);   // no temporary left

    // Through a symbolic link: the file it names changes, the link stays.
    std::string link = folder + "/link.html";
    std::filesystem::create_symlink(path, link);
    // This job writes the tags in capitals again, which brings the file back to the bytes it
    // started with.
    readTool(runFile(cfg, link, -1, 0, 2, job));
    e.ZorpFreeHandle(job, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF<P>Caf\xC3\xA9</P>\r\n<BR>");
    std::filesystem::remove(link);

    // Unchanged: the file is not written at all.
    auto written = std::filesystem::last_write_time(path);
    // The tags are already in capitals, so the same job finds nothing to change.
    EXPECT_TRUE(readTool(runFile(cfg, path, -1, 1, 2, job)).unchanged);
    e.ZorpFreeHandle(job, 0);
    EXPECT_EQ(std::filesystem::last_write_time(path), written);

    // Bytes that are not UTF-8 would be lost: the file stays as it was.
    std::string broken = writeTempFile("rewrite/broken.html", "<P>\xFF\xFE\xFD</P>\n");
    // The file is read as UTF-8 by request, and these three bytes can never occur in it. The job
    // returns a result marked as failed, unlike the refusals below, which return -1.
    run = readTool(runFile(cfg, broken, 65001, 0, 1, job));
    e.ZorpFreeHandle(job, 0);
    EXPECT_TRUE(run.failed);
    EXPECT_TRUE(run.unchanged);
    EXPECT_EQ(readBytes(broken), "<P>\xFF\xFE\xFD</P>\n");

    // A read-only file is refused.
    std::filesystem::permissions(path, std::filesystem::perms(0440));
    EXPECT_EQ(runFile(cfg, path, -1, 0, 1, job), -1);
    EXPECT_NE(text(e.ZorpGetStringW(job, 8007)).find("read-only"), std::string::npos);
    e.ZorpFreeHandle(job, 0);
    EXPECT_EQ(readBytes(path), "\xEF\xBB\xBF<P>Caf\xC3\xA9</P>\r\n<BR>");

    // A web address is refused.
    EXPECT_EQ(runFile(cfg, "http://127.0.0.1:9/page.html", -1, 1, 1, job), -1);
    EXPECT_FALSE(text(e.ZorpGetStringW(job, 8007)).empty());
    e.ZorpFreeHandle(job, 0);
    // The read-only page can still be removed, because deleting needs write permission on the
    // folder, not on the file.
    std::filesystem::remove_all(folder);
}

TEST_F(DocumentTools, ConvertChangesLineBreaksAndCodePage)
{
    std::string path = writeTempFile("convert.txt", "one\ntwo\xC3\xA9\n");
    int32_t job = -1;
    // This value asks for CR LF line breaks; the code page is left as it is, so the two bytes of
    // the accented letter stay.
    e.ZorpSetInteger(cfg, 4101, 3);
    ToolRun run = readTool(runFile(cfg, path, 65001, 0, 5, job));
    e.ZorpFreeHandle(job, 0);
    EXPECT_FALSE(run.unchanged);
    EXPECT_EQ(readBytes(path), "one\r\ntwo\xC3\xA9\r\n");

    // The file is still UTF-8 and is read as such, then written in the Windows code page, where
    // the accented letter's bytes C3 A9 become the single byte E9.
    e.ZorpSetInteger(cfg, 4102, 1252);
    readTool(runFile(cfg, path, 65001, 0, 5, job));
    e.ZorpFreeHandle(job, 0);
    EXPECT_EQ(readBytes(path), "one\r\ntwo\xE9\r\n");

    // A character the code page cannot hold: the file stays as it was.
    std::string euro = writeTempFile("euro.txt", "\xE2\x82\xAC 5\n");
    // The code page set before would not do here: 1252 has a euro sign, while 28591, which is ISO
    // 8859-1, has none.
    e.ZorpSetInteger(cfg, 4102, 28591);
    EXPECT_EQ(runFile(cfg, euro, 65001, 0, 5, job), -1);
    EXPECT_FALSE(text(e.ZorpGetStringW(job, 8007)).empty());
    e.ZorpFreeHandle(job, 0);
    EXPECT_EQ(readBytes(euro), "\xE2\x82\xAC 5\n");
    std::filesystem::remove(path);
    std::filesystem::remove(euro);
}
