#pragma once

// The time the hypervisor ran something else on the processors this process may use, so
// that a benchmark on a virtual machine can tell its own slowness from the host's. The
// kernel counts it in clock ticks (10 ms here), so it only shows delays of that order.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

inline double stolenMilliseconds() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return 0;
    std::ifstream stat("/proc/stat");
    double ticks = 0;
    for (std::string line; std::getline(stat, line);) {
        // "cpuN user nice system idle iowait irq softirq steal ..."
        int processor = -1;
        if (std::sscanf(line.c_str(), "cpu%d", &processor) != 1 || processor < 0 || !CPU_ISSET(processor, &allowed))
            continue;
        std::istringstream fields(line.substr(line.find(' ')));
        double value = 0;
        for (int field = 0; field < 8 && fields >> value; ++field)
            if (field == 7)
                ticks += value;
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}
