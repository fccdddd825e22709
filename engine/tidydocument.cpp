#include "engine/tidydocument.h"

#include <mutex>

// Choosing Tidy's language before any document exists keeps Tidy from setting
// the process locale on every document it creates (a race between threads).
TidyDocument::TidyDocument()
{
    static std::once_flag languageChosen;
    std::call_once(languageChosen, [] { tidySetLanguage("en"); });
    doc = tidyCreate();
}
