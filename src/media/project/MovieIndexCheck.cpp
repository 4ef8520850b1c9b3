#include "media/project/MovieIndexCheck.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace mirovan {

namespace {

// Deeper than any index nests its boxes.
constexpr int kDeepestBox = 16;
// More boxes than a day of recording in two-second fragments holds, several times over.
constexpr uint64_t kMostBoxes = 4'000'000;

// The boxes that hold the boxes of the index.
constexpr std::array<std::string_view, 9> kContainers = {"moov", "trak", "mdia", "minf", "stbl",
                                                         "edts", "mvex", "moof", "traf"};

template <std::size_t N>
bool isOneOf(std::string_view type, const std::array<std::string_view, N>& types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

struct Box {
    std::string type;
    uint64_t payload = 0;  // where its contents start
    uint64_t end = 0;  // kept within its parent
};

class IndexWalk {
public:
    IndexWalk(int fd, uint64_t fileSize) : m_fd(fd), m_fileSize(fileSize) {}

    std::optional<std::string> check() {
        if (auto overclaim = walk(0, m_fileSize, 0))
            return overclaim;
        if (m_samples > m_fileSize)
            return "its index lists " + std::to_string(m_samples) + " samples in a file of " +
                   std::to_string(m_fileSize) + " bytes";
        return std::nullopt;
    }

private:
    // Reads `size` bytes at `offset` whole, or says it could not.
    bool read(uint64_t offset, unsigned char* buffer, std::size_t size) const {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t count = ::pread(m_fd, buffer + done, size - done, static_cast<off_t>(offset + done));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return false;
            done += static_cast<std::size_t>(count);
        }
        return true;
    }

    // The box starting at `offset`, kept within `limit`; none where no box can start.
    std::optional<Box> boxAt(uint64_t offset, uint64_t limit) const {
        unsigned char header[16];
        if (limit - offset < 8 || !read(offset, header, 8))
            return std::nullopt;
        Box box;
        box.type.assign(reinterpret_cast<const char*>(header) + 4, 4);
        uint64_t size = bigEndian32(header);
        uint64_t headerSize = 8;
        if (size == 1) {
            if (limit - offset < 16 || !read(offset + 8, header + 8, 8))
                return std::nullopt;
            size = (uint64_t{bigEndian32(header + 8)} << 32) | bigEndian32(header + 12);
            headerSize = 16;
        } else if (size == 0) {
            size = limit - offset;
        }
        if (size < headerSize)
            return std::nullopt;
        box.payload = offset + headerSize;
        // A box cut off (a movie whose writing stopped) holds what is there.
        box.end = offset + std::min(size, limit - offset);
        return box;
    }

    std::optional<std::string> walk(uint64_t begin, uint64_t end, int depth) {
        if (depth > kDeepestBox)
            return "its index nests its boxes too deep";
        for (uint64_t offset = begin; offset < end;) {
            const auto box = boxAt(offset, end);
            if (!box)
                return std::nullopt;
            if (++m_boxes > kMostBoxes)
                return "its index has more boxes than any movie";
            if (auto overclaim =
                    isOneOf(box->type, kContainers) ? walk(box->payload, box->end, depth + 1) : checkTable(*box))
                return overclaim;
            offset = box->end;
        }
        return std::nullopt;
    }

    // A table's stated entries against the bytes of its box.
    std::optional<std::string> checkTable(const Box& box) {
        const std::string& type = box.type;
        unsigned char head[16] = {};
        const uint64_t bytes = box.end - box.payload;
        if (!read(box.payload, head, static_cast<std::size_t>(std::min<uint64_t>(bytes, sizeof head))))
            return std::nullopt;
        const unsigned version = head[0];
        const uint32_t flags = (uint32_t{head[1]} << 16) | (uint32_t{head[2]} << 8) | head[3];
        uint64_t headerBytes = 8;  // version, flags and the count
        uint64_t entryBits = 0;
        uint64_t count = bigEndian32(head + 4);
        if (type == "stts" || type == "ctts" || type == "co64") {
            entryBits = 64;
        } else if (type == "stsc") {
            entryBits = 96;
        } else if (type == "stco" || type == "stss" || type == "stps") {
            entryBits = 32;
        } else if (type == "elst") {
            entryBits = version == 1 ? 160 : 96;
        } else if (type == "sbgp") {
            headerBytes = version == 1 ? 16 : 12;
            count = bigEndian32(head + headerBytes - 4);
            entryBits = 64;
        } else if (type == "stsz" || type == "stz2") {
            headerBytes = 12;
            count = bigEndian32(head + 8);
            // stsz gives one size for all samples, or 32 bits each; stz2 gives 4, 8 or 16 bits each.
            entryBits = type == "stsz" ? (bigEndian32(head + 4) == 0 ? 32 : 0) : head[7];
            m_samples += count;
        } else if (type == "trun") {
            // A data offset and the first sample's flags, when present, precede the samples,
            // each holding the fields its flags name.
            headerBytes += (flags & 0x1 ? 4 : 0) + (flags & 0x4 ? 4 : 0);
            entryBits = 32 * static_cast<uint64_t>(std::popcount(flags & 0xF00));
            m_samples += count;
        } else {
            return std::nullopt;
        }
        const uint64_t room = bytes > headerBytes ? bytes - headerBytes : 0;
        if (entryBits > 0 && count > room * 8 / entryBits)
            return "its " + type + " table states " + std::to_string(count) + " entries in " + std::to_string(bytes) +
                   " bytes";
        return std::nullopt;
    }

    const int m_fd;
    const uint64_t m_fileSize;
    uint64_t m_samples = 0;
    uint64_t m_boxes = 0;
};

}  // namespace

std::optional<std::string> movieIndexOverclaim(int fd, uint64_t fileSize) { return IndexWalk(fd, fileSize).check(); }

}  // namespace mirovan
