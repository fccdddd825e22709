#include "tests/engine/enginefixture.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <cstring>

namespace {

// A keyed question and its answer.
struct KeyedCase {
    int32_t id;
    const char16_t* key;
    int32_t answer;
};

} // namespace

TEST_F(EngineContract, GlobalIntegersAndTexts)
{
    EXPECT_EQ(e.ZorpGetInteger3EZ(16000), 140500);
    int32_t out = -5;
    EXPECT_EQ(e.ZorpGetInteger3(16002, &out), 0);
    EXPECT_EQ(out, 0);
    struct Case {
        int32_t id, value;
    } integers[] = {{16001, 0}, {16002, 0}, {16010, 0}, {16012, 0}};
    for (const auto& c : integers) EXPECT_EQ(e.ZorpGetInteger3EZ(c.id), c.value) << c.id;
    EXPECT_GT(e.ZorpGetInteger3EZ(16027), 700000);
    EXPECT_EQ(e.ZorpSetInteger3(16025, 7), 0);
    EXPECT_EQ(e.ZorpSetInteger3(16008, 1), 0);
    EXPECT_EQ(e.ZorpSetInteger3(16001, 0), 0);
    EXPECT_LT(e.ZorpSetInteger3(16000, 1), 0);
    EXPECT_LT(e.ZorpGetInteger3EZ(999), 0);

    EXPECT_EQ(text(e.ZorpGetString3W(17000)), "14.0500");
    EXPECT_EQ(e.ZorpSetString3W(17006, u"14.0500"), 0);
    EXPECT_EQ(e.ZorpSetString3W(17007, u"Vantor"), 0);
    EXPECT_EQ(text(e.ZorpGetString3W(17007)), "Vantor");
    EXPECT_EQ(text(e.ZorpGetString3W(17013)), "");
}

TEST_F(EngineContract, NamesOfNumbers)
{
    struct Case {
        int32_t id, number;
        const char* name;
    } cases[] = {
        {27000, 1, "Error"}, {27000, 2, "Warning"}, {27000, 3, "Comment"}, {27000, 4, "Message"},
        {27000, 9, ""},      {27002, 6, "Validation"}, {27002, 8, "Link Check Only"},
        {27003, 0, ""},      {27003, 1, "Style"},   {27003, 2, "Accessibility"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(e.ZorpGetString6W(c.id, c.number)), c.name) << c.id << " " << c.number;
    EXPECT_EQ(e.ZorpGetString6W(99, 1), nullptr);
}

TEST_F(EngineContract, GlobalFlagWord)
{
    EXPECT_EQ(e.ZorpSetFlag2(26000, 0x8, 1), 0);
    EXPECT_EQ(e.ZorpGetFlag2(26000, 0x8), 1);
    EXPECT_EQ(e.ZorpGetFlag2(26000, 0x200), 0);
    EXPECT_EQ(e.ZorpGetFlag2(26000, 0) & 0x8, 0x8);
    // With no link checker running a stop request has nothing to stop: it
    // never lingers to stop a later check.
    EXPECT_EQ(e.ZorpSetFlag2(26000, 0x1 | 0x40, 1), 0);
    EXPECT_EQ(e.ZorpGetFlag2(26000, 0x1 | 0x40), 0);
    EXPECT_LT(e.ZorpGetFlag2(1, 0x1), 0);
}

TEST_F(EngineContract, MediaTypeTests)
{
    KeyedCase cases[] = {
        {25009, u"text/javascript", 1}, {25009, u"application/javascript; charset=utf-8", 1},
        {25009, u"text/css", 0},        {25014, u"image/png", 1},
        {25014, u"text/html", 0},       {25013, u"application/octet-stream", 1},
        {25013, u"image/gif", 1},       {25013, u"text/html", 0},
        {25013, u"application/xhtml+xml", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(e.ZorpGetInteger5EZW(c.id, c.key), c.answer) << text(c.key);
}

TEST_F(EngineContract, ConfigurationAsTheProgramLoadsIt)
{
    EXPECT_NE(text(e.ZorpGetStringW(cfg, 7001)), "NA");
    int32_t modes = e.ZorpGetIntegerEZ(cfg, 4005);
    ASSERT_GE(modes, 2);
    EXPECT_EQ(text(e.ZorpGetString2W(cfg, 11000, 0)), "Full");
    int found = -1;
    for (int32_t i = 1; i < modes; ++i)
        if (strcasecmp(text(e.ZorpGetString2W(cfg, 11000, i)).c_str(), "errors and warnings only") == 0) found = i;
    EXPECT_GE(found, 1);
    EXPECT_EQ(e.ZorpGetString2W(cfg, 11000, modes), nullptr);
    EXPECT_EQ(e.ZorpGetIntegerEZ(cfg, 4006) & 0x1, 1);
    EXPECT_EQ(e.ZorpGetIntegerEZ(cfg, 4008), 1);
    EXPECT_NE(e.ZorpGetString2W(cfg, 11002, 0), nullptr);
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7092)), text(e.ZorpGetString2W(cfg, 11002, 0)));
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7091)), "ZorpEditor");
}

