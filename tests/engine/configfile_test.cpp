#include "tests/engine/enginefixture.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>

namespace {

class EngineConfigFile : public EngineContract {
protected:
    // A fresh folder of the test's own.
    void SetUp() override
    {
        EngineContract::SetUp();
        folder = std::filesystem::path(writeTempFile("configfile.keep", "")).parent_path() /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    std::string file(const std::string& name, const std::string& bytes = "")
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
    static std::string contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static mode_t modeOf(const std::string& path)
    {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
    bool leftTemporaryFile() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find("~zorp_") != std::string::npos) return true;
        return false;
    }
    int32_t save(const std::string& path)
    {
        e.ZorpSetStringW(cfg, 7000, u16(path).c_str());
        return e.ZorpHTMLConfiguration(0, cfg, 32);
    }

    std::filesystem::path folder;
};

} // namespace

// A write cut short (here by the file size limit, as a full disk would) fails
// and leaves the settings saved before whole; the next save goes through.
TEST_F(EngineConfigFile, SurvivesACutWrite)
{
    const std::string path = file("zorpvalidator.cfg");
    e.ZorpSetFlag(cfg, 1006, 0x8, 1);
    ASSERT_EQ(save(path), 0);
    const std::string before = contents(path);
    ASSERT_NE(before.find("flag.1006=8"), std::string::npos);

    // Far more than the limit lets through.
    e.ZorpSetStringW(cfg, 7014, u16(std::string(64 * 1024, 'd')).c_str());
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t cut = save(path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_LT(cut, 0);
    EXPECT_EQ(contents(path), before);
    EXPECT_FALSE(leftTemporaryFile());
    EXPECT_TRUE(e.ZorpHTMLConfiguration(0, cfg, 256) == -10) << "the changes are still unsaved";

    ASSERT_EQ(save(path), 0);
    int32_t other = e.ZorpGetNewHandle(1);
    e.ZorpSetStringW(other, 7000, u16(path).c_str());
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, other, 1), 0);
    EXPECT_EQ(text(e.ZorpGetStringW(other, 7014)).size(), 64u * 1024);
    e.ZorpFreeHandle(other, 0);
}

// The file keeps its mode, a symbolic link to it stays a link, and a file
// nobody may write is refused and left as it was.
TEST_F(EngineConfigFile, KeepsModeLinkAndReadOnlyFiles)
{
    const std::string target = file("target.cfg", "flag.1006=0\n");
    const std::string link = folder / "link.cfg";
    std::filesystem::create_symlink(target, link);
    ::chmod(target.c_str(), 0640);
    e.ZorpSetFlag(cfg, 1006, 0x8, 1);
    ASSERT_EQ(save(link), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(contents(target).find("flag.1006=8"), std::string::npos);
    EXPECT_EQ(modeOf(target), 0640u);

    ::chmod(target.c_str(), 0444);
    e.ZorpSetFlag(cfg, 1006, 0x8, 0);
    EXPECT_LT(save(target), 0);
    EXPECT_NE(contents(target).find("flag.1006=8"), std::string::npos);
    EXPECT_EQ(modeOf(target), 0444u);
    EXPECT_FALSE(leftTemporaryFile());
}
