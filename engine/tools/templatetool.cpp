/*
 * Finds the field markers in the text and replaces them with values worked out once before the
 * search, so all markers of one kind show the same value. The edits are collected against the
 * unchanged text and applied at the end, so a marker inside an inserted value is not filled again.
 */
#include "engine/tools/templatetool.h"

#include "foundation/datetimetext.h"

void fillTemplate(ToolWork& work, const ToolOptions& options, const std::u16string& name, const SystemTime& now)
{
    struct Field {
        std::u16string_view marker;
        uint32_t offBit;
        std::u16string value;
    };
    StrStoreW date, time;
    // An empty picture is passed as null, not as an empty string.
    getDateString(date, options.datePicture.empty() ? nullptr : options.datePicture.c_str(), &now);
    getTimeString(time, options.timePicture.empty() ? nullptr : options.timePicture.c_str(), &now);
    std::size_t slash = name.find_last_of(u'/');
    // For "/docs/a.html" the file name is "a.html"; a name without a slash is used whole.
    Field fields[] = {
        {u"{{date}}", 0x1, std::u16string(date.view())},
        {u"{{time}}", 0x2, std::u16string(time.view())},
        {u"{{filename}}", 0x4, slash == std::u16string::npos ? name : name.substr(slash + 1)},
    };
    std::vector<TextEdit> edits;
    std::size_t at = 0;
    while ((at = work.text.find(u"{{", at)) != std::u16string::npos) {
        std::u16string_view rest = std::u16string_view(work.text).substr(at);
        const Field* found = nullptr;
        for (const auto& f : fields)
            if (!(options.templateFieldsOff & f.offBit) && !f.value.empty() && rest.starts_with(f.marker)) found = &f;
        if (!found) {
            at += 2;
            continue;
        }
        edits.push_back({at, at + found->marker.size(), found->value});
        at += found->marker.size();
    }
    work.changedCount = static_cast<int32_t>(edits.size());
    applyEdits(work.text, edits);
}
