/*
 * Checks words with Hunspell and lays the user's own words over what the dictionaries say. A check
 * looks at the excluded words first, then at the added and ignored ones, and only then asks the
 * loaded dictionaries in turn until one accepts. Added words are kept here as well as in the
 * Hunspell objects, so that a dictionary loaded later can be given them too. The lock is recursive
 * because methods holding it call others that take it again; private helpers such as indexOf and
 * isExcluded expect the caller to hold it.
 */
#include "platform/spell/spellchecker.h"

#include "foundation/char16.h"
#include "foundation/charclass.h"
#include "foundation/jkregistryexw.h"
#include "foundation/safefilewrite.h"
#include "foundation/textmatch.h"
#include "platform/spell/spellignore.h"

#include <hunspell.hxx>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace {

constexpr const char16_t* OptionsValue = u"Options";
constexpr const char16_t* MainDictionariesValue = u"MainDictionaries";
constexpr char16_t NameSeparator = u',';

bool isFile(const std::string& path)
{
    // With an error_code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A dictionary name is a plain file name: no folder part and not "." or "..".
bool isDictionaryName(std::u16string_view name)
{
    // load joins the name to a folder path, so a slash would lead out of that folder and a null
    // would cut the path short. A comma would split the name in two when loadConfiguration reads
    // the stored list.
    return !name.empty() && name != u"." && name != u".." && name.find(u'/') == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos && name.find(NameSeparator) == std::u16string_view::npos;
}

// "THe", "WOrd": two capitals, then small letters only (at least one).
bool hasDualCapitals(std::u16string_view word)
{
    if (word.size() < 3 || !CharClass::isUpper(word[0]) || !CharClass::isUpper(word[1])) return false;
    bool small = false;
    for (char16_t c : word.substr(2)) {
        if (CharClass::isUpper(c)) return false;
        // Characters without case pass but do not count as the small letter: "THe" qualifies,
        // "TH1" does not.
        small = small || CharClass::isLower(c);
    }
    return small;
}

std::u16string lowered(std::u16string_view word)
{
    std::u16string low(word);
    for (char16_t& c : low) c = static_cast<char16_t>(CharClass::toLower(c));
    return low;
}

// "Word" and "WORD" are the forms a dictionary gives "word" at the start of
// a sentence and in a heading.
bool isCapitalised(std::u16string_view word)
{
    if (word.empty() || !CharClass::isUpper(word[0])) return false;
    bool allUpper = true, restLower = true;
    for (char16_t c : word.substr(1)) {
        // Characters without case clear neither flag, so "A" and "A1" count as capitalised. "WOrd"
        // clears both: restLower at "O", allUpper at "r".
        allUpper = allUpper && !CharClass::isLower(c);
        restLower = restLower && !CharClass::isUpper(c);
    }
    return allUpper || restLower;
}

} // namespace

// One loaded dictionary, owning its Hunspell object and its ICU converter. Hunspell takes and
// returns bytes in the dictionary's encoding, so words go in through encode and suggestions come
// out through decode.
struct SpellChecker::Dictionary {
    std::u16string name;
    std::unique_ptr<Hunspell> hunspell;
    UConverter* converter = nullptr;   // the dictionary's encoding; null for UTF-8

    ~Dictionary()
    {
        if (converter) ucnv_close(converter);
    }

