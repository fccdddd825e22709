// The message-ID file's text: each line a setting, a comment, or a line left
// out and named by its number and what is wrong with it.
#include "engine/messageidfile.h"

#include "foundation/char16.h"

#include <gtest/gtest.h>

TEST(MessageIdFileText, LinesGiveSettingsOrAreReportedByNumber)
{
    const std::string text = "\xEF\xBB\xBF# comment\r\n"
                             "msgtype.10005=2\r\n"
                             "  msgon.30014 = 0  \n"
                             "\n"
                             "msgtype.10005=5\n"          // a later line wins: the checker's type again
                             "msgtype.20076=4\n"
                             "no equals sign\n"
                             "msgtyp.5=1\n"
                             "msgtype.x=1\n"
                             "msgtype.6=9\n"
                             "msgon.7=yes\n"
                             "msgon.8=1";
    const MessageIdFile::Read read = MessageIdFile::parse(text);
    EXPECT_EQ(read.settings.typeById, (std::map<int32_t, int32_t>{{20076, 4}}));
    // Blanks around the name and the value are dropped; "msgon.8=1" is valid but leaves no entry,
    // since reported is the normal state.
    EXPECT_EQ(read.settings.disabledIds, (std::set<int32_t>{30014}));
    EXPECT_EQ(toUtf8(MessageIdFile::describe(read)),
              "Line 7: \"no equals sign\" is not a setting: a setting is written \"name=value\".\n"
              "Line 8: \"msgtyp.5\" is no name of this file: the names are msgtype.<ID> and msgon.<ID>.\n"
              "Line 9: \"msgtype.x\" does not end in a message ID.\n"
              "Line 10: \"9\" is no message type: 1 error, 2 warning, 3 comment, 4 message, 5 the checker's.\n"
              "Line 11: \"yes\" is neither 0 (not reported) nor 1 (reported).");
}

TEST(MessageIdFileText, WrittenSettingsReadBackAndManyProblemsAreCounted)
{
    MessageIdSettings settings;
    // A negative ID and the largest int32_t must both survive the trip through text.
    settings.typeById = {{-3, 1}, {10005, 2}, {2147483647, 3}};
    settings.disabledIds = {0, 40001};
    const MessageIdFile::Read read = MessageIdFile::parse(MessageIdFile::format(settings));
    EXPECT_EQ(read.settings, settings);
    EXPECT_EQ(read.problemCount, 0u);

    std::string bad;
    for (int i = 0; i < 25; ++i) bad += "x\n";
    const MessageIdFile::Read many = MessageIdFile::parse(bad);
    EXPECT_EQ(many.problemCount, 25u);
    const std::string described = toUtf8(MessageIdFile::describe(many));
    // All 25 lines are counted, but only the first 20 are described; the closing line gives the
    // other 25 - 20 = 5.
    EXPECT_NE(described.find("Line 20: "), std::string::npos);
    EXPECT_EQ(described.find("Line 21: "), std::string::npos);
    EXPECT_TRUE(described.ends_with("... and 5 more lines that are no settings.")) << described;
}
