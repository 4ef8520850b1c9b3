/*
 * Builds confined paths inside a project folder and writes the documents, music copies and mask
 * files that live there. Names read from documents are checked with isPlainFileName before they
 * are joined to a subfolder, and a bad one is answered by a throw, an empty path or none,
 * depending on the method. The JSON writers end in writeJsonText, which swaps the whole file,
 * while importMusic streams its copy through copyFile. Folders for music and masks are made on
 * demand; "recording" has to be created before anything is written into it.
 */
#include "media/project/ProjectBundle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "media/project/MediaError.h"
#include "media/project/MediaFileIO.h"
#include "model/project/DocumentDecoding.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/recording/ProjectMeta.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Uuid.h"

namespace mirovan {

namespace {

// Takes the reason from errno, so call it directly after the failed system call.
[[noreturn]] void throwSystemError(const std::string& what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// The destination's folder must exist and its name must be free: O_EXCL makes an existing file an
// error instead of overwriting it. After a later failure the partial copy is removed before the
// error is thrown.
void copyFile(const ConfinedPath& source, const ConfinedPath& destination) {
    UniqueFd in = openRegularFileForReading(source);
    UniqueFd out = openConfined(destination, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (!out)
        throwSystemError("cannot create", destination.full());
    auto failRemovingCopy = [&](const std::string& what, const std::filesystem::path& path) {
        // Opening the folder and unlinking may set errno themselves, so the copy's own error is
        // kept and put back for throwSystemError.
        int error = errno;
        UniqueFd folder = openConfined(destination.parent(), O_PATH | O_DIRECTORY);
        if (folder)
            ::unlinkat(folder.get(), destination.filename().c_str(), 0);
        errno = error;
        throwSystemError(what, path);
    };
    char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::read(in.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            failRemovingCopy("cannot read", source.full());
        if (count == 0)
            break;
        // One write may take only part of the buffer: with 65536 bytes read and 40000 written, the
        // next call starts at offset 40000 with 25536 left.
        for (ssize_t done = 0; done < count;) {
            ssize_t written = ::write(out.get(), buffer + done, static_cast<size_t>(count - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                failRemovingCopy("cannot write", destination.full());
            done += written;
        }
    }
    // Some write errors surface only when the data reaches the disk, so the copy counts as made
    // only after the sync.
    if (::fsync(out.get()) != 0)
        failRemovingCopy("cannot write", destination.full());
}

// The longest prefix of `text` of at most `bytes` that does not end inside a UTF-8
// sequence.
std::string_view utf8Prefix(std::string_view text, size_t bytes) {
    if (text.size() <= bytes)
        return text;
    // text[bytes] is the first byte left out; while it continues a sequence, the cut moves back
    // towards that sequence's lead byte. For "aé" (61 C3 A9) cut to 2, A9 moves it to 1, and C3
    // ends the loop, leaving "a".
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

// `name` cut to fit `bytes`: the stem loses its end, the extension stays when it fits.
std::string shortenedName(const std::filesystem::path& name, size_t bytes) {
    const std::string whole = name.string();
    if (whole.size() <= bytes)
        return whole;
    const std::string extension = name.extension().string();
    // An extension that fills the limit leaves no byte for the stem, so the name is cut as a
    // whole.
    if (extension.size() >= bytes)
        return std::string(utf8Prefix(whole, bytes));
    const std::string stem = whole.substr(0, whole.size() - extension.size());
    return std::string(utf8Prefix(stem, bytes - extension.size())) + extension;
}

// The longest file name Linux file systems take, in bytes.
constexpr size_t kMaxNameBytes = 255;

}  // namespace

BundlePathError::BundlePathError(std::string_view name)
    : std::runtime_error("\"" + std::string(name) + "\" is not a file name inside the project") {}

ConfinedPath ProjectBundle::recordingFile(std::string_view name) const {
    if (!isPlainFileName(name))
        throw BundlePathError(name);
    return inside(std::filesystem::path("recording") / std::string(name));
}

std::vector<SegmentFile> ProjectBundle::segmentFiles(const std::vector<VideoSegment>& segments) const {
    std::vector<SegmentFile> files;
    files.reserve(segments.size());
    for (const VideoSegment& segment : segments) {
        // Stays empty for a name that is not plain; recordingFile would throw and lose the whole
        // list.
        ConfinedPath path;
        if (isPlainFileName(segment.file))
            path = recordingFile(segment.file);
        files.push_back(SegmentFile{std::move(path), segment.start, segment.end, segment.width, segment.height});
    }
    return files;
}

std::optional<ConfinedPath> ProjectBundle::musicURL(std::string_view storedName) const {
    if (!isPlainFileName(storedName))
        return std::nullopt;
    return inside(std::filesystem::path("music") / std::string(storedName));
}

void ProjectBundle::createRecordingDirectory() const { createFolder("recording"); }

void ProjectBundle::createFolder(const char* name) const {
    std::filesystem::create_directories(m_url);
    createConfinedFolders(inside(name));
}

void ProjectBundle::writeSegments(const std::vector<VideoSegment>& segments) const {
    writeSegmentList(segments, "segments.json");
}

void ProjectBundle::writeWebcamSegments(const std::vector<VideoSegment>& segments) const {
    writeSegmentList(segments, "webcam.json");
}

void ProjectBundle::writeSegmentList(const std::vector<VideoSegment>& segments, std::string_view fileName) const {
    writeJSON(segments, recordingFile(fileName));
}

void ProjectBundle::writeLog(const RecordingLog& log) const {
    writeJsonText(writeRecordingLogText(log), recordingFile("events.json"));
}

void ProjectBundle::writeTrackInfo(const AudioTrackInfo& info, std::string_view name) const {
    writeJSON(info, recordingFile(std::string(name) + ".json"));
}

ProjectEdits ProjectBundle::readEdits(const ConfinedPath& source) {
    return decodeJsonDocument<ProjectEdits>(source.filename().string(),
                                            readRegularFile(source, DocumentSizeLimits::edits));
}

void ProjectBundle::writeMeta(const ProjectMeta& meta, const ConfinedPath& destination) {
    writeJSON(meta, destination);
}

void ProjectBundle::writeEdits(const ProjectEdits& edits, const ConfinedPath& destination) {
    writeJSON(edits, destination);
}

void ProjectBundle::writeJsonText(std::string_view text, const ConfinedPath& destination) {
    replaceFileAtomically(destination, text);
}

std::string ProjectBundle::importMusic(const std::filesystem::path& source) const {
    // The stored name comes from the link the user picked, not from its target.
    const std::string sourceName = source.filename().string();
    if (!isPlainFileName(sourceName))
        throw BundlePathError(sourceName);
    // The user's own choice may be a link (a music library of links is common); the
    // link is resolved here, and the copy reads the regular file it leads to.
    const std::filesystem::path resolved = std::filesystem::canonical(source);
    // Eight digits and the dash take 9 of the 255 bytes, leaving 246 for the file's own name.
    const std::string prefix = Uuid::random().text().substr(0, 8) + "-";
    const std::string storedName = prefix + shortenedName(sourceName, kMaxNameBytes - prefix.size());
    // copyFile creates no folders, so this has to come first.
    createFolder("music");
    copyFile(resolved, inside(std::filesystem::path("music") / storedName));
    return storedName;
}

std::string ProjectBundle::writeSmartMask(std::string_view encodedFrames) const {
    createFolder("masks");
    // A new UUID for each payload leaves earlier mask files, which a saved edit may still name,
    // untouched.
    const std::string name = Uuid::random().text() + ".smartmask";
    replaceFileAtomically(inside(std::filesystem::path("masks") / name), encodedFrames);
    return name;
}

}  // namespace mirovan
