#include "foundation/safefilewrite.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
