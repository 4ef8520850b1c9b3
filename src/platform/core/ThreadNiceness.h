#pragma once

#include <future>
#include <utility>

namespace mirovan {

// Lowers the calling thread alone by `steps` of niceness (Linux keeps a niceness per
// thread); the threads it starts afterwards inherit it. An unprivileged thread cannot
// raise it again, so a shared thread must never be lowered.
void lowerThisThreadsPriority(int steps);

// What `make` returns, made on a thread of its own lowered by `steps`: for objects that
// start their threads as they are made, such as an encoder, which then run lowered too.
template <class Make>
auto madeOnThreadLoweredBy(int steps, Make&& make) {
    return std::async(std::launch::async, [steps, &make] {
               lowerThisThreadsPriority(steps);
               return std::forward<Make>(make)();
           })
        .get();
}

}  // namespace mirovan
