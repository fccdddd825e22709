#pragma once
// SpellChecker: the program's spell checker on Hunspell. It keeps a list of
// main dictionaries, each named as Hunspell names it ("en_US", "de_DE") and
// loaded from its ".aff" and ".dic" pair in the first of the checker's
// dictionary folders that holds both, else in the system's folder. A word is
// acceptable when a main dictionary accepts it; words go to each dictionary in
// that dictionary's own encoding.
//
// The options name the ignore rules (words with digits, internet and mail
// addresses, markup and character references, words all in capitals), live
// spelling, and whether dual capitals ("THe") are reported. The configuration
// (options and main dictionaries) is kept in the registry.
//
// Words the user added go to every dictionary and to a per-user file, written
// when asked; words ignored with Ignore All are accepted for the rest of the
// run. Both count as acceptable words. Words the user excluded (a per-user
// file too) are never acceptable.
//
// Every operation takes the checker's one lock, so the window thread and the
// batch engine's thread may use one checker at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class SpellChecker {
public:
    // The version of this spell-check layer, as the program's information names it.
    static constexpr const char16_t* Version = u"1.0";

    static constexpr uint32_t IgnoreNumbers = 0x1;     // words with digits
    static constexpr uint32_t IgnoreInternet = 0x2;    // internet and mail addresses
    static constexpr uint32_t IgnoreMarkup = 0x4;      // markup and character references
    static constexpr uint32_t IgnoreUpperCase = 0x8;   // words all in capitals
    static constexpr uint32_t LiveSpelling = 0x10;     // misspelled words marked as the user types
    // Dual capitals ("THe", "WOrd") are reported; without it such a word is
    // judged as written with one capital ("The").
    static constexpr uint32_t DualCaps = 0x20;
    static constexpr uint32_t DefaultOptions = IgnoreNumbers | IgnoreInternet | IgnoreMarkup;
    // The longest word that can be added.
    static constexpr std::size_t MaxAddedWordLength = 100;

    // Searched after the checker's own folders.
    static constexpr const char* SystemDictionaryFolder = "/usr/share/hunspell";

    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    void setDictionaryFolders(std::vector<std::string> folders);
    // The folders searched for a dictionary, in order, the system's last.
    std::vector<std::string> searchedFolders() const;

    uint32_t options() const;
    void setOptions(uint32_t options);

    void clearMainDictionaries();
    int mainDictionaryCount() const;
    // Loads the named dictionary and adds it to the end of the list; its
    // index (the index it has when already in the list), or -1 when no folder
    // holds it or it cannot be loaded: then nothing is added. A name is a file
    // name without its extension, never a path.
    int addMainDictionary(std::u16string_view name);
    // The dictionary's former index, or -1 when it is not in the list.
    int removeMainDictionary(std::u16string_view name);
    bool hasMainDictionary(std::u16string_view name) const;
    // The name at the index; empty past the end of the list.
    std::u16string mainDictionaryName(int index) const;

    // True when a main dictionary accepts the word (none does without main
    // dictionaries).
    bool wordAcceptable(std::u16string_view word);
    // The ignore rules of the options after a word failed the check: true
    // when the word is not to be reported.
    bool isIgnored(std::u16string_view word) const;
    // The main dictionaries' suggestions for the word, in their order,
    // without repeats.
    std::vector<std::u16string> suggestions(std::u16string_view word);

    // The user's two word lists: added words are accepted by every main
    // dictionary (those loaded later too); excluded words are reported even
    // when a dictionary accepts them, and never suggested.
    enum class WordList { Added, Excluded };

    // True for a word a list can hold: not empty, no white space or control
    // characters, at most MaxAddedWordLength units.
    static bool isListableWord(std::u16string_view word);
    // Adds the word to the added words; false for a word no list can hold.
    bool addWord(std::u16string_view word);
    std::vector<std::u16string> wordList(WordList list) const;
    // Replaces the list (in the given order, repeats and words no list can
    // hold left out). A word that leaves the added words is no longer
    // accepted: the main dictionaries are loaded again without it.
    void setWordList(WordList list, const std::vector<std::u16string>& words);
    // The list's file, one word to a line in UTF-8.
    void setWordListFile(WordList list, std::string path);
    // Adds the file's words to the list (lines that are no word are
    // skipped); true when there is no file yet. False when it cannot be read.
    bool loadWordList(WordList list);
    // Writes the list to its file (its folder made when missing) through a
    // temporary file renamed over it (the old list stays whole when the
    // write fails); false with the reason in `error`.
    bool saveWordList(WordList list, std::string* error = nullptr) const;
    // The word is accepted for the rest of the run.
    void ignoreAll(std::u16string_view word);

    // The options and main dictionaries stored under the key (below
    // HKEY_CURRENT_USER). Loading replaces the list with the stored one when
    // one is stored; names that cannot be loaded are left out and returned in
    // `missing`. False when the key cannot be read or written.
    bool loadConfiguration(const char16_t* key, std::vector<std::u16string>* missing);
    bool saveConfiguration(const char16_t* key) const;

    // The text telling the user that a dictionary was not found, with the
    // folders searched.
    std::u16string missingDictionaryText(std::u16string_view name) const;

    // Runs the set-up step (the spelling options dialog), saves the
    // configuration under the key and signals the change.
    void runSetup(const char16_t* key);
    std::function<void()> setupHook;              // shows the spelling options; may be empty
    std::function<void()> configurationChanged;   // told after the configuration was saved

private:
    struct Dictionary;

    int indexOf(std::u16string_view name) const;
    std::unique_ptr<Dictionary> load(std::u16string_view name) const;
    bool dictionaryAccepts(std::u16string_view word);
    bool isExcluded(std::u16string_view word) const;
    std::string& fileOf(WordList list);
    const std::string& fileOf(WordList list) const;

    mutable std::recursive_mutex lock_;
    std::vector<std::string> folders_;
    uint32_t options_ = DefaultOptions;
    std::vector<std::unique_ptr<Dictionary>> dictionaries_;
    std::vector<std::u16string> added_;           // in the order added
    std::set<std::u16string, std::less<>> accepted_;   // the added words
    std::set<std::u16string, std::less<>> ignored_;    // ignored for the run
    std::vector<std::u16string> excluded_;             // in the order listed
    std::string addedWordsFile_;
    std::string excludedWordsFile_;
};
