#pragma once

#include <cstddef>

namespace mirovan::test {

// The largest single request made of operator new on this thread while it is alive,
// granted or not: shows that a computation never asked for a huge buffer.
class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t bytes() const { return m_bytes; }

private:
    std::size_t m_bytes = 0;
    std::size_t* m_outer;
};

// The largest single block given back through operator delete on this thread while it
// is alive: shows that a thread left freeing a huge buffer to another.
class LargestRelease {
public:
    LargestRelease();
    ~LargestRelease();
    LargestRelease(const LargestRelease&) = delete;
    LargestRelease& operator=(const LargestRelease&) = delete;

    std::size_t bytes() const { return m_bytes; }

private:
    std::size_t m_bytes = 0;
    std::size_t* m_outer;
};

}  // namespace mirovan::test
