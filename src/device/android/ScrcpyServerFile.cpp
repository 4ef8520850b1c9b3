/*
 * Finds the scrcpy server file, checks that it looks like one, and keeps a copy of a file the user
 * chose. The checks read the whole file into memory, then test its size and the zip directory for
 * classes.dex; they report a problem as a sentence, with an empty string meaning none. Keeping a
 * copy runs the same checks before it replaces the old one. A separate parser picks the server's
 * version out of output that reports a version mismatch.
 */
#include "device/android/ScrcpyServerFile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include <QCryptographicHash>

#include "device/android/ScrcpyServerFileError.h"
#include "device/android/ScrcpySession.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SettingsStore.h"

namespace mirovan {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kMinBytes = 1024;  // far below any server, above an empty archive

// Reads from the last byte down, so 34 12 gives 0x1234. The caller must make sure that `at +
// width` lies within `bytes`, as the index is not checked here, and that width is at most 4.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Why the archive is no server: empty when its central directory lists "classes.dex".
// Every offset the archive gives is checked against its length before it is read.
std::string archiveProblem(std::string_view zip) {
    constexpr std::size_t kEndRecord = 22, kEntryHeader = 46, kLongestComment = 0xFFFF;
    if (zip.size() < kEndRecord)
        return "it is not a zip archive";
    std::size_t end = zip.size() - kEndRecord;
    // The end record may be followed by a comment, so the search runs backwards from the last
    // place it fits. For 100000 bytes it starts at 99978 and gives up at 34443; for a short
    // archive it stops at 0, so `end` cannot wrap.
    const std::size_t earliest = end > kLongestComment ? end - kLongestComment : 0;
    while (zip.compare(end, 4, "PK\x05\x06") != 0) {
        if (end == earliest)
            return "it is not a zip archive";
        --end;
    }
    // Both reads stay inside the archive, because `end` is at least 22 bytes before its end and
    // they reach no further than end + 20.
    const std::uint32_t directorySize = littleEndian(zip, end + 12, 4);
    const std::uint32_t directoryOffset = littleEndian(zip, end + 16, 4);
    // Subtracting instead of adding avoids a 32-bit wrap: offset 16 with size 0xFFFFFFF8 would add
    // up to 8 and pass. The first test keeps the subtraction from going below zero.
    if (directoryOffset > end || directorySize > end - directoryOffset)
        return "it is not a zip archive";
    std::size_t at = directoryOffset;
    const std::size_t directoryEnd = std::size_t{directoryOffset} + directorySize;
    while (at + kEntryHeader <= directoryEnd) {
        if (zip.compare(at, 4, "PK\x01\x02") != 0)
            return "it is not a zip archive";
        const std::size_t nameLength = littleEndian(zip, at + 28, 2);
        const std::size_t rest = nameLength + littleEndian(zip, at + 30, 2) + littleEndian(zip, at + 32, 2);
        // The name, extra field and comment must fit before the name is read. An entry with an
        // 11-byte name and nothing else takes 46 + 11 = 57 bytes.
        if (at + kEntryHeader + rest > directoryEnd)
            return "it is not a zip archive";
        // The whole name must match, so "lib/classes.dex" does not count.
        if (zip.substr(at + kEntryHeader, nameLength) == "classes.dex")
            return {};
        at += kEntryHeader + rest;
    }
    return "it holds no classes.dex";
}

std::string sentence(const std::string& name, const std::string& reason) {
    return name + " is not the scrcpy server: " + reason + ".";
}

// The file's bytes, or the reason they cannot be had.
std::string readServer(const fs::path& file, std::string& problem) {
    const std::string name = file.filename().string();
    try {
        return readRegularFile(userChosenFile(file), kScrcpyServerMaxBytes);
    } catch (const FileTooLargeError&) {
        problem = sentence(name, "it is larger than " + byteSizeText(kScrcpyServerMaxBytes));
    } catch (const fs::filesystem_error& error) {
        // Other codes are shown as their number, so EIO on Linux reads "it cannot be read (5)".
        const int code = error.code().value();
        problem = sentence(name, code == ENOENT   ? "there is no such file"
                                 : code == EINVAL ? "it is not a regular file"
                                 : code == EACCES ? "it cannot be read"
                                                  : "it cannot be read (" + std::to_string(code) + ")");
    }
    // An empty file also gives an empty string, so callers must look at `problem` to tell a
    // failure from it.
    return {};
}

}  // namespace

