// The validation log (7008, flag word 1006 bit 0x8): a line per validation
// while logging is on, nothing while it is off, and a log that stays within
// its bound by moving aside for a new one.
#include "tests/engine/enginefixture.h"

#include "engine/limits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace {

class EngineLogging : public EngineContract {
protected:
    void SetUp() override
    {
        EngineContract::SetUp();
        folder = std::filesystem::path(writeTempFile("logging.keep", "")).parent_path() /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        log = (folder / "logs" / "validation.log").string();
        e.ZorpSetStringW(cfg, 7008, u16(log).c_str());
        e.ZorpSetFlag(cfg, 1006, 0x8, 1);
    }
    void validate(const std::vector<std::string>& lines, const std::string& name, int32_t kind = 6)
    {
        const int32_t result = runLines(cfg, kind, lines, name);
        ASSERT_GE(result, 0);
        e.ZorpFreeHandle(result, 0);
    }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
    std::string log;
};

const std::vector<std::string> pageWithFaults = {
    "<!DOCTYPE html>", "<html lang=\"en\"><head><title>t</title></head><body>",
    "<div><span>never closed</div>", "<img src=\"a.png\">", "</body></html>",
};

} // namespace

// Each validation adds its line: time, document, counts (as the result
// counts them); other jobs and validations with logging off add none.
TEST_F(EngineLogging, EachValidationAddsOneLineWithItsCounts)
{
    validate(pageWithFaults, "/site/faults.html");
    const int32_t result = runLines(cfg, 6, pageWithFaults, "/site/faults.html");
    const int32_t errors = e.ZorpGetIntegerEZ(result, 6000), warnings = e.ZorpGetIntegerEZ(result, 6001),
                  messages = e.ZorpGetIntegerEZ(result, 6007);
    e.ZorpFreeHandle(result, 0);
    ASSERT_GT(errors, 0);
    validate({"p { color: red; }"}, "/site/style.css", 10);
    validate(pageWithFaults, "/site/links-only.html", 8);
    e.ZorpSetFlag(cfg, 1006, 0x8, 0);
    validate(pageWithFaults, "/site/not-logged.html");

    const std::string text = contents(log);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    ASSERT_EQ(lines.size(), 3u) << text;
    auto plural = [](int32_t n, const std::string& word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); };
    const std::string counts = plural(errors, "error") + ", " + plural(warnings, "warning") + ", " +
                               plural(messages, "message");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(lines[i]);
        // "YYYY-MM-DD HH:MM:SS", a tab, the document, a tab, the counts.
        ASSERT_GT(lines[i].size(), 20u);
        EXPECT_EQ(lines[i][4], '-');
        EXPECT_EQ(lines[i][13], ':');
        EXPECT_EQ(lines[i].substr(19), "\t/site/faults.html\t" + counts);
    }
    EXPECT_EQ(lines[2].substr(19, 17), "\t/site/style.css\t");
    // New files of the log are the user's own.
    struct stat info {};
    ASSERT_EQ(::stat(log.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A name with line breaks or tabs stays on its one line.
TEST_F(EngineLogging, ControlCharactersOfANameStayOnItsLine)
{
    validate({"<p>x</p>"}, "two\nlines\tand\ra tab");
    const std::string text = contents(log);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_NE(text.find("\ttwo?lines?and?a tab\t"), std::string::npos) << text;
}

// Past the bound the log moves to "<log>.1", replacing an older one, and a new
// log begins with the line; below it the line is added.
TEST_F(EngineLogging, AFullLogMovesAsideKeepingOneOlder)
{
    std::filesystem::create_directories(folder / "logs");
    const std::string almostFull(EngineLimits::maxLogBytes - 10, 'x');
    std::ofstream(log, std::ios::binary) << almostFull;
    std::ofstream(log + ".1", std::ios::binary) << "the oldest log\n";

    validate({"<p>x</p>"}, "/site/first.html");
    EXPECT_EQ(contents(log + ".1"), almostFull);
    const std::string fresh = contents(log);
    EXPECT_NE(fresh.find("/site/first.html"), std::string::npos);
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 1);

    validate({"<p>x</p>"}, "/site/second.html");
    EXPECT_EQ(contents(log + ".1"), almostFull);
    EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(folder / "logs"), {}, [](const auto&) { return true; }), 2);
    const std::string both = contents(log);
    EXPECT_NE(both.find("/site/second.html"), std::string::npos);
    EXPECT_LT(both.size(), EngineLimits::maxLogBytes);
}

// A log that cannot be written leaves the validation as it was; a log path
// that names no file (a FIFO, with or without a reader; a folder) is not
// waited for and not written.
TEST_F(EngineLogging, AnUnwritableLogStopsNoValidation)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "file", std::ios::binary) << "";
    const std::filesystem::path fifo = folder / "validation.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::filesystem::path, bool> cases[] = {
        {folder / "file" / "validation.log", false}, {fifo, false}, {fifo, true}, {folder, false}};
    for (const auto& [path, reading] : cases) {
        SCOPED_TRACE(path.string() + (reading ? " with a reader" : ""));
        const int reader = reading ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        e.ZorpSetStringW(cfg, 7008, u16(path.string()).c_str());
        const int32_t result = runLines(cfg, 6, pageWithFaults, "/site/faults.html");
        ASSERT_GE(result, 0);
        EXPECT_GT(e.ZorpGetIntegerEZ(result, 6000), 0);
        e.ZorpFreeHandle(result, 0);
        if (reader < 0) continue;
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing written to the FIFO";
        ::close(reader);
    }
}