TEST_F(EngineContract, ConfigurationFlagWords)
{
    EXPECT_EQ(e.ZorpSetFlag(cfg, 1004, 0x20000, 1), 0);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1004, 0x20000), 1);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1004, 0x1), 0);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1004, 0), 0x20000);
    // 4003 is the same network word: bit 0 = use the proxy.
    EXPECT_EQ(e.ZorpSetFlag(cfg, 1004, 0x1, 1), 0);
    EXPECT_EQ(e.ZorpGetIntegerEZ(cfg, 4003), 0x20001);
    EXPECT_EQ(e.ZorpSetFlag(cfg, 1004, 0x20001, 0), 0);
    EXPECT_EQ(e.ZorpGetIntegerEZ(cfg, 4003), 0);
    // 1007 takes a flag number, not a mask.
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1007, 15005), 1);
    EXPECT_EQ(e.ZorpSetFlag(cfg, 1007, 15005, 0), 0);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1007, 15005), 0);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1007, 15006), 1);
}

TEST_F(EngineContract, ConfigurationLookups)
{
    KeyedCase cases[] = {
        {21003, u"br", 0},    {21003, u"div", 1},        {21003, u"IMG", 0},     {21007, u"table", 1},
        {21007, u"tabel", 0}, {21006, u"margin-top", 1}, {21008, u"color", 1},   {21006, u"colour", 0},
        {21004, u"Any message", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(e.ZorpGetInteger4EZW(cfg, c.id, c.key), c.answer) << text(c.key);
    EXPECT_EQ(e.ZorpSetInteger4W(cfg, 21004, u"Some Text", 0), 0);
    EXPECT_EQ(e.ZorpGetInteger4EZW(cfg, 21004, u"some text"), 0);
    EXPECT_EQ(e.ZorpSetInteger2(cfg, 13000, 600, 4), 0);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13000, 600), 4);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13000, 601), 5);
    EXPECT_EQ(e.ZorpSetInteger2(cfg, 13001, 600, 0), 0);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13001, 600), 0);
    EXPECT_LT(e.ZorpSetInteger2(cfg, 13000, 600, 9), 0);
}

TEST_F(EngineContract, ConfigurationPersistsUnderItsName)
{
    int32_t first = e.ZorpGetNewHandle(1);
    e.ZorpSetStringW(first, 7091, u"PersistTest");
    e.ZorpSetFlag(first, 1006, 0x8, 1);
    e.ZorpSetStringW(first, 7002, u"proxy.example");
    e.ZorpSetStringW(first, 7007, u"secret");
    e.ZorpSetInteger2(first, 13001, 546, 0);
    EXPECT_EQ(e.ZorpWriteToRegistry(0, first, 0), 0);
    e.ZorpFreeHandle(first, 0);

    int32_t second = e.ZorpGetNewHandle(1);
    e.ZorpSetStringW(second, 7091, u"PersistTest");
    e.ZorpReadFromRegistry(second, 0);
    EXPECT_EQ(e.ZorpGetFlag(second, 1006, 0x8), 1);
    EXPECT_EQ(text(e.ZorpGetStringW(second, 7002)), "proxy.example");
    EXPECT_EQ(text(e.ZorpGetStringW(second, 7007)), "");   // the password is never stored
    EXPECT_EQ(e.ZorpGetInteger2EZ(second, 13001, 546), 0);
    e.ZorpFreeHandle(second, 0);
}

TEST_F(EngineContract, ConfigurationFile)
{
    std::string path = writeTempFile("saved.cfg", "");
    std::remove(path.c_str());
    EXPECT_EQ(e.ZorpSetStringW(cfg, 7000, u16(path).c_str()), 0);
    e.ZorpSetFlag(cfg, 1021, 0x100000, 1);
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, 32), 0);

    int32_t other = e.ZorpGetNewHandle(1);
    e.ZorpSetStringW(other, 7000, u16(path).c_str());
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, other, 1), 0);
    EXPECT_EQ(e.ZorpGetFlag(other, 1021, 0x100000), 1);
    EXPECT_NE(text(e.ZorpGetStringW(other, 7001)), "NA");
    // Reset brings the defaults back.
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, other, 0x40004), 1);
    EXPECT_EQ(e.ZorpGetFlag(other, 1021, 0x100000), 0);

    std::string bad = writeTempFile("bad.cfg", "this line has no equals sign\n");
    struct Case {
        std::string path;
    } failing[] = {{bad}, {path + ".missing"}};
    for (const auto& c : failing) {
        e.ZorpSetStringW(other, 7000, u16(c.path).c_str());
        EXPECT_LT(e.ZorpHTMLConfiguration(0, other, 1), 0) << c.path;
        EXPECT_EQ(text(e.ZorpGetStringW(other, 7000)), c.path);
    }
    e.ZorpFreeHandle(other, 0);
}

