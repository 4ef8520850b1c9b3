#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Byte patches of the movies ffmpeg makes, for headers that claim what their samples do not
// hold.
namespace mirovan::test {

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

inline void putBigEndian(std::string& bytes, size_t at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

inline uint32_t bigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The movie's header claims `seconds` (the movie and each track say so), whatever its
// samples hold.
inline void claimDuration(const std::filesystem::path& file, double seconds) {
    std::string bytes = readBytes(file);
    for (const char* box : {"mvhd", "mdhd"})
        for (size_t at = bytes.find(box); at != std::string::npos; at = bytes.find(box, at + 1)) {
            const uint32_t timescale = bigEndian32(bytes, at + 16);
            putBigEndian(bytes, at + 20, std::min<uint64_t>(0xffffffff, uint64_t(seconds * timescale)), 4);
        }
    writeBytes(file, bytes);
}

// Every track's clock made to tick once a second: the frames of a 30 fps movie, 512
// ticks apart in ffmpeg's clock, then lie 512 s apart.
inline void spreadFrames(const std::filesystem::path& file) {
    std::string bytes = readBytes(file);
    for (size_t at = bytes.find("mdhd"); at != std::string::npos; at = bytes.find("mdhd", at + 1))
        putBigEndian(bytes, at + 16, 1, 4);
    writeBytes(file, bytes);
}

}  // namespace mirovan::test
