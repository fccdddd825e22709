/*
 * Scans the arguments once for the words that print something and end the program, then looks at
 * the environment for a display. The first help or version word settles the result, so nothing
 * after it is read.
 */
#include "app/commandlineconventions.h"

#include "app/enginebinding.h"
#include "app/startup.h"
#include "foundation/char16.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* HelpText =
    "Usage: zorp [option...] [file or web address...]\n"
    "\n"
    "Opens each file, and each http: or https: address once downloaded, in the editor. When Zorp\n"
    "is running already, the running instance takes the command line over.\n"
    "\n"
    "Start-up options:\n"
    "  -quietstart          no start-up tips or notes\n"
    "  -minimize            start with the window minimised\n"
    "  -msgwindow NAME      the instance to hand the command line to, and to run as\n"
    "                       (at the front of the command line)\n"
    "\n"
    "Commands (also handed to a running instance):\n"
    "  -b[T][X] LIST        open the target list LIST in the Batch Wizard and run it with tool T\n"
    "                       (1-9; 0 keeps the current tool); X opens the list without running it\n"
    "  -BringToFront        bring the window to the front\n"
    "  -o FILE...           open the files in the editor\n"
    "  -v FILE...           open the files in the editor and validate each\n"
    "  -Quit                close Zorp once the batch runs and files queued before it are done;\n"
    "                       modified documents are asked about first\n"
    "\n"
    "  -h, --help           print this help and exit\n"
    "  --version            print the version and exit\n"
    "\n"
    "Exit status: 0 done; 3 a batch run of -b failed (list not opened, run not started or stopped,\n"
    "report not written); 7 the command line went to the running instance; 1, 2, 6, 10 see the README.\n";

bool isEqual(const char* argument, const char* word)
{
    return std::strcmp(argument, word) == 0;
}

// A variable that exists but is empty counts as not set, as in DISPLAY="".
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

int HandleCommandLineConventions(int argc, char** argv)
{
    // Only noted during the loop and used after it, so a help or version word still takes effect
    // when it stands behind the platform option.
    bool platformGiven = false;
    // Every word after the program's name is compared, a file name or another option's value
    // included: "zorp -o --help" prints the help.
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (isEqual(argument, "--help") || isEqual(argument, "-h")) {
            std::fputs(HelpText, stdout);
            return ExitCode::Normal;
        }
        if (isEqual(argument, "--version")) {
            std::printf("Zorp Vantor %s\n", toUtf8(FrontEndVersionText).c_str());
            return ExitCode::Normal;
        }
        // The window system's own option names the platform.
        if (isEqual(argument, "-platform") || isEqual(argument, "--platform")) platformGiven = true;
    }
    // Help and version have returned by now, so both work without a display, in a remote shell for
    // example. One of the four signs is enough to go on; whether the display can really be opened
    // is not tried here.
    if (!platformGiven && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
        std::fputs("zorp: cannot start: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run it in a "
                   "desktop session, or name a platform in QT_QPA_PLATFORM\n",
                   stderr);
        return ExitCode::NoDisplay;
    }
    return -1;
}
