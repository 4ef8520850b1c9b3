#pragma once

#include <sys/resource.h>

namespace mirovan::bench {

// Processor time of every thread of the process: the work done, which a busy machine
// stretches less than the wall clock.
inline double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Page faults the process has taken so far: each a page of fresh memory touched, which
// costs far more than most work on a virtual machine.
inline double processPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

}  // namespace mirovan::bench
