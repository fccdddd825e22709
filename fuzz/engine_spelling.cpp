// Harness: a document spell-checked by the engine (job kind 9), given as lines
// through the exports, with its result read back. The engine asks the
// program's spell-check service (registered as the program registers it),
// whose spell checker has one main dictionary: a small pair of ".aff" and
// ".dic" files the harness writes into its folder. The first byte picks a page
// or a text file (bit 0x1), the repeated-word check (bit 0x2) and the spell
// checker's options (bits 0xfc: the ignore rules, live spelling, dual capitals); the rest is the document as UTF-8.

#include "app/spellservices.h"
#include "fuzz/enginejob.h"
#include "fuzz/fuzzinput.h"
#include "platform/spell/spellchecker.h"

namespace {

// Affixes, compounds and a replacement table, so that the checker's look-up
// takes its longer paths too.
constexpr char affixFile[] = "SET UTF-8\n"
                             "TRY esianrtolcdugmphbyfvkwz'\n"
                             "WORDCHARS '-\n"
                             "COMPOUNDFLAG C\n"
                             "REP 1\n"
                             "REP f ph\n"
                             "PFX U Y 1\n"
                             "PFX U 0 un .\n"
                             "SFX S Y 2\n"
                             "SFX S 0 s [^y]\n"
                             "SFX S y ies y\n";
constexpr char dictionaryFile[] = "8\n"
                                  "the\n"
                                  "cat/SC\n"
                                  "sat\n"
                                  "on\n"
                                  "mat/SC\n"
                                  "do/U\n"
                                  "city/S\n"
                                  "caf\xc3\xa9/S\n";

SpellChecker& spellChecker()
{
    static SpellChecker checker;
    return checker;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EngineFuzz::writeFile("fuzz.aff", affixFile);
    EngineFuzz::writeFile("fuzz.dic", dictionaryFile);
    SpellChecker& checker = spellChecker();
    checker.setDictionaryFolders({EngineFuzz::folder()});
    if (checker.addMainDictionary(u"fuzz") != 0) std::abort();
    RegisterSpellChecker(&checker);
    ZorpSetPointer(30002, reinterpret_cast<void*>(&SpellCheckService));
    ZorpSetPointer(30003, reinterpret_cast<void*>(&DictionaryNameService));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    ZorpSetFlag(EngineFuzz::configuration(), 1035, 0x20, (input.choice & 0x2) != 0);
    spellChecker().setOptions((input.choice >> 2) & 0x3f);
    EngineFuzz::runOnLines(9, input.text(), input.choice & 0x1 ? u"notes.txt" : u"page.html");
    return 0;
}
