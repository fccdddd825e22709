/*
 * Checks date and time pictures, durations, day differences and the conversion between calendar
 * times and file times. Most tests start from the fixed time in sample() and alter single fields
 * to reach an edge case. The fixture pins the ICU default locale to US English so that month and
 * day names are predictable. The last test writes a real file and reads its time back.
 */
#include "foundation/char16.h"
#include "foundation/datetimetext.h"
#include "foundation/filetime.h"
#include "foundation/numberformat.h"
#include "foundation/timespan.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sunday, 6 December 2026, 17:07:09.
SystemTime sample()
{
    // dayOfWeek is not filled in here; the round trip through FileTime has to deliver it.
    SystemTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 6;
    t.hour = 17;
    t.minute = 7;
    t.second = 9;
    return t;
}

// Names come from the user's locale; the tests fix it to US English.
class Dates : public testing::Test {
protected:
    void SetUp() override
    {
        // ICU's default locale belongs to the whole process, so it is saved here and put back in
        // TearDown; otherwise later tests would run under en_US.
        saved = icu::Locale::getDefault();
        // ICU calls do nothing when the status passed in already holds a failure, so it must start
        // at U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
    void TearDown() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved, status);
    }
    icu::Locale saved;
};

struct PictureCase {
    const char16_t* picture;
    SystemTime time;
    const char16_t* expected;
};

TEST_F(Dates, DatePictures)
{
    SystemTime early = sample();
    early.year = 2009;
    early.month = 3;
    early.day = 1;
    SystemTime invalid = sample();
    invalid.month = 2;
    // 2026 is not a leap year, so 29 February does not exist.
    invalid.day = 29;
    std::u16string longPicture;
    // Thirty repeats give a picture of 150 characters, which "December " would expand to 270. The
    // expected result is the error text, not a shortened date.
    for (int i = 0; i < 30; ++i) longPicture += u"MMMM ";
    // Time letters pass through a date picture unchanged, a doubled quote yields one quote, and an
    // unclosed quote runs to the end. A single y drops the leading zero of the two-digit year.
    const PictureCase cases[] = {
        {nullptr, sample(), u"Sunday, December 6, 2026"},
        {u"dddd, MMMM d, yyyy", sample(), u"Sunday, December 6, 2026"},
        {u"ddd dd MMM MM M yy y", sample(), u"Sun 06 Dec 12 12 26 6"},
        {u"d/M/yy dd.MM.yyyy", early, u"1/3/09 01.03.2009"},
        {u"yyyy-MM-dd", sample(), u"2026-12-06"},
        {u"gg yyyy", sample(), u"AD 2026"},
        {u"'Day' d 'o''clock' ''", sample(), u"Day 6 o'clock '"},
        {u"h:mm:ss tt", sample(), u"h:mm:ss tt"},
        {u"'open", sample(), u"open"},
        {u"yyyy", invalid, u"error getting date or in date format"},
        {longPicture.c_str(), sample(), u"error getting date or in date format"},
    };
    for (const PictureCase& c : cases) {
        StrStoreW out;
        EXPECT_EQ(&getDateString(out, c.picture, &c.time), &out);
        EXPECT_EQ(out.view(), std::u16string_view(c.expected)) << (c.picture ? toUtf8(c.picture) : "(long date)");
    }
}

TEST_F(Dates, TimePictures)
{
    SystemTime midnight = sample();
    midnight.hour = 0;
    SystemTime invalid = sample();
    invalid.hour = 24;
    // Midnight separates the two clocks: h gives 12 while H gives 0.
    const PictureCase cases[] = {
        {nullptr, sample(), u"5:07:09 PM"},
        {u"HH:mm:ss", sample(), u"17:07:09"},
        {u"h:m:s t", sample(), u"5:7:9 P"},
        {u"hh tt", sample(), u"05 PM"},
        {u"h tt H", midnight, u"12 AM 0"},
        {u"'at' H", sample(), u"at 17"},
        {u"d M y", sample(), u"d M y"},
        {u"HH", invalid, u"error getting time or in time format"},
    };
    for (const PictureCase& c : cases) {
        StrStoreW out;
        getTimeString(out, c.picture, &c.time);
        EXPECT_EQ(out.view(), std::u16string_view(c.expected)) << (c.picture ? toUtf8(c.picture) : "(default time)");
    }
}

TEST_F(Dates, CurrentDateIntoABuffer)
{
    const SystemTime now = localNow();
    char16_t buffer[8];
    EXPECT_EQ(getDateStringBuffer(u"yyyy", buffer, 8), buffer);
    const std::u16string year(buffer);
    // The clock was read before the call, so the next year is accepted too in case the year turns
    // in between.
    EXPECT_TRUE(year == formatInt(now.year) || year == formatInt(now.year + 1)) << toUtf8(year);

    // The size of 5 includes the terminator, leaving room for four letters.
    EXPECT_EQ(getTimeStringBuffer(u"'abcdefghij'", buffer, 5), buffer);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
}

