// Harness: the spell checker's file of the user's added words, read into a
// checker, written back and read again into a second one, which must hold the
// same words and accept each of them (no dictionary is loaded: the added
// words alone decide). The input is the file's bytes.

#include "platform/spell/spellchecker.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string fileName()
{
    static const std::string name =
        (std::filesystem::temp_directory_path() / ("zorp-addedwords-" + std::to_string(getpid()) + ".txt")).string();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(fileName(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SpellChecker first;
    first.setAddedWordsFile(fileName());
    if (!first.loadAddedWords()) std::abort();
    if (!first.saveAddedWords()) std::abort();
    SpellChecker second;
    second.setAddedWordsFile(fileName());
    if (!second.loadAddedWords()) std::abort();
    if (second.addedWords() != first.addedWords()) std::abort();
    for (const std::u16string& word : second.addedWords())
        if (!second.wordAcceptable(word)) std::abort();
    return 0;
}
