// Reading the engine's message export of a result.
#include "documents/joboutputlines.h"

#include "app/enginebinding.h"
#include "foundation/filestorew.h"

int readJobOutputLines(fileinfoclass*, FileStoreW* store, int32_t resultHandle, int mode)
{
    constexpr int32_t ExportLine = 12005;
    if (resultHandle < 0) return -2;
    if (!store) return -1;
    // Other modes return before the store is cleared, so its lines stay. In mode 1 the first index
    // without text ends the export, and an empty export leaves an empty store.
    if (mode != 1) return 0;
    store->lines.clearArray();
    for (int32_t i = 0;; ++i) {
        const char16_t* line = zorpDll.ZorpGetString2W(resultHandle, ExportLine, i);
        if (!line) break;
        store->lines.addPointer(new StrStoreW(line));
    }
    return 0;
}
