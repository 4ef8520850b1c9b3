#include "platform/core/WholeFile.h"

#include <array>
#include <fstream>

namespace mirovan {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    // read() turns a failing read (a folder, an I/O error) into badbit; streaming the
    // whole buffer with << would hide it and give a short text instead.
    std::string contents;
    std::array<char, 64 * 1024> buffer;
    while (stream.read(buffer.data(), buffer.size()) || stream.gcount() > 0)
        contents.append(buffer.data(), static_cast<size_t>(stream.gcount()));
    if (stream.bad())
        return std::nullopt;
    return contents;
}

}  // namespace mirovan
