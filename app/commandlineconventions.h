#pragma once
// The command-line conventions of a Linux program, settled before the window
// system is reached: "--help" (or "-h") and "--version" print to standard
// output and end, and a start without any display ends with a one-line error
// on standard error instead of the window system's abort.

// The exit code to end with at once, or -1 when the start goes on.
int HandleCommandLineConventions(int argc, char** argv);