// A value change through any export is an unsaved change; saving or loading
// the configuration makes it saved again. Without a window program the
// question at exit cannot be asked: it answers -10 and the exit goes on.
TEST_F(EngineContract, ConfigurationKnowsItsUnsavedChanges)
{
    const std::string path = writeTempFile("tracked.cfg", "");
    e.ZorpSetStringW(cfg, 7000, u16(path).c_str());
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 1), 0);
    auto unsaved = [&] { return e.ZorpHTMLConfiguration(0, cfg, 256) == -10; };
    EXPECT_FALSE(unsaved());

    struct Change {
        const char* what;
        std::function<void()> make;
        bool counts;
    };
    const Change changes[] = {
        {"flag", [&] { e.ZorpSetFlag(cfg, 1006, 0x8, 1); }, true},
        {"flag as it is", [&] { e.ZorpSetFlag(cfg, 1006, 0x8, 1); }, false},
        {"network word", [&] { e.ZorpSetInteger(cfg, 4003, 1); }, true},
        {"integer", [&] { e.ZorpSetInteger(cfg, 4020, 4); }, true},
        {"text", [&] { e.ZorpSetStringW(cfg, 7014, u"dd.MM.yyyy"); }, true},
        {"text as it is", [&] { e.ZorpSetStringW(cfg, 7014, u"dd.MM.yyyy"); }, false},
        // Kept at once in the message-ID file.
        {"message type", [&] { e.ZorpSetInteger2(cfg, 13000, 546, 2); }, false},
        {"message off", [&] { e.ZorpSetInteger2(cfg, 13001, 546, 0); }, false},
        {"message text off", [&] { e.ZorpSetInteger4W(cfg, 21004, u"Some text", 0); }, true},
        {"numbered flag off", [&] { e.ZorpSetFlag(cfg, 1007, 12, 0); }, true},
        {"reset", [&] { e.ZorpHTMLConfiguration(0, cfg, 0x40004); }, true},
        // Not settings the user made: the proxy password is never saved, the
        // name and file only say where the configuration is kept, 4004 is a
        // batch run's state.
        {"password", [&] { e.ZorpSetStringW(cfg, 7007, u"secret"); }, false},
        {"name", [&] { e.ZorpSetStringW(cfg, 7091, u"ZorpEditor"); }, false},
        {"wait for links", [&] { e.ZorpSetInteger(cfg, 4004, 10); }, false},
    };
    // Each change is saved before the next.
    for (const Change& c : changes) {
        e.ZorpSetStringW(cfg, 7000, u16(path).c_str());
        ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 1), 0) << c.what;
        ASSERT_FALSE(unsaved()) << c.what;
        c.make();
        EXPECT_EQ(unsaved(), c.counts) << c.what;
        e.ZorpSetStringW(cfg, 7000, u16(path).c_str());
        ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 32), 0) << c.what;
        EXPECT_FALSE(unsaved()) << c.what;
    }
    // A failed load keeps the changes unsaved.
    e.ZorpSetFlag(cfg, 1006, 0x8, 1);
    e.ZorpSetStringW(cfg, 7000, u16(path + ".missing").c_str());
    EXPECT_LT(e.ZorpHTMLConfiguration(0, cfg, 1), 0);
    EXPECT_TRUE(unsaved());
}

// Clean drops what has no effect: settings of the loaded file the engine does
// not know, message settings for IDs below 1, a message turned off by an empty
// text. The next save leaves them out.
TEST_F(EngineContract, ConfigurationCleanDropsWhatHasNoEffect)
{
    const std::string path = writeTempFile("unclean.cfg", "flag.1006=8\nold.setting=1\nint.4020=many\nmsgon.546=0\n");
    e.ZorpSetStringW(cfg, 7000, u16(path).c_str());
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 1), 0);
    e.ZorpSetInteger2(cfg, 13001, 0, 0);
    e.ZorpSetInteger4W(cfg, 21004, u"", 0);
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 32), 0);
    e.ZorpSetStringW(cfg, 7000, u16(path).c_str());
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 1), 0);

    EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, 64), 2);   // message 0 and the empty text
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, 256), -10);
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, 64), 0);
    EXPECT_EQ(e.ZorpGetInteger2EZ(cfg, 13001, 546), 0);
    EXPECT_EQ(e.ZorpGetFlag(cfg, 1006, 0x8), 1);

    // A message text is turned off by "0" only.
    writeTempFile("unclean.cfg", "flag.1006=8\nold.setting=1\nint.4020=many\ntext.9999=x\ntexton.still on=1\n");
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 1), 0);
    EXPECT_EQ(e.ZorpGetInteger4EZW(cfg, 21004, u"still on"), 1);
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, 64), 4);
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 32), 0);
    std::ifstream in(path);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved.find("old.setting"), std::string::npos);
    EXPECT_EQ(saved.find("many"), std::string::npos);
    EXPECT_NE(saved.find("flag.1006=8"), std::string::npos);
}

