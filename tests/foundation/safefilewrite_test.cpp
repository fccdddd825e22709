#include "foundation/leftoversavefiles.h"
#include "foundation/safefilewrite.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A new file takes the process's creation mask, which the write reads without
// changing it (other threads may be creating files at the same time).
TEST(SafeFileWrite, ANewFileTakesTheCreationMaskLeftAsItWas)
{
    TempFolder temp;
    for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        const mode_t before = ::umask(mask);
        const std::string path = temp.path("new-" + std::to_string(mask) + ".htm");
        std::string error;
        ASSERT_TRUE(writeFileSafely(path, "<p>x</p>", error)) << error;
        EXPECT_EQ(::umask(before), mask);
        struct stat written {};
        ASSERT_EQ(::stat(path.c_str(), &written), 0);
        EXPECT_EQ(written.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

// What a write that never ended left goes; a temporary file that a write
// (here or in another instance) still holds stays, and so do other names, a
// link named like one (and its target), and a folder.
TEST(SafeFileWrite, LeftoverTemporaryFilesGoUnlessAWriteHoldsThem)
{
    TempFolder temp;
    const std::string document = temp.path("page.html");
    std::ofstream(document) << "<p>x</p>";
    for (const char* name : {"~zorp_save_Ab12Cd", "~zorp_save_zzzzzz", "~zorp_save_long123", "~zorp_save_ab.cde", "notes.txt"})
        std::ofstream(temp.path(name)) << "left";
    std::ofstream(temp.path("target.txt")) << "target";
    ASSERT_EQ(::symlink(temp.path("target.txt").c_str(), temp.path("~zorp_save_link12").c_str()), 0);
    std::filesystem::create_directory(temp.path("~zorp_save_folder"));
    std::string held;
    const int fd = createHeldSaveFile(temp.path(""), held);
    ASSERT_GE(fd, 0);

    EXPECT_EQ(removeLeftoverSaveFiles(document), 2);
    for (const char* gone : {"~zorp_save_Ab12Cd", "~zorp_save_zzzzzz"})
        EXPECT_FALSE(std::filesystem::exists(temp.path(gone))) << gone;
    for (const char* kept : {"~zorp_save_long123", "~zorp_save_ab.cde", "notes.txt", "target.txt", "~zorp_save_folder"})
        EXPECT_TRUE(std::filesystem::exists(temp.path(kept))) << kept;
    EXPECT_TRUE(std::filesystem::is_symlink(temp.path("~zorp_save_link12")));
    EXPECT_TRUE(std::filesystem::exists(held)) << "held by a write";

    // Once the write let go of it without renaming it (a crash), it is a leftover.
    ::close(fd);
    EXPECT_EQ(removeLeftoverSaveFiles(document), 1);
    EXPECT_FALSE(std::filesystem::exists(held));
}