    // The word in the dictionary's encoding; false when the encoding cannot
    // hold it.
    bool encode(std::u16string_view word, std::string& out) const
    {
        if (!converter) {
            out = toUtf8(word);
            return true;
        }
        UErrorCode status = U_ZERO_ERROR;
        // Room for the worst case and a terminator: at 2 bytes a unit, a word of 5 units gets 11
        // bytes. The string is cut to the real length after the conversion.
        out.resize(word.size() * static_cast<std::size_t>(ucnv_getMaxCharSize(converter)) + 1);
        ucnv_resetFromUnicode(converter);
        const int32_t n = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()), word.data(),
                                          static_cast<int32_t>(word.size()), &status);
        // load installs the stop callback, so a character the encoding lacks fails here. ICU's
        // default would put a substitute in its place, and a different word would be checked.
        if (U_FAILURE(status)) return false;
        out.resize(static_cast<std::size_t>(n));
        return true;
    }

    std::u16string decode(const std::string& text) const
    {
        if (!converter) return fromUtf8(text);
        UErrorCode status = U_ZERO_ERROR;
        std::u16string out(text.size() + 1, u'\0');
        ucnv_resetToUnicode(converter);
        const int32_t n = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                        static_cast<int32_t>(text.size()), &status);
        // An empty result stands for failure; suggestions leaves out empty texts.
        if (U_FAILURE(status)) return {};
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    void add(std::u16string_view word)
    {
        std::string encoded;
        // A word this encoding cannot hold is skipped here. addWord still records it in accepted_,
        // where wordAcceptable finds it without asking a dictionary.
        if (encode(word, encoded)) hunspell->add(encoded);
    }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Dictionary to
// delete it, and the header only declares that type.
SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

void SpellChecker::setDictionaryFolders(std::vector<std::string> folders)
{
    std::lock_guard guard(lock_);
    // Dictionaries already in the list are left alone; the new folders count from the next load
    // on.
    folders_ = std::move(folders);
}

std::vector<std::string> SpellChecker::searchedFolders() const
{
    std::lock_guard guard(lock_);
    std::vector<std::string> folders = folders_;
    folders.emplace_back(SystemDictionaryFolder);
    return folders;
}

uint32_t SpellChecker::options() const
{
    std::lock_guard guard(lock_);
    return options_;
}

void SpellChecker::setOptions(uint32_t options)
{
    std::lock_guard guard(lock_);
    options_ = options;
}

void SpellChecker::clearMainDictionaries()
{
    std::lock_guard guard(lock_);
    dictionaries_.clear();
}

int SpellChecker::mainDictionaryCount() const
{
    std::lock_guard guard(lock_);
    return static_cast<int>(dictionaries_.size());
}

int SpellChecker::indexOf(std::u16string_view name) const
{
    for (std::size_t i = 0; i < dictionaries_.size(); ++i)
        if (dictionaries_[i]->name == name) return static_cast<int>(i);
    return -1;
}

// Builds a dictionary without touching the list: addMainDictionary appends the result, setWordList
// puts it in place of the old one. It reads added_, so the caller must hold the lock.
std::unique_ptr<SpellChecker::Dictionary> SpellChecker::load(std::u16string_view name) const
{
    if (!isDictionaryName(name)) return nullptr;
    const std::string file = toUtf8(name);
    for (const std::string& folder : searchedFolders()) {
        const std::string aff = folder + "/" + file + ".aff";
        const std::string dic = folder + "/" + file + ".dic";
        // Both files must be in the same folder; an .aff here is not paired with a .dic from a
        // later folder.
        if (!isFile(aff) || !isFile(dic)) continue;
        auto dictionary = std::make_unique<Dictionary>();
        dictionary->name = name;
        dictionary->hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
        const char* encoding = dictionary->hunspell->get_dic_encoding();
        // For UTF-8 the converter stays null, which encode and decode take as the sign to convert
        // directly.
        if (encoding && !TextMatch::equal(fromUtf8(encoding), u"UTF-8", true)) {
            UErrorCode status = U_ZERO_ERROR;
            dictionary->converter = ucnv_open(encoding, &status);
            // An encoding ICU cannot open ends the search; later folders are not tried.
            if (U_FAILURE(status)) return nullptr;
            ucnv_setFromUCallBack(dictionary->converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                                  &status);
        }
        // The new object gets the user's words before it joins the list, so it accepts the same
        // added words as the others.
        for (const std::u16string& word : added_) dictionary->add(word);
        return dictionary;
    }
    return nullptr;
}

