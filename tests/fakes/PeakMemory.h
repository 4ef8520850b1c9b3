#pragma once

#include <fstream>
#include <string>

namespace mirovan::testing {

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
inline long statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

// How far the process's resident memory rose above its level at the start while `work`
// ran, in megabytes: the kernel's high-water mark is reset first, so an earlier test's
// peak does not hide this one's.
template <class Work>
double peakMegabytesOf(Work&& work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKilobytes("VmRSS:");
    work();
    return static_cast<double>(statusKilobytes("VmHWM:") - before) / 1024;
}

}  // namespace mirovan::testing