ScrcpyServerPlaces ScrcpyServerPlaces::standard(const fs::path& home, const fs::path& dataFolder) {
    ScrcpyServerPlaces places;
    places.installs = {"/usr/local/share/scrcpy/scrcpy-server", "/usr/share/scrcpy/scrcpy-server"};
    // With an empty home the joined path would be relative and be looked up in the current folder.
    if (!home.empty())
        places.installs.push_back(home / ".local/share/scrcpy/scrcpy-server");
    places.ownCopy = dataFolder / "scrcpy-server";
    return places;
}

std::optional<fs::path> findScrcpyServerFile(const SettingsStore* settings, const ScrcpyServerPlaces& places) {
    // The variable wins over the setting, and an empty value of either counts as unset. Both paths
    // are returned without looking for the file, so a mistyped one is not silently replaced by an
    // installed server.
    if (const char* fromEnvironment = std::getenv(ScrcpySession::serverPathVariable);
        fromEnvironment && *fromEnvironment)
        return fs::path(fromEnvironment);
    if (settings) {
        const std::string fromSettings = settings->stringValue(ScrcpySession::serverPathSetting);
        if (!fromSettings.empty())
            return fs::path(fromSettings);
    }
    std::vector<fs::path> candidates = places.installs;
    if (!places.ownCopy.empty())
        candidates.push_back(places.ownCopy);
    for (const fs::path& candidate : candidates) {
        // With an error code exists() returns false instead of throwing, so a place that cannot be
        // examined is passed over.
        std::error_code error;
        if (fs::exists(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

std::string scrcpyServerBytesProblem(std::string_view bytes, const std::string& name) {
    if (bytes.size() < kMinBytes)
        return sentence(name, bytes.empty() ? "it is empty" : "it is too small (" + byteSizeText(bytes.size()) + ")");
    const std::string problem = archiveProblem(bytes);
    return problem.empty() ? std::string() : sentence(name, problem);
}

std::string scrcpyServerFileProblem(const fs::path& file) {
    std::string problem;
    const std::string bytes = readServer(file, problem);
    return problem.empty() ? scrcpyServerBytesProblem(bytes, file.filename().string()) : problem;
}

std::optional<std::string> refusedScrcpyServerVersion(std::string_view output) {
    constexpr std::string_view kBefore = "The server version (", kAfter = ") does not match the client";
    constexpr std::size_t kLongestVersion = 32;
    const std::size_t begin = output.find(kBefore);
    if (begin == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = output.substr(begin + kBefore.size());
    const std::size_t end = rest.find(kAfter);
    // Gives up when the closing text is absent, the version is empty or it is longer than 32
    // characters. "The server version (2.4) does not match the client" has `end` 3 and yields
    // "2.4".
    if (end == std::string_view::npos || end == 0 || end > kLongestVersion)
        return std::nullopt;
    const std::string_view version = rest.substr(0, end);
    // Shown to the user: only what a version number is made of.
    for (const char c : version)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return std::nullopt;
    return std::string(version);
}

ScrcpyServerCopy keepChosenScrcpyServerFile(const fs::path& chosen, const ScrcpyServerPlaces& places) {
    std::string problem;
    // The file is read once, and these bytes are checked, written and hashed, so the digest
    // belongs to the content that passed even if the chosen file changes meanwhile. It also lets
    // the user choose the own copy itself.
    const std::string bytes = readServer(chosen, problem);
    if (problem.empty())
        problem = scrcpyServerBytesProblem(bytes, chosen.filename().string());
    if (!problem.empty())
        throw ScrcpyServerFileError::notAServer(problem);
    std::error_code error;
    fs::create_directories(places.ownCopy.parent_path(), error);
    replaceFileAtomically(ConfinedPath(places.ownCopy.parent_path(), places.ownCopy.filename()), bytes);
    // The view does not copy, so `bytes` must live until the hash is done. The digest is returned
    // as 64 lowercase hex digits.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256);
    return {places.ownCopy, digest.toHex().toStdString()};
}

}  // namespace mirovan
