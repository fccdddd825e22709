/*
 * Checks that protected text comes back unchanged under the same key and that anything else is
 * refused with an error and no text. The key is a file in the config home, and the fixture gives
 * each test a fresh one, so a sealed text opens only while the home it was sealed in is current.
 * The last test lets several processes need a key at the same moment and then opens their results
 * with the one on disk.
 */
#include "platform/registry/registrylocation.h"
#include "platform/secret/protectedtext.h"
#include "platform/secret/secretkeyfile.h"
#include "support/freshconfighome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

class Protection : public ::testing::Test {
protected:
    FreshConfigHome home;
};

TEST_F(Protection, RoundTripKeepsEveryCharacter)
{
    // Also surrogates without their partner: alone, at the end, the pair reversed.
    const std::u16string texts[] = {u"", u"pass word", u"Grüße, Καλημέρα, 東京, ✓", u"\U0001F511 key\nline\ttab",
                                    u"a\xD800b", u"end\xDBFF", u"\xDC00\xD800", u"\xDFFF\U0001F511\xD83D"};
    for (const std::u16string& plain : texts) {
        const ProtectedText::Result sealed = ProtectedText::protect(plain);
        ASSERT_TRUE(sealed.ok) << std::string(sealed.error.begin(), sealed.error.end());
        const ProtectedText::Result opened = ProtectedText::unprotect(sealed.text);
        // ok is what tells success from failure: the first text is empty, so an empty result can
        // be right.
        ASSERT_TRUE(opened.ok);
        // Compared unit by unit. A strict conversion to UTF-8 on the way would lose the lone
        // surrogate in "a\xD800b".
        EXPECT_EQ(opened.text, plain);
    }
}

TEST_F(Protection, ProtectedTextIsPrintableAndHoldsNoPlainText)
{
    const std::u16string plain = u"correct horse battery staple";
    const ProtectedText::Result first = ProtectedText::protect(plain);
    const ProtectedText::Result second = ProtectedText::protect(plain);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.text.substr(0, 4), u"zp1:");
    // The range leaves out the space as well, so the result is a single word of printable ASCII.
    for (char16_t c : first.text) EXPECT_TRUE(c > 0x20 && c < 0x7F) << int(c);
    EXPECT_EQ(first.text.find(u"horse"), std::u16string::npos);
    EXPECT_NE(first.text, second.text);   // a fresh nonce each time
}

TEST_F(Protection, KeyFileIsPrivateAndBesideTheRegistry)
{
    // Protecting a text is what brings the key file into being; the checks below look at what that
    // left in the folder.
    ASSERT_TRUE(ProtectedText::protect(u"x").ok);
    const std::string key = SecretKeyFile::path();
    EXPECT_EQ(key, home.folder() + "/protection.key");
    EXPECT_NE(key, registry::userHivePath());
    struct stat info {};
    ASSERT_EQ(stat(key.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // Nothing else was left in the folder (no temporary key, no hive).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.folder()), {}), 1);
}

TEST_F(Protection, TextOfAnotherKeyOrDamagedIsNotUnprotected)
{
    const ProtectedText::Result sealed = ProtectedText::protect(u"secret");
    ASSERT_TRUE(sealed.ok);
    std::u16string damaged = sealed.text;
    // Index 10 lies past the four-character prefix. An A becomes B and anything else becomes A, so
    // the text is sure to change and still looks well formed.
    damaged[10] = damaged[10] == u'A' ? u'B' : u'A';
    // Besides the damaged text: one without the prefix, the prefix alone, characters that do not
    // belong, and a body that is too short.
    for (const std::u16string& text : {damaged, std::u16string(u"secret"), std::u16string(u"zp1:"),
                                       std::u16string(u"zp1:!!!!"), std::u16string(u"zp1:QUJD")}) {
        const ProtectedText::Result opened = ProtectedText::unprotect(text);
        EXPECT_FALSE(opened.ok);
        EXPECT_TRUE(opened.text.empty());
        EXPECT_FALSE(opened.error.empty());
    }

    // Takes over as the current home while the first still exists. The sealed text is undamaged,
    // so the key alone makes the difference.
    FreshConfigHome otherUser;   // another key
    const ProtectedText::Result opened = ProtectedText::unprotect(sealed.text);
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.error.find(u"cannot be unprotected"), std::u16string::npos);
}

TEST_F(Protection, KeyThatCannotBeReadGivesAnErrorAndNoText)
{
    const std::string key = SecretKeyFile::path();
    {
        // The unnamed stream is closed at the end of the statement, so the five bytes are on disk
        // before protect looks for its key.
        std::ofstream(key) << "short";   // not a key of ours: never replaced
    }
    ProtectedText::Result sealed = ProtectedText::protect(u"secret");
    EXPECT_FALSE(sealed.ok);
    EXPECT_TRUE(sealed.text.empty());
    EXPECT_NE(sealed.error.find(u"protection.key"), std::u16string::npos);

    std::filesystem::remove(key);
    // A folder in the key's place can neither be read as a key nor be written as one. The file
    // must go first, since both have the same name.
    std::filesystem::create_directory(key);
    sealed = ProtectedText::protect(u"secret");
    EXPECT_FALSE(sealed.ok);
    EXPECT_TRUE(sealed.text.empty());
}

// Several processes protect at the same moment in a fresh folder: all of them
// must have used the one key that is left on disk.
TEST_F(Protection, ProcessesProtectingAtOnceShareOneKey)
{
    constexpr int kRounds = 10, kProcesses = 4;
    for (int round = 0; round < kRounds; ++round) {
        // Each round needs a folder without a key, because the race is over who creates it.
        FreshConfigHome fresh;
        int gate[2], results[2];
        ASSERT_EQ(pipe(gate), 0);
        ASSERT_EQ(pipe(results), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                // The child inherits the writing end too. If it kept it open, its own read would
                // never see the end of file.
                close(gate[1]);
                char go;
                (void)!read(gate[0], &go, 1);   // all start together when the gate closes
                const ProtectedText::Result sealed = ProtectedText::protect(u"shared");
                std::string line(sealed.text.begin(), sealed.text.end());
                // The newline separates the results in the shared pipe. The line goes out in one
                // short write, which a pipe does not mix with those of other processes.
                line += '\n';
                (void)!write(results[1], line.data(), line.size());
                _exit(sealed.ok ? 0 : 1);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        // With the last writing end closed, the waiting reads return and the children go on
        // together.
        close(gate[1]);
        // Must be closed here as well, or the read loop below would wait for more after the
        // children have ended.
        close(results[1]);
        // The children are waited for before their output is read; that works because four short
        // lines fit in the pipe.
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::string all;
        char buffer[512];
        for (ssize_t n; (n = read(results[0], buffer, sizeof buffer)) > 0;) all.append(buffer, n);
        close(results[0]);

        int opened = 0;
        for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = all.substr(start, end - start);
            // Opens each line with the key now on disk. A process that had used a key of its own,
            // since replaced, would give a text that fails here.
            const ProtectedText::Result result = ProtectedText::unprotect(std::u16string(line.begin(), line.end()));
            EXPECT_TRUE(result.ok);
            opened += result.ok && result.text == u"shared";
        }
        EXPECT_EQ(opened, kProcesses);
    }
}

} // namespace
