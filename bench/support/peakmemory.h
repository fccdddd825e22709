#pragma once
// The process's peak resident memory in kB (VmHWM of /proc/self/status), and
// setting that mark back to the memory resident now, so that one case of a
// program measures its own peak.

#include <fstream>
#include <string>

inline double peakMemoryKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

inline void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