TEST_F(Dates, Durations)
{
    struct Case {
        int milliseconds;
        const char16_t* expected;
    } const cases[] = {
        {3'723'500, u"1 hour, 2 minutes, 3.50 seconds"},
        {3'600'000, u"1 hour, 0 minutes, 0.00 seconds"},
        {1'000, u"1.00 second"},
        {500, u"0.50 seconds"},
        {0, u"0.00 seconds"},
        {60'000, u"1 minute, 0.00 seconds"},
        {90'061'000, u"1 day, 1 hour, 1 minute, 1.00 second"},
        {2 * 86'400'000 + 1'010, u"2 days, 0 hours, 0 minutes, 1.01 seconds"},
    };
    for (const Case& c : cases) {
        // The stale text must be replaced, not appended to.
        StrStoreW out(u"stale");
        EXPECT_EQ(&formatDuration(out, c.milliseconds), &out);
        EXPECT_EQ(out.view(), std::u16string_view(c.expected)) << c.milliseconds;
    }
}

TEST_F(Dates, DurationIgnoresTheNumericLocale)
{
    // Copied into a string because a later setlocale call may overwrite the returned buffer.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    StrStoreW out;
    formatDuration(out, 3'723'500);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(out, u"1 hour, 2 minutes, 3.50 seconds");
}

TEST_F(Dates, DaysBetween)
{
    SystemTime a = sample();
    SystemTime b = sample();
    b.day = 16;
    EXPECT_EQ(daysBetween(a, a), 0);
    EXPECT_NEAR(static_cast<double>(daysBetween(b, a)), 10.0, 0.01);
    EXPECT_NEAR(static_cast<double>(daysBetween(a, b)), -10.0, 0.01);   // earlier first time
    SystemTime invalid = sample();
    invalid.month = 13;
    // An invalid time on either side gives -1; otherwise the result is the first time minus the
    // second.
    EXPECT_EQ(daysBetween(invalid, a), -1);
    EXPECT_EQ(daysBetween(a, invalid), -1);
}

TEST_F(Dates, FileTimesAndCalendarTimes)
{
    SystemTime epoch;
    epoch.year = 1970;
    epoch.month = 1;
    epoch.day = 1;
    FileTime t;
    ASSERT_TRUE(systemTimeToFileTime(epoch, t));
    // File times count 100 ns ticks from 1601, and 1970 lies 11,644,473,600 seconds later; times
    // 10,000,000 that is this value.
    EXPECT_EQ(t.ticks, 116'444'736'000'000'000u);

    SystemTime s = sample();
    s.milliseconds = 456;
    ASSERT_TRUE(systemTimeToFileTime(s, t));
    SystemTime back;
    ASSERT_TRUE(fileTimeToSystemTime(t, back));
    EXPECT_EQ(back.year, 2026);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.day, 6);
    // Sunday is 0, worked out from the date.
    EXPECT_EQ(back.dayOfWeek, 0);
    EXPECT_EQ(back.hour, 17);
    EXPECT_EQ(back.minute, 7);
    EXPECT_EQ(back.second, 9);
    EXPECT_EQ(back.milliseconds, 456);

    SystemTime leap = sample();
    leap.year = 2024;
    leap.month = 2;
    leap.day = 29;
    EXPECT_TRUE(systemTimeToFileTime(leap, t));
    // 2100 is divisible by 100 but not by 400, so it has no 29 February.
    leap.year = 2100;
    EXPECT_FALSE(systemTimeToFileTime(leap, t));
    leap.year = 1600;
    // 1 February is valid in every year, which leaves the year before 1601 as the only reason to
    // fail.
    leap.day = 1;
    EXPECT_FALSE(systemTimeToFileTime(leap, t));
}

std::string tempFolder()
{
    const char* dir = std::getenv("ZORP_TEST_TMP");
    std::string folder = dir ? dir : testing::TempDir();
    ::mkdir(folder.c_str(), 0700);
    // The result of mkdir is ignored, since the folder may already exist.
    return folder;
}

TEST_F(Dates, FileLastWriteTime)
{
    // The two escaped bytes are a UTF-8 é, so the path must survive the trip through UTF-16.
    const std::string name = tempFolder() + "/dates_filetime_\xC3\xA9.txt";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "12345", 5), 5);
    // Set after the write, which would itself update the modification time. UTIME_OMIT leaves the
    // access time alone.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 500'000'000}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);

    std::uint32_t size = 0;
    bool opened = false;
    const FileTime t = getFileTime(fromUtf8(name).c_str(), &size, &opened);
    EXPECT_TRUE(opened);
    EXPECT_EQ(size, 5u);
    // The half second of 500,000,000 ns adds 5,000,000 ticks.
    EXPECT_EQ(t.ticks, (1'000'000'000ull + 11'644'473'600ull) * 10'000'000ull + 5'000'000ull);
    ::unlink(name.c_str());

    // The file is gone by now, and a folder must be refused as well. opened starts as true to show
    // that failure clears it.
    for (const std::string& missing : {name, tempFolder()}) {
        opened = true;
        EXPECT_EQ(getFileTime(fromUtf8(missing).c_str(), nullptr, &opened).ticks, 0u);
        EXPECT_FALSE(opened);
    }
}

} // namespace
