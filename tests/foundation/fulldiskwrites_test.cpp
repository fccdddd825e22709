// Writes over a file on a full disk: the old file stays whole, or the write
// has changed nothing but what fits, and a failure names its cause.
#include "foundation/char16.h"
#include "foundation/jknodeclassw.h"
#include "foundation/safefilewrite.h"
#include "tests/support/filebytes.h"
#include "tests/support/fulldisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

bool holds(std::u16string_view text, std::u16string_view part)
{
    return text.find(part) != std::u16string_view::npos;
}

void expectNoTemporaryFile(const std::string& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().rfind("~zorp_save_", 0), std::string::npos) << entry.path();
}

} // namespace

TEST(FullDiskWrites, ANodeTreeFileIsKeptWhole)
{
    FullDisk disk;
    const std::string path = disk.file("tree.xml");
    const std::string old = "<?xml version=\"1.0\"?>\r\n<old/>\r\n";
    writeBytes(path, old);
    disk.fill();
    JkNodeClassW root;
    root.addAttribute(u"tree", JkNodeClassW::NameIsText, nullptr, JkNodeClassW::NoValue);
    root.setAttribute(u"text", std::u16string(64 * 1024, u'x').c_str(), JkNodeClassW::AddMissing);
    EXPECT_EQ(root.saveNodeTreeToFile(fromUtf8(path).c_str(), 0, JkNodeClassW::WriteDeclaration),
              JkNodeClassW::FileFailed);
    ASSERT_NE(root.errorSlot, nullptr);
    StrStoreW text;
    root.errorSlot->appendErrorText(text);
    EXPECT_TRUE(holds(text.view(), disk.cause())) << toUtf8(text.view());
    EXPECT_TRUE(holds(text.view(), fromUtf8(path))) << toUtf8(text.view());
    EXPECT_EQ(readBytes(path), old);
    expectNoTemporaryFile(disk.folder());
}

// A folder that takes no new file: the file itself is written, but only once
// the room for all the new bytes is there. Bytes that fit where the old ones
// were go in, and the old end is cut off.
TEST(FullDiskWrites, TheInPlaceWriteReservesTheRoomFirst)
{
    FullDisk disk;
    const std::string folder = disk.file("closed");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/page.html";
    const std::string old(2000, 'o');
    writeBytes(path, old);
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    disk.fill();
    Unprivileged user;
    std::string error;
    EXPECT_FALSE(writeFileSafely(path, std::string(64 * 1024, 'n'), error));
    EXPECT_TRUE(holds(fromUtf8(error), disk.cause())) << error;
    EXPECT_EQ(readBytes(path), old);
    ASSERT_TRUE(writeFileSafely(path, "<p>new</p>", error)) << error;
    EXPECT_EQ(readBytes(path), "<p>new</p>");
}
