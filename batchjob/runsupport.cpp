#include "batchjob/runsupport.h"

#include "app/prgclass.h"
#include "batchwizard/batchwizclass.h"

#include <chrono>

int64_t runClockMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool toolWritesReport(int32_t tool)
{
    return tool == batchwizclass::ToolValidate || tool == batchwizclass::ToolLinkCheck ||
           tool == batchwizclass::ToolSpellCheck;
}

const batchwizclass& wizardOptions()
{
    static const batchwizclass defaults;
    return prg && prg->batchWizardOptions ? *prg->batchWizardOptions : defaults;
}

std::u16string quoted(const StrStoreW& text)
{
    return u"\"" + std::u16string(text.view()) + u"\"";
}

std::u16string plural(int64_t count, const char16_t* word)
{
    return std::u16string(word) + (count == 1 ? u"" : u"s");
}
