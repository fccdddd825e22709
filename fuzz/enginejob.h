#pragma once
// What the harnesses of the engine's jobs share: a folder of the run's own for
// the engine's registry hives and data, the editor's configuration handle made
// as the program makes it, a text cut into lines as the editor's buffer gives
// them, and a job run on those lines through the exports with everything its
// result holds read back, as the program reads it.

#include "engine/zorpvalidator.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace EngineFuzz {

// Made at the first call (under TMPDIR) and removed at exit; the engine's
// registry hives and data folder go there, never the user's.
inline const std::string& folder()
{
    static const std::string made = [] {
        std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zorpfuzz-XXXXXX";
        if (!mkdtemp(path.data())) std::abort();
        setenv("ZORP_CONFIG_HOME", path.c_str(), 1);
        setenv("XDG_DATA_HOME", path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        return path;
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return true;
    }();
    (void)removedAtExit;
    return made;
}

// A file of the run's folder with the given bytes; its path.
inline std::string writeFile(const std::string& name, std::string_view bytes)
{
    std::string path = folder() + "/" + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The editor's configuration handle, made at the first call as the program
// makes it, from the run's own registry.
inline int32_t configuration()
{
    static const int32_t made = [] {
        folder();
        const int32_t handle = ZorpGetNewHandle(1);
        ZorpSetStringW(handle, 7091, u"ZorpEditor");
        ZorpReadFromRegistry(handle, 0);
        ZorpHTMLConfiguration(0, handle, 1);
        return handle;
    }();
    return made;
}

// The checkers of a page, each on or off: accessibility, CSS, Tidy, both
// script checkers; the SGML parser. (PHP is never run.)
inline void setPageCheckers(bool inProcess, bool sgml)
{
    ZorpSetFlag(configuration(), 1021, 0x100000, inProcess);
    ZorpSetFlag(configuration(), 1022, 0x1, inProcess);
    ZorpSetFlag(configuration(), 1029, 0x1, inProcess);
    ZorpSetFlag(configuration(), 1032, 0x10000, inProcess);
    ZorpSetFlag(configuration(), 1037, 0x1, inProcess);
    ZorpSetFlag(configuration(), 1030, 0x1, sgml);
    ZorpSetFlag(configuration(), 1031, 0x1, 0);
}

// Lines as the editor's buffer gives them: split at LF, CR LF or CR.
inline std::vector<std::u16string> linesOf(const std::u16string& text)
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

// Every message with all it carries, and the result's XML export.
inline void readMessages(int32_t result)
{
    for (int32_t id : {6000, 6001, 6003, 6007, 6008, 6009, 6020}) ZorpGetIntegerEZ(result, id);
    const int32_t count = ZorpGetIntegerEZ(result, 6003);
    for (int32_t i = 1; i <= count; ++i) {
        for (int32_t id : {15000, 15001, 15002, 15003, 15005, 15013, 15014, 15015, 15017}) ZorpGetInteger2EZ(result, id, i);
        for (int32_t id : {12001, 12004, 12006}) ZorpGetString2W(result, id, i);
    }
    ZorpGetStringW(result, 9005);
    for (int32_t i = 0; ZorpGetString2W(result, 12005, i); ++i) {
    }
}

// A tool's output lines and what it counted.
inline void readOutput(int32_t result)
{
    const int32_t count = ZorpGetIntegerEZ(result, 6002);
    for (int32_t i = 0; i < count; ++i) ZorpGetString2W(result, 12000, i);
    ZorpGetIntegerEZ(result, 6023);
    ZorpGetIntegerEZ(result, 6024);
    ZorpGetInteger2EZ(result, 15016, 0);
    ZorpGetFlag(result, 3000, 0);
    ZorpGetFlag(result, 3001, 0);
}

// The structure page and the tag counts.
inline void readStructure(int32_t result)
{
    const int32_t lines = ZorpGetIntegerEZ(result, 6004);
    for (int32_t i = 0; i < lines; ++i) {
        ZorpGetString2W(result, 12002, i);
        ZorpGetInteger2EZ(result, 15010, i);
        ZorpGetInteger2EZ(result, 15011, i);
    }
    ZorpSetInteger(result, 6005, 1);
    const int32_t rows = ZorpGetIntegerEZ(result, 6006);
    for (int32_t i = 0; i < rows; ++i) {
        ZorpGetString2W(result, 12003, i);
        for (int32_t id : {15006, 15007, 15009}) ZorpGetInteger2EZ(result, id, i);
    }
}

// The links arrays, each link resolved against the page's base as the Links
// page resolves it.
inline void readLinks(int32_t result, const char16_t* name)
{
    const int32_t links = ZorpGetInteger4EZW(result, 23000, u"links");
    const int32_t count = links < 0 ? 0 : ZorpGetInteger2EZ(result, 15008, links);
    const int32_t base = ZorpGetInteger4EZW(result, 23000, u"basehref");
    const char16_t* baseText = base >= 0 ? ZorpGetString4W(result, 20000, base, 0) : nullptr;
    ZorpSetStringW(result, 9004, baseText && *baseText ? std::u16string(baseText).c_str() : name);
    for (const char16_t* array : {u"linkstypes", u"linkscomments", u"links_expmediatype", u"links_statusstring_loc",
                                  u"documenttitletext", u"metadesctext"}) {
        const int32_t index = ZorpGetInteger4EZW(result, 23000, array);
        for (int32_t i = 0; index >= 0 && ZorpGetString4W(result, 20000, index, i); ++i) {
        }
    }
    for (const char16_t* array : {u"links_flags", u"links_line", u"links_char", u"links_statusint_loc"}) {
        const int32_t index = ZorpGetInteger4EZW(result, 23000, array);
        for (int32_t i = 0; index >= 0 && i < count; ++i) ZorpGetInteger7EZ(result, 45000, index, i);
    }
    for (int32_t i = 0; i < count; ++i)
        if (const char16_t* text = ZorpGetString4W(result, 20000, links, i))
            ZorpGetString8W(result, 42001, std::u16string(text).c_str());
}

// Runs a job of `kind` with the configuration on the text of the document
// `name`, given as lines or, `whole`, in one piece for the engine to cut (up
// to its first NUL, as a batch run gives a downloaded page), reads its result
// and the job's source lines back whole and frees the handles. Answers
// ZorpRunJob's result (the result handle, already freed, or the refusal).
inline int32_t runOnLines(int32_t kind, const std::u16string& text, const char16_t* name, bool whole = false)
{
    const int32_t job = ZorpGetNewHandle(2);
    ZorpSetInteger(job, 5001, kind);
    ZorpSetInteger(job, 5003, 0);
    if (whole) ZorpSetStringW(job, 8010, text.c_str());
    else
        for (const std::u16string& line : linesOf(text)) ZorpSetStringW(job, 8002, line.c_str());
    ZorpSetStringW(job, 8000, name);
    const int32_t result = ZorpRunJob(0, configuration(), job, 0);
    if (result >= 0) {
        readMessages(result);
        readOutput(result);
        readStructure(result);
        readLinks(result, name);
        ZorpFreeHandle(result, 0);
    } else {
        ZorpGetStringW(job, 8007);
    }
    for (int32_t i = 0; ZorpGetString2W(job, 10000, i); ++i) {
    }
    ZorpFreeHandle(job, 0);
    return result;
}

} // namespace EngineFuzz
