/*
 * Checks LargeBuffer from the outside: usable size, alignment, moves and failed allocations.
 * Whether huge pages were requested cannot be seen through the class, so mappingFlags looks it up
 * in the kernel's /proc/self/smaps, which ties these tests to Linux.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "platform/core/LargeBuffer.h"

namespace mirovan {
namespace {

// The "VmFlags" line of the mapping that holds `address`, from /proc/self/smaps.
std::string mappingFlags(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        // A header line, "start-end" in hex, opens each mapping, and inside holds until the next
        // one. Other lines fail to parse: "AnonHugePages:" yields 0xA, then 'n' instead of a dash.
        if (range >> std::hex >> start >> dash >> end && dash == '-')
            inside = start <= wanted && wanted < end;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

TEST(LargeBuffer, EveryByteOfEachSizeIsUsableAndAligned) {
    for (std::size_t size : {std::size_t(1), std::size_t(63), (std::size_t(1) << 20) - 1, std::size_t(1) << 20,
                             std::size_t(1080) * 2400 * 4 + 1}) {
        SCOPED_TRACE(size);
        LargeBuffer buffer(size);
        ASSERT_NE(buffer.data(), nullptr);
        EXPECT_EQ(buffer.size(), size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % 64, 0u);
        std::memset(buffer.data(), 0xA5, size);
        EXPECT_EQ(buffer.data()[size - 1], 0xA5);
    }
}

TEST(LargeBuffer, BigBlocksStartOnAHugePageAndAskForHugePages) {
    LargeBuffer buffer(std::size_t(10) << 20);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % (std::size_t(2) << 20), 0u);
    // The "hg" flag marks memory advised for huge pages.
    EXPECT_NE(mappingFlags(buffer.data()).find(" hg"), std::string::npos) << mappingFlags(buffer.data());

    LargeBuffer small(4096);
    EXPECT_EQ(mappingFlags(small.data()).find(" hg"), std::string::npos);
}

TEST(LargeBuffer, MovingHandsTheBlockOverAndImpossibleSizesFail) {
    LargeBuffer first(std::size_t(3) << 20);
    uint8_t* block = first.data();
    LargeBuffer second(std::move(first));
    EXPECT_EQ(second.data(), block);
    EXPECT_EQ(first.data(), nullptr);
    EXPECT_EQ(first.size(), 0u);

    // Already owns a block, so the assignment has to replace one rather than fill an empty buffer.
    LargeBuffer third(100);
    third = std::move(second);
    EXPECT_EQ(third.data(), block);
    EXPECT_EQ(third.size(), std::size_t(3) << 20);

    // allocate reports failure as null, where the constructor throws.
    EXPECT_EQ(LargeBuffer::allocate(0), nullptr);
    EXPECT_EQ(LargeBuffer::allocate(SIZE_MAX), nullptr);
    EXPECT_THROW(LargeBuffer(SIZE_MAX), std::bad_alloc);
}

}  // namespace
}  // namespace mirovan