int SpellChecker::addMainDictionary(std::u16string_view name)
{
    std::lock_guard guard(lock_);
    const int present = indexOf(name);
    if (present >= 0) return present;
    std::unique_ptr<Dictionary> dictionary = load(name);
    if (!dictionary) return -1;
    dictionaries_.push_back(std::move(dictionary));
    return static_cast<int>(dictionaries_.size()) - 1;
}

int SpellChecker::removeMainDictionary(std::u16string_view name)
{
    std::lock_guard guard(lock_);
    const int index = indexOf(name);
    // Later dictionaries move down by one, so indexes taken earlier may be stale: after index 0 is
    // removed, the one at 2 is at 1.
    if (index >= 0) dictionaries_.erase(dictionaries_.begin() + index);
    return index;
}

bool SpellChecker::hasMainDictionary(std::u16string_view name) const
{
    std::lock_guard guard(lock_);
    return indexOf(name) >= 0;
}

std::u16string SpellChecker::mainDictionaryName(int index) const
{
    std::lock_guard guard(lock_);
    if (index < 0 || static_cast<std::size_t>(index) >= dictionaries_.size()) return {};
    return dictionaries_[static_cast<std::size_t>(index)]->name;
}

bool SpellChecker::dictionaryAccepts(std::u16string_view word)
{
    std::string encoded;
    // The word is encoded anew for each dictionary, and one whose encoding cannot hold it is
    // passed over.
    for (const auto& dictionary : dictionaries_)
        if (dictionary->encode(word, encoded) && dictionary->hunspell->spell(encoded)) return true;
    return false;
}

bool SpellChecker::isExcluded(std::u16string_view word) const
{
    if (excluded_.empty()) return false;
    auto listed = [this](std::u16string_view form) {
        return std::find(excluded_.begin(), excluded_.end(), form) != excluded_.end();
    };
    // Only the checked word is lowered, so an excluded "word" also covers "Word" and "WORD", while
    // an excluded "Word" leaves "word" alone.
    return listed(word) || (isCapitalised(word) && listed(lowered(word)));
}

bool SpellChecker::wordAcceptable(std::u16string_view word)
{
    std::lock_guard guard(lock_);
    auto known = [this](std::u16string_view form) {
        return accepted_.find(form) != accepted_.end() || ignored_.find(form) != ignored_.end();
    };
    // Exclusion is tested first, so it wins even over a word that was also added or ignored.
    if (isExcluded(word)) return false;
    // These sets match the exact form: ignoring "foo" does not settle "Foo", which goes on to the
    // tests below.
    if (known(word)) return true;
    if (hasDualCapitals(word)) {
        if (options_ & DualCaps) return false;
        std::u16string single(word);
        single[1] = static_cast<char16_t>(CharClass::toLower(single[1]));
        // With the option off, "THe" is judged as "The" by the same steps: exclusion, known words,
        // dictionaries. The second exclusion test is needed because "THe" is not a capitalised
        // form, so an excluded "the" is matched only through "The".
        return !isExcluded(single) && (known(single) || dictionaryAccepts(single));
    }
    return dictionaryAccepts(word);
}

std::vector<std::u16string> SpellChecker::suggestions(std::u16string_view word)
{
    std::lock_guard guard(lock_);
    std::vector<std::u16string> found;
    std::string encoded;
    for (const auto& dictionary : dictionaries_) {
        if (!dictionary->encode(word, encoded)) continue;
        for (const std::string& suggestion : dictionary->hunspell->suggest(encoded)) {
            std::u16string text = dictionary->decode(suggestion);
            // The first of several equal suggestions keeps its place, so earlier dictionaries
            // decide the order.
            if (!text.empty() && !isExcluded(text) && std::find(found.begin(), found.end(), text) == found.end())
                found.push_back(std::move(text));
        }
    }
    return found;
}

bool SpellChecker::isListableWord(std::u16string_view word)
{
    if (word.empty() || word.size() > MaxAddedWordLength) return false;
    // The list files hold one word to a line, so a line break inside a word would split it on
    // reading. 0xfffd is Unicode's replacement character, the usual mark of text that could not be
    // decoded.
    for (char16_t c : word)
        if (CharClass::isWhitespace(c) || c < 0x20 || c == 0x7f || c == 0xfffd) return false;
    return true;
}

