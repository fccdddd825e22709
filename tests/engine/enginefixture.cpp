/*
 * Carries the contract tests through the engine's handles: a configuration is made and loaded, a
 * job is filled and run against it, and the result is read back into plain structs. The helpers
 * share the one table of exports that engine() loads. The fixture makes a configuration before
 * each test and frees it afterwards.
 */
#include "tests/engine/enginefixture.h"

#include "foundation/char16.h"
#include "tests/foundation/tempfolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

const EngineEntryPoints& engine()
{
    static EngineEntryPoints entries = [] {
        EngineEntryPoints e;
        e.load(ZORP_ENGINE_PATH);
        return e;
    }();
    return entries;
}

std::string text(const char16_t* answer) { return answer ? toUtf8(answer) : "<null>"; }

std::u16string u16(const std::string& utf8) { return fromUtf8(utf8); }

int32_t newConfiguration()
{
    const auto& e = engine();
    int32_t cfg = e.ZorpGetNewHandle(1);
    e.ZorpSetStringW(cfg, 7091, u"ZorpEditor");
    // The name has to be set before this call, since stored settings are found under it.
    e.ZorpReadFromRegistry(cfg, 0);
    e.ZorpHTMLConfiguration(0, cfg, 1);
    return cfg;
}

int32_t runLines(int32_t cfg, int32_t kind, const std::vector<std::string>& lines, const std::string& name,
                 int32_t* jobOut)
{
    const auto& e = engine();
    int32_t job = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(job, 5001, kind);
    e.ZorpSetInteger(job, 5003, 0);
    for (const auto& line : lines) e.ZorpSetStringW(job, 8002, u16(line).c_str());
    e.ZorpSetStringW(job, 8000, u16(name).c_str());
    int32_t result = e.ZorpRunJob(0, cfg, job, 0);
    // The result handle outlives this call either way; only the job is freed when nobody asked for
    // it.
    if (jobOut) *jobOut = job;
    else e.ZorpFreeHandle(job, 0);
    return result;
}

int32_t runFile(int32_t cfg, const std::string& path, int32_t codePage, int32_t source, int32_t kind, int32_t& job)
{
    const auto& e = engine();
    job = e.ZorpGetNewHandle(2);
    e.ZorpSetInteger(job, 5001, kind);
    // A negative code page leaves 5008 untouched, while 0 is still passed on.
    if (codePage >= 0) e.ZorpSetInteger(job, 5008, codePage);
    if (source) e.ZorpSetInteger(job, 5000, source);
    else e.ZorpSetFlag(job, 2000, 0x10 | 0x800 | 0x2, 1);
    e.ZorpSetStringW(job, 8000, u16(path).c_str());
    return e.ZorpRunJob(0, cfg, job, 0);
}

std::vector<ReadMessage> messagesOf(int32_t result)
{
    const auto& e = engine();
    std::vector<ReadMessage> out;
    int32_t n = e.ZorpGetIntegerEZ(result, 6003);
    // Messages count from 1: with n = 3 the indices are 1, 2 and 3, and with n = 0 the list stays
    // empty.
    for (int32_t i = 1; i <= n; ++i) {
        // The values fill ReadMessage by position, so their order must follow its fields: 15013
        // lands in flags, 15015 in id.
        out.push_back({e.ZorpGetInteger2EZ(result, 15000, i), e.ZorpGetInteger2EZ(result, 15001, i),
                       e.ZorpGetInteger2EZ(result, 15002, i), e.ZorpGetInteger2EZ(result, 15003, i),
                       e.ZorpGetInteger2EZ(result, 15013, i), e.ZorpGetInteger2EZ(result, 15015, i),
                       text(e.ZorpGetString2W(result, 12001, i)), text(e.ZorpGetString2W(result, 12004, i))});
    }
    return out;
}

std::string writeTempFile(const std::string& name, const std::string& bytes)
{
    // One folder for the whole program, its own: the same test run at the
    // same time by another program (ctest -j, a second work tree) writes
    // files of the same names. Removed when the program ends.
    static const TempFolder folder;
    const std::string file = folder.path(name);
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned. A second call with the same name replaces the contents.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
}

void EngineContract::SetUp()
{
    // A failed ASSERT leaves SetUp before newConfiguration calls any export, and gtest then skips
    // the test body.
    ASSERT_EQ(e.missing, 0) << "the engine library lacks exports";
    cfg = newConfiguration();
    ASSERT_GE(cfg, 0);
}

// Runs before the fixture's members are destroyed, so the handle is freed while dataHome's folder
// is still in place.
void EngineContract::TearDown() { e.ZorpFreeHandle(cfg, 0); }
