#include "model/phone/ADBServerRecords.h"

#include <map>
#include <regex>

#include "model/phone/SplitLines.h"
#include "model/phone/TextDecoding.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

std::vector<std::string_view> splitDropEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Reads one base-128 varint; fails past the end or beyond ten bytes.
std::optional<uint64_t> readVarint(std::string_view bytes, size_t& position) {
    uint64_t value = 0;
    for (int i = 0; i < 10; ++i) {
        if (position >= bytes.size())
            return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes[position++]);
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0)
            return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ADBServerStatus> ADBServerStatus::decode(std::string_view bytes) {
    std::map<uint64_t, std::string> texts;
    size_t position = 0;
    while (position < bytes.size()) {
        const auto key = readVarint(bytes, position);
        if (!key)
            return std::nullopt;
        const uint64_t wireType = *key & 7;
        const uint64_t field = *key >> 3;
        if (wireType == 0) {
            if (!readVarint(bytes, position))
                return std::nullopt;
        } else if (wireType == 2) {
            const auto length = readVarint(bytes, position);
            if (!length || *length > bytes.size() - position)
                return std::nullopt;
            texts[field] = repairedUTF8(bytes.substr(position, *length));
            position += *length;
        } else {
            return std::nullopt;
        }
    }
    ADBServerStatus status;
    if (auto it = texts.find(7); it != texts.end())
        status.executablePath = it->second;
    return status;
}

std::string_view rawText(ADBUSBBackend backend) {
    return backend == ADBUSBBackend::libusb ? "libusb" : "native";
}

std::optional<ADBUSBBackend> adbUSBBackendFromRaw(std::string_view raw) {
    if (raw == "native")
        return ADBUSBBackend::native;
    if (raw == "libusb")
        return ADBUSBBackend::libusb;
    return std::nullopt;
}

std::vector<ADBUSBBackend> adbUSBBackendTryOrder(const std::optional<std::string>& stored) {
    if (stored && *stored == "libusb")
        return {ADBUSBBackend::libusb, ADBUSBBackend::native};
    return {ADBUSBBackend::native, ADBUSBBackend::libusb};
}

std::optional<int64_t> parseADBVersion(std::string_view text) {
    static constexpr std::string_view banner = "Android Debug Bridge version ";
    for (const auto& line : splitLines(text)) {
        if (!line.starts_with(banner))
            continue;
        const auto pieces = splitDropEmpty(line, '.');
        if (pieces.empty())
            return std::nullopt;
        return parseWholeInteger(trimmedWhitespace(pieces.back()), 10);
    }
    return std::nullopt;
}

std::optional<int64_t> parseADBHostVersion(std::string_view text) {
    return parseWholeInteger(trimmedWhitespace(text), 16);
}

std::optional<int32_t> parseServerPID(std::string_view text) {
    static const std::regex pattern("Server had pid: [0-9]+");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(text.begin(), text.end(), match, pattern))
        return std::nullopt;
    const std::string matched = match.str();
    const auto pieces = splitDropEmpty(matched, ' ');
    const auto value = parseWholeInteger(pieces.back(), 10);
    if (!value || *value > INT32_MAX || *value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

std::vector<uint16_t> parseForwardPorts(std::string_view text, std::string_view serial) {
    std::vector<uint16_t> ports;
    for (const auto& line : splitLines(text)) {
        const auto words = splitDropEmpty(line, ' ');
        if (words.size() != 3 || words[0] != serial)
            continue;
        if (!words[2].starts_with("localabstract:scrcpy_") || !words[1].starts_with("tcp:"))
            continue;
        const std::string_view number = words[1].substr(4);
        if (number.starts_with('-'))
            continue;
        const auto port = parseWholeInteger(number, 10);
        if (port && *port >= 0 && *port <= 65535)
            ports.push_back(static_cast<uint16_t>(*port));
    }
    return ports;
}

}  // namespace mirovan
