/*
 * Assembles a minimal zip archive in memory, and can write it to a file: local header, name and
 * data, then the central directory and its end record. The later parts repeat the checksum and
 * sizes and point back by offset, so the order of the appends matters.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace mirovan::testing {

// A zip archive as the scrcpy server file is one: a single stored entry, by default
// "classes.dex" (here of filler bytes, which the fake phone never runs).
inline std::string fakeServerJar(const std::string& entryName = "classes.dex", std::size_t entryBytes = 4096) {
    const std::string data(entryBytes, 'x');
    // CRC-32 computed bit by bit. The subtraction gives a mask of all ones when the low bit is set
    // and zero otherwise, so the polynomial is applied without a branch.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char c : data) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    std::string out;
    // Zip fields are little-endian: 0x04034b50 is written as 50 4B 03 04.
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto nameLength = static_cast<std::uint32_t>(entryName.size());
    put(0x04034b50, 4), put(20, 2), put(0, 2), put(0, 2), put(0, 4), put(crc, 4), put(size, 4), put(size, 4);
    put(nameLength, 2), put(0, 2);
    out += entryName + data;
    // With the defaults this is 30 + 11 + 4096 = 4137.
    const auto directory = static_cast<std::uint32_t>(out.size());
    put(0x02014b50, 4), put(20, 2), put(20, 2), put(0, 2), put(0, 2), put(0, 4), put(crc, 4), put(size, 4);
    put(size, 4), put(nameLength, 2), put(0, 2), put(0, 2), put(0, 2), put(0, 2), put(0, 4), put(0, 4);
    out += entryName;
    // Measured after the name and before the end record: 46 + 11 = 57 by default.
    const auto directorySize = static_cast<std::uint32_t>(out.size()) - directory;
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(1, 2), put(1, 2), put(directorySize, 4), put(directory, 4), put(0, 2);
    return out;
}

inline void writeFakeServerJar(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::binary) << fakeServerJar();
}

}  // namespace mirovan::testing
