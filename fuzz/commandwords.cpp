// Harness: a command text handed over by another start of the program (or
// queued by the program itself) cut into its words; the words joined again
// must cut into the same words. Read as arguments (one a line), joined and cut
// again, the arguments must come back as given. Empty words are left out, as
// the program leaves them out.

#include "app/commandwords.h"
#include "fuzz/fuzzinput.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::u16string> wordsOf(std::u16string_view text)
{
    std::vector<std::u16string> words;
    StrStoreW rest(text);
    while (rest.length) {
        const StrStoreW word = TakeCommandWord(rest);
        if (word.length) words.emplace_back(word.view());
    }
    return words;
}

std::u16string joined(const std::vector<std::u16string>& words)
{
    std::u16string line;
    for (const std::u16string& word : words) AppendCommandWord(line, word);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::u16string text = input.text();
    if (input.choice & 1) {
        std::vector<std::u16string> arguments;
        std::size_t start = 0;
        for (std::size_t end = 0; end != std::u16string::npos; start = end + 1) {
            end = text.find(u'\n', start);
            const std::u16string argument = text.substr(start, end == std::u16string::npos ? end : end - start);
            if (!argument.empty()) arguments.push_back(argument);
        }
        if (wordsOf(joined(arguments)) != arguments) std::abort();
        return 0;
    }
    const std::vector<std::u16string> words = wordsOf(text);
    if (wordsOf(joined(words)) != words) std::abort();
    return 0;
}