bool SpellChecker::addWord(std::u16string_view word)
{
    if (!isListableWord(word)) return false;
    std::lock_guard guard(lock_);
    if (accepted_.find(word) != accepted_.end()) return true;
    // added_ keeps the order for the file and for reloading, accepted_ serves the lookup. They
    // hold the same words and must change together.
    added_.emplace_back(word);
    accepted_.emplace(word);
    for (const auto& dictionary : dictionaries_) dictionary->add(word);
    return true;
}

std::vector<std::u16string> SpellChecker::wordList(WordList list) const
{
    std::lock_guard guard(lock_);
    return list == WordList::Added ? added_ : excluded_;
}

void SpellChecker::setWordList(WordList list, const std::vector<std::u16string>& words)
{
    std::vector<std::u16string> kept;
    std::set<std::u16string_view> listed;   // views of `words`
    // The second of two equal words fails the insert, so "a, b, a" becomes "a, b". The views point
    // into `words` and not into `kept`, which is moved from before the function ends.
    for (const std::u16string& word : words)
        if (isListableWord(word) && listed.insert(word).second) kept.push_back(word);
    std::lock_guard guard(lock_);
    if (list == WordList::Excluded) {
        // Excluded words are tested here on each check, so no dictionary needs to be told.
        excluded_ = std::move(kept);
        return;
    }
    const bool removed = std::any_of(added_.begin(), added_.end(),
                                     [&listed](const std::u16string& word) { return !listed.contains(word); });
    // Going from "a, b" to "a, b, c" only hands "c" to the dictionaries. Going to "a, c" loses
    // "b", so this step is skipped and the reload below supplies the whole list.
    if (!removed) {
        for (const std::u16string& word : kept)
            if (accepted_.find(word) == accepted_.end())
                for (const auto& dictionary : dictionaries_) dictionary->add(word);
    }
    // Both must be replaced before the reload, because load reads added_.
    added_ = std::move(kept);
    accepted_ = {added_.begin(), added_.end()};
    // A dictionary cannot forget a word it was given without forbidding it:
    // each is loaded afresh, with the words that stay.
    if (removed)
        for (auto& dictionary : dictionaries_)
            if (std::unique_ptr<Dictionary> fresh = load(dictionary->name)) dictionary = std::move(fresh);
}

void SpellChecker::ignoreAll(std::u16string_view word)
{
    std::lock_guard guard(lock_);
    ignored_.emplace(word);
}

std::string& SpellChecker::fileOf(WordList list)
{
    return list == WordList::Added ? addedWordsFile_ : excludedWordsFile_;
}

const std::string& SpellChecker::fileOf(WordList list) const
{
    return list == WordList::Added ? addedWordsFile_ : excludedWordsFile_;
}

void SpellChecker::setWordListFile(WordList list, std::string path)
{
    std::lock_guard guard(lock_);
    fileOf(list) = std::move(path);
}

bool SpellChecker::loadWordList(WordList list)
{
    std::string path;
    {
        std::lock_guard guard(lock_);
        path = fileOf(list);
    }
    std::error_code error;
    // No path or no file yet is a success with nothing to add; a path that cannot be examined
    // gives false.
    if (path.empty() || !std::filesystem::exists(path, error)) return !error;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The current words go first and the file's after them, so the order is kept and setWordList
    // does not see the copied words as removed. It also drops repeats and unusable lines.
    std::vector<std::u16string> words = wordList(list);
    std::string line;
    while (std::getline(in, line)) {
        // Files with CR LF line ends are read too; getline takes off only the LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        words.push_back(fromUtf8(line));
    }
    // The list is changed only after the whole file was read, so a read error leaves it as it was.
    if (in.bad()) return false;
    setWordList(list, words);
    return true;
}

