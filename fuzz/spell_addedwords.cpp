// Harness: the spell checker's files of the user's word lists, read into a
// checker, written back and read again into a second one, which must hold the
// same words and accept each added word and no excluded one (no dictionary
// is loaded: the lists alone decide). The input is the file's bytes, read as
// each list in turn.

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
    using WordList = SpellChecker::WordList;
    for (WordList list : {WordList::Added, WordList::Excluded}) {
        {
            std::ofstream out(fileName(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        SpellChecker first;
        first.setWordListFile(list, fileName());
        if (!first.loadWordList(list) || !first.saveWordList(list)) std::abort();
        SpellChecker second;
        second.setWordListFile(list, fileName());
        if (!second.loadWordList(list)) std::abort();
        if (second.wordList(list) != first.wordList(list)) std::abort();
        for (const std::u16string& word : second.wordList(list))
            if (second.wordAcceptable(word) != (list == WordList::Added)) std::abort();
    }
    return 0;
}