TEST_F(EngineContract, ConfigurationDialogCommandsNeedAWindowProgram)
{
    for (int32_t command : {16, 128, 0x8000, 0x10000}) EXPECT_EQ(e.ZorpHTMLConfiguration(0, cfg, command), -10) << command;
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, -5, 256), -1);
}

// The message-ID settings live in their own file (7090): every change writes
// it, a configuration reads it when it loads, and 0x100000 reads it anew, so
// that the file edited by hand rules the next validation. Neither the store
// nor the configuration file keeps them.
TEST_F(EngineContract, MessageIdSettingsLiveInTheirFile)
{
    const std::string file = dataHome.file("messageids.cfg");
    EXPECT_EQ(text(e.ZorpGetStringW(cfg, 7090)), file);
    auto read = [&] {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(e.ZorpSetInteger2(cfg, 13000, 10005, 2), 0);
    EXPECT_EQ(e.ZorpSetInteger2(cfg, 13001, 40001, 0), 0);
    EXPECT_EQ(read().rfind("# ", 0), 0u) << "the format is explained";
    EXPECT_NE(read().find("\nmsgtype.10005=2\nmsgon.40001=0\n"), std::string::npos) << read();
    const std::string saved = writeTempFile("ids.cfg", "");
    e.ZorpSetStringW(cfg, 7000, u16(saved).c_str());
    ASSERT_EQ(e.ZorpHTMLConfiguration(0, cfg, 32), 0);
    ASSERT_EQ(e.ZorpWriteToRegistry(0, cfg, 0), 0);
    std::ifstream savedFile(saved);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(savedFile), {}).find("msg"), std::string::npos);

    // Loaded again, from the file alone.
    writeTempFile("ids.cfg", "flag.1006=8\n");
    const int32_t loaded = newConfiguration();
    EXPECT_EQ(e.ZorpGetInteger2EZ(loaded, 13000, 10005), 2);
    EXPECT_EQ(e.ZorpGetInteger2EZ(loaded, 13001, 40001), 0);

    // Edited by hand and reloaded: the file's settings replace the others; a
    // line that is no setting is left out.
    std::ofstream(file) << "# mine\nmsgtype.20076=3\nnot a setting\nmsgon.30014=0\nmsgtype.30014=4\n";
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, loaded, 0x100000), 0);
    const struct {
        int32_t id, type, reported;
    } expected[] = {{10005, 5, 1}, {40001, 5, 1}, {20076, 3, 1}, {30014, 4, 0}};
    for (const auto& c : expected) {
        EXPECT_EQ(e.ZorpGetInteger2EZ(loaded, 13000, c.id), c.type) << c.id;
        EXPECT_EQ(e.ZorpGetInteger2EZ(loaded, 13001, c.id), c.reported) << c.id;
    }
    // Every ID with a setting is listed, ascending; so is every text turned off.
    EXPECT_EQ(e.ZorpSetInteger4W(loaded, 21004, u"Stray End Tag", 0), 0);
    std::vector<int32_t> ids;
    for (int32_t n = 0, id; (id = e.ZorpGetInteger2EZ(loaded, 13002, n)) > 0; ++n) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int32_t>{20076, 30014}));
    EXPECT_EQ(text(e.ZorpGetString2W(loaded, 11005, 0)), "stray end tag");
    EXPECT_EQ(e.ZorpGetString2W(loaded, 11005, 1), nullptr);

    // A file that cannot be read keeps the settings; a file gone leaves none.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, loaded, 0x100000), -1);
    EXPECT_EQ(e.ZorpGetInteger2EZ(loaded, 13000, 20076), 3);
    std::filesystem::remove(file);
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, loaded, 0x100000), 0);
    EXPECT_EQ(e.ZorpGetInteger2EZ(loaded, 13000, 20076), 5);
    // Made with its format explained when missing, and kept when there.
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, loaded, 0x1000000), 0);
    EXPECT_NE(read().find("# msgtype.10005=2\n"), std::string::npos) << read();
    std::ofstream(file) << "msgon.7=0\n";
    EXPECT_EQ(e.ZorpHTMLConfiguration(0, loaded, 0x1000000), 0);
    EXPECT_EQ(read(), "msgon.7=0\n");
    e.ZorpFreeHandle(loaded, 0);
}