bool SpellChecker::saveWordList(WordList list, std::string* error) const
{
    std::string path, text;
    {
        std::lock_guard guard(lock_);
        path = fileOf(list);
        // The text is built under the lock and written after its release, so checks on another
        // thread need not wait for the disk.
        for (const std::u16string& word : list == WordList::Added ? added_ : excluded_) text += toUtf8(word) + '\n';
    }
    std::string reason = "no file is set for the list";
    bool written = false;
    if (!path.empty()) {
        std::error_code made;
        // The result is not tested: a bare file name has an empty parent path, and the write below
        // decides success.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
        written = writeFileSafely(path, text, reason);
    }
    if (!written && error) *error = reason;
    return written;
}

bool SpellChecker::isIgnored(std::u16string_view word) const
{
    // One copy of the options serves all four rules, even if another thread changes them
    // meanwhile.
    const uint32_t rules = options();
    return ((rules & IgnoreNumbers) && spell::hasDigit(word)) ||
           ((rules & IgnoreInternet) && spell::isInternetAddress(word)) ||
           ((rules & IgnoreMarkup) && !word.empty() && spell::markupLength(word) == word.size()) ||
           ((rules & IgnoreUpperCase) && spell::isAllUpperCase(word));
}

bool SpellChecker::loadConfiguration(const char16_t* key, std::vector<std::u16string>* missing)
{
    JkRegistryExW registry(0);
    if (!registry.openKeyReadOnly(key)) return true;   // nothing stored yet
    std::lock_guard guard(lock_);
    bool ok = registry.readInteger(OptionsValue, options_);
    // Without a stored list the current dictionaries stay; a stored empty list clears them.
    if (!registry.valueExists(MainDictionariesValue)) return ok;
    StrStoreW stored;
    ok = registry.readString(MainDictionariesValue, stored) && ok;
    dictionaries_.clear();
    std::u16string_view names = stored.view();
    while (!names.empty()) {
        const std::size_t end = std::min(names.find(NameSeparator), names.size());
        const std::u16string_view name = names.substr(0, end);
        if (!name.empty() && addMainDictionary(name) < 0 && missing) missing->emplace_back(name);
        // With "en_US,de_DE" the first name ends at 5 and 6 units are removed. The last name has
        // no comma, so end is 5, the rest's length, and min keeps the removal from running past
        // it.
        names.remove_prefix(std::min(end + 1, names.size()));
    }
    return ok;
}

bool SpellChecker::saveConfiguration(const char16_t* key) const
{
    std::u16string names;
    uint32_t rules;
    {
        std::lock_guard guard(lock_);
        rules = options_;
        for (const auto& dictionary : dictionaries_) {
            if (!names.empty()) names += NameSeparator;
            names += dictionary->name;
        }
    }
    JkRegistryExW registry(0);
    bool ok = registry.openKey(key, true);
    // The call stands before "&& ok" so that it is made even when an earlier step failed; the
    // result still reports that failure.
    ok = registry.writeInteger(OptionsValue, static_cast<int>(rules)) && ok;
    return registry.writeString(MainDictionariesValue, std::u16string_view(names)) && ok;
}

std::u16string SpellChecker::missingDictionaryText(std::u16string_view name) const
{
    std::u16string text = u"The spelling dictionary \"";
    text += name;
    text += u"\" was not found. Its files (\"";
    text += name;
    text += u".aff\" and \"";
    text += name;
    text += u".dic\") were looked for in these folders:\n";
    for (const std::string& folder : searchedFolders()) {
        text += u"\n";
        text += fromUtf8(folder);
    }
    text += u"\n\nAnother language is added by installing its hunspell dictionary package.";
    return text;
}

void SpellChecker::runSetup(const char16_t* key)
{
    // The hook runs without the lock held. Saving comes before the signal, so a listener that
    // reads the stored configuration finds the new one.
    if (setupHook) setupHook();
    saveConfiguration(key);
    if (configurationChanged) configurationChanged();
}
