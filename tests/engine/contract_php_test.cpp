/*
 * Checks what PHP syntax checking adds to a validation: messages of category "PHP", counted among
 * the errors, or bit 0x20 of flag word 3002 when no interpreter is found. The interpreter is
 * looked up through PATH, so one test hides it by changing that variable, while the test for
 * syntax errors needs one installed.
 */
#include "tests/engine/enginefixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

class PhpChecker : public EngineContract {
protected:
    // Validation of the same page can also report on its HTML, so only the PHP messages are kept,
    // in their order.
    std::vector<ReadMessage> phpMessages(int32_t result)
    {
        std::vector<ReadMessage> out;
        for (const auto& m : messagesOf(result))
            if (m.category == "PHP") out.push_back(m);
        return out;
    }
};

// The search path without the PHP interpreter while it lives.
class PathWithoutPhp {
public:
    // The old value is copied, as the pointer from getenv may not outlive setenv. PATH belongs to
    // the whole process, so no other thread should use the environment while this object lives.
    PathWithoutPhp() : saved_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        // Writing the .keep file creates the folder, which has no interpreter in it.
        std::filesystem::path empty = std::filesystem::path(writeTempFile("nophp/.keep", "")).parent_path();
        setenv("PATH", empty.c_str(), 1);
    }
    ~PathWithoutPhp() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

const std::vector<std::string> brokenPage = {
    "<!DOCTYPE html>", "<html lang=\"en\"><head><title>T</title></head><body>", "<?php",
    "  echo \"a\"", "  $x = ;", "?>", "</body></html>"};

} // namespace

TEST_F(PhpChecker, SyntaxErrorsBecomeMessagesOnTheirLines)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int32_t line;
        const char* textPart;
    } cases[] = {
        {"parse error", brokenPage, 5, "PHP Parse error: syntax error, unexpected variable \"$x\""},
        {"fatal error naming the document",
         {"<p><?php", "function f() {}", "function f() {}", "?></p>"},
         3, "(previously declared in shop/page.php:2)"},
        {"unclosed block", {"<?php if ($a) {", "echo 1;", ""}, 3, "Unclosed '{' on line 1"},
    };
    for (const auto& c : cases) {
        int32_t result = runLines(cfg, 6, c.lines, "shop/page.php");
        ASSERT_GE(result, 0) << c.what;
        auto php = phpMessages(result);
        ASSERT_EQ(php.size(), 1u) << c.what;
        EXPECT_EQ(php[0].type, 1) << c.what;
        EXPECT_EQ(php[0].line, c.line) << c.what;
        EXPECT_NE(php[0].text.find(c.textPart), std::string::npos) << php[0].text;
        EXPECT_EQ(php[0].text.find("zorpphp"), std::string::npos) << "the temporary copy is not named";
        EXPECT_EQ(e.ZorpGetFlag(result, 3002, 0x20), 0) << c.what;
        // At least one, as errors in the HTML may add to the count.
        EXPECT_GE(e.ZorpGetIntegerEZ(result, 6000), 1) << c.what;
        e.ZorpFreeHandle(result, 0);
    }
}

// The variable $t is never set, yet no message comes: the syntax is checked, not the values.
TEST_F(PhpChecker, SoundCodeGivesNoMessage)
{
    int32_t result = runLines(cfg, 6,
                              {"<!DOCTYPE html>", "<html lang=\"en\"><head><title><?= $t ?></title></head>",
                               "<body><?php foreach ([1, 2] as $i) { echo \"<p>$i</p>\"; } ?></body></html>"},
                              "ok.php");
    EXPECT_TRUE(phpMessages(result).empty());
    EXPECT_EQ(e.ZorpGetFlag(result, 3002, 0), 0);
    e.ZorpFreeHandle(result, 0);
}

TEST_F(PhpChecker, MissingInterpreterSetsTheTipBit)
{
    int32_t result = -1;
    {
        // PATH is changed for this block only. The broken page would give a message if an
        // interpreter were found, so an empty list has meaning.
        PathWithoutPhp noPhp;
        result = runLines(cfg, 6, brokenPage, "page.php");
    }
    EXPECT_TRUE(phpMessages(result).empty());
    EXPECT_EQ(e.ZorpGetFlag(result, 3002, 0x20), 1);
    e.ZorpFreeHandle(result, 0);

    // With PHP messages turned off nothing is checked and no tip is due.
    ASSERT_EQ(e.ZorpSetFlag(cfg, 1031, 0x1, 0), 0);
    {
        PathWithoutPhp noPhp;
        result = runLines(cfg, 6, brokenPage, "page.php");
    }
    EXPECT_TRUE(phpMessages(result).empty());
    EXPECT_EQ(e.ZorpGetFlag(result, 3002, 0), 0);
    e.ZorpFreeHandle(result, 0);
}
