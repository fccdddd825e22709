/*
 * Takes a snapshot of the tool settings under the configuration's lock, so that the tools can work
 * on their own copies after it is released.
 */
#include "engine/tools/tooloptions.h"

#include "engine/configuration.h"

#include <algorithm>
#include <mutex>

ToolOptions ToolOptions::of(Configuration& configuration)
{
    std::lock_guard guard(configuration.lock());
    // Copies the text while the lock is held; a null pointer becomes an empty string.
    auto text = [&](int32_t id) {
        const char16_t* value = configuration.getText(id);
        return std::u16string(value ? value : u"");
    };
    ToolOptions o;
    o.decodeReferences = configuration.getInteger(ToolOptionIds::stripKeepsReferences) != 1;
    int32_t lineBreak = configuration.getInteger(ToolOptionIds::convertLineBreak);
    // Values outside 1 to 3, the unset 0 among them, become 2.
    o.lineBreak = lineBreak >= 1 && lineBreak <= 3 ? lineBreak : 2;
    // Negative code pages become 0.
    o.codePage = std::max(configuration.getInteger(ToolOptionIds::convertCodePage), 0);
    o.byteOrderMark = configuration.getInteger(ToolOptionIds::convertByteOrderMark);
    o.templateFieldsOff = static_cast<uint32_t>(configuration.getInteger(ToolOptionIds::templateFieldsOff));
    o.timePicture = text(7013);
    o.datePicture = text(7014);
    o.pathMappingFile = text(7073);
    o.tidyProfile = text(7092);
    return o;
}
