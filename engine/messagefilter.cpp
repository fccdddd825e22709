/*
 * Applies the configured type overrides to the messages in place, then erases those that are
 * disabled or left out by the mode.
 */
#include "engine/messagefilter.h"

#include "engine/text.h"

#include <algorithm>

namespace {

bool modeKeeps(ValidationMode mode, int32_t type)
{
    switch (mode) {
    case ValidationMode::ErrorsAndWarnings: return type == TypeError || type == TypeWarning;
    case ValidationMode::ErrorsOnly: return type == TypeError;
    case ValidationMode::Full: break;
    }
    return true;
}

} // namespace

void applyOptions(std::vector<Message>& messages, const ValidationOptions& options)
{
    // Overrides come first because the mode judges the new type: an error retyped as a warning is
    // dropped under ErrorsOnly.
    for (Message& m : messages)
        if (auto it = options.typeById.find(m.id); it != options.typeById.end()) m.type = it->second;
    std::erase_if(messages, [&](const Message& m) {
        return options.disabledIds.count(m.id) || !modeKeeps(options.mode, m.type) ||
               (!options.disabledTexts.empty() && options.disabledTexts.count(EngineText::lowerAscii(m.text)));
    });
}
