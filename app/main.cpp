// Zorp: the program's entry point. Start-up and the main window are built on
// the foundation classes; until they stand, the program reports what it holds.

#include "foundation/strstorew.h"
#include "foundation/char16.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A write past the file-size limit must fail like any other write (the
    // save keeps the old file and says why) instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    StrStoreW text(u"Zorp 14.0: foundation classes built; the editor window is not built yet.");
    std::printf("%s\n", toUtf8(text.view()).c_str());
    return 0;
}
