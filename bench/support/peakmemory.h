#pragma once
// The process's peak resident memory in kB (VmHWM of /proc/self/status).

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
