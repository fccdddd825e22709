#pragma once
// ReportPageClass: the state of the report page a run is writing. The run
// keeps one and reuses it for every page (the single page, or each page of a
// multi-page report in turn); reports_Compile2 resets it at the start of a
// page. The page's lines are the run's own work store, so no other thread
// ever sees them.

#include "foundation/filestorew.h"
#include "foundation/strstorew.h"

#include <cstdint>

class ReportPageClass {
public:
    // Empties the page's lines and texts for a new page; the counters of
    // the report stay.
    void reset();

    FileStoreW footerLines;   // the page end being built
    FileStoreW pageLines;     // lines of the page not yet written
    StrStoreW titlePrefix;
    StrStoreW navigationBar;
    StrStoreW pageTitle;      // HTML-escaped
    StrStoreW currentFile;    // empty: the page is not written
    bool linkStylesheet = false;
    bool pageOpened = false;
    int32_t reportedTargets = 0;   // targets met on the numbered pages or the one page
    int64_t reportStartTick = 0;
};
