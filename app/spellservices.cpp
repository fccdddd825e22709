#include "app/spellservices.h"

#include "app/jkspellcheckargsclass.h"
#include "app/registrykeys.h"
#include "app/taskmessagebox.h"
#include "foundation/strstorew.h"
#include "platform/spell/spellchecker.h"

#include <mutex>
#include <string>

namespace {

// Guards the registered checker, so it cannot go while a request uses it.
std::recursive_mutex registration;
SpellChecker* registered = nullptr;

thread_local JkSpellCheckArgsClass parseState;
thread_local StrStoreW dictionaryName;

// Shown after the lock was let go: a box asked for by another thread waits
// for the window thread, which may itself want the lock.
void showMissingDictionary(const std::u16string& text)
{
    TaskMessageBox(nullptr, text.c_str(), u"Zorp: Dictionary Not Found", 0x10010, u"Can't find the dictionary.");
}

uint32_t ignoreRules()
{
    std::lock_guard guard(registration);
    return registered ? registered->options() : 0;
}

} // namespace

void RegisterSpellChecker(SpellChecker* checker)
{
    std::lock_guard guard(registration);
    registered = checker;
}

intptr_t SpellCheckService(const char16_t* text, int32_t request)
{
    switch (request) {
    case 8:
    case 72: return parseState.start(text, request == 72, ignoreRules());
    case 16: parseState.release(); return 0;
    case 32: return reinterpret_cast<intptr_t>(parseState.nextWord());
    case 128: return parseState.otherCharacters;
    case 256: return parseState.joinersBefore;
    default: break;
    }

    const std::u16string_view word = text ? std::u16string_view(text) : std::u16string_view();
    std::u16string missing;
    {
        std::lock_guard guard(registration);
        if (!registered) return request == 4096 ? -1 : 0;
        SpellChecker& checker = *registered;
        switch (request) {
        case 1: return checker.wordAcceptable(word) ? 1 : 0;
        case 2: checker.runSetup(DictionaryRegistryKey); return 0;
        case 4: return checker.isIgnored(word) ? 1 : 0;
        case 512: checker.clearMainDictionaries(); return 0;
        case 1024: return checker.mainDictionaryCount();
        case 2048: {
            const int index = checker.addMainDictionary(word);
            if (index >= 0) return index;
            missing = checker.missingDictionaryText(word);
            break;
        }
        case 4096: return checker.removeMainDictionary(word);
        case 8192: return checker.hasMainDictionary(word) ? 1 : 0;
        default: return 0;
        }
    }
    showMissingDictionary(missing);
    return -1;
}

const char16_t* DictionaryNameService(int32_t request, int32_t number)
{
    if (request != 1) return nullptr;
    std::lock_guard guard(registration);
    if (!registered) return nullptr;
    const std::u16string name = registered->mainDictionaryName(number);
    dictionaryName.setStringAndStringLength(name.c_str(), static_cast<int>(name.size()));
    return dictionaryName.getText();
}
