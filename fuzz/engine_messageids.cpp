// Harness: the message-ID configuration file (7090) as the engine reloads it
// (ZorpHTMLConfiguration 0x100000). The input is the file's bytes. The
// settings read back through the exports must be those the file gives; a
// change made through the exports writes the file, which read again must give
// the same settings and no line left out.

#include "fuzz/enginejob.h"

#include "engine/messageidfile.h"
#include "foundation/char16.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expectReadBack(int32_t cfg, const MessageIdSettings& settings)
{
    for (const auto& [id, type] : settings.typeById)
        if (ZorpGetInteger2EZ(cfg, 13000, id) != type) std::abort();
    for (int32_t id : settings.disabledIds)
        if (ZorpGetInteger2EZ(cfg, 13001, id) != 0) std::abort();
    // The listing holds every ID above 0 with a setting, ascending.
    int32_t listed = 0;
    for (int32_t last = 0, id; (id = ZorpGetInteger2EZ(cfg, 13002, listed)) > 0; last = id, ++listed)
        if (id <= last || (!settings.typeById.count(id) && !settings.disabledIds.count(id))) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int32_t cfg = EngineFuzz::configuration();
    const std::string path = EngineFuzz::writeFile("messageids.cfg", bytes);
    ZorpSetStringW(cfg, 7090, fromUtf8(path).c_str());
    if (ZorpHTMLConfiguration(0, cfg, 0x100000) != 0) std::abort();
    const MessageIdFile::Read read = MessageIdFile::parse(bytes);
    expectReadBack(cfg, read.settings);

    // An ID turned off and on again: the file is written twice, with the settings as they were.
    constexpr int32_t probe = std::numeric_limits<int32_t>::max();
    const bool probeOff = read.settings.disabledIds.count(probe) != 0;
    if (ZorpSetInteger2(cfg, 13001, probe, probeOff ? 1 : 0) != 0) std::abort();
    if (ZorpSetInteger2(cfg, 13001, probe, probeOff ? 0 : 1) != 0) std::abort();
    const MessageIdFile::Read written = MessageIdFile::parse(fileBytes(path));
    if (written.problemCount != 0 || !(written.settings == read.settings)) std::abort();
    if (ZorpHTMLConfiguration(0, cfg, 0x100000) != 0) std::abort();
    expectReadBack(cfg, read.settings);
    return 0;
}
