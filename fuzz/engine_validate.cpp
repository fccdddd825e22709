// Harness: a document validated by the engine (job kind 6), given as lines
// through the exports as the editor gives an open document, with every message
// of the result read back. The first byte picks the document's name, and so
// its type; the rest is the document as UTF-8.

#include "engine/zorpvalidator.h"
#include "fuzz/fuzzinput.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int32_t configuration = -1;

// Lines as the editor's buffer gives them: split at LF, CR LF or CR.
std::vector<std::u16string> linesOf(const std::u16string& text)
{
    std::vector<std::u16string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(text[i]);
        }
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The engine's registry hives and data folder go to a folder of the run's
    // own, never the user's.
    static std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zorpfuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    setenv("ZORP_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

    configuration = ZorpGetNewHandle(1);
    ZorpSetStringW(configuration, 7091, u"ZorpEditor");
    ZorpReadFromRegistry(configuration, 0);
    ZorpHTMLConfiguration(0, configuration, 1);
    // Every checker that runs in the engine's process: accessibility, CSS,
    // Tidy and both script checkers (PHP and the SGML parser stay off).
    ZorpSetFlag(configuration, 1021, 0x100000, 1);
    ZorpSetFlag(configuration, 1022, 0x1, 1);
    ZorpSetFlag(configuration, 1029, 0x1, 1);
    ZorpSetFlag(configuration, 1032, 0x10000, 1);
    ZorpSetFlag(configuration, 1037, 0x1, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char16_t* const names[] = {u"page.html", u"page.xhtml", u"page.xml", u"page.htm", u"page.txt"};
    const FuzzInput input(data, size);

    const int32_t job = ZorpGetNewHandle(2);
    ZorpSetInteger(job, 5001, 6);
    ZorpSetInteger(job, 5003, 0);
    for (const std::u16string& line : linesOf(input.text())) ZorpSetStringW(job, 8002, line.c_str());
    ZorpSetStringW(job, 8000, names[input.choice % (sizeof names / sizeof names[0])]);
    const int32_t result = ZorpRunJob(0, configuration, job, 0);
    if (result >= 0) {
        const int32_t count = ZorpGetIntegerEZ(result, 6003);
        for (int32_t i = 1; i <= count; ++i) {
            ZorpGetInteger2EZ(result, 15001, i);
            ZorpGetInteger2EZ(result, 15002, i);
            ZorpGetString2W(result, 12001, i);
            ZorpGetString2W(result, 12004, i);
        }
        ZorpFreeHandle(result, 0);
    }
    ZorpFreeHandle(job, 0);
    return 0;
}
