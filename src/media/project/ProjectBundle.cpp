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
#include "platform/core/Uuid.h"

namespace mirovan {

namespace {

[[noreturn]] void throwSystemError(const std::string& what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

void copyFile(const std::filesystem::path& source, const std::filesystem::path& destination) {
    UniqueFd in = openRegularFileForReading(source);
    UniqueFd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out)
        throwSystemError("cannot create", destination);
    char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::read(in.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            int error = errno;
            ::unlink(destination.c_str());
            errno = error;
            throwSystemError("cannot read", source);
        }
        if (count == 0)
            break;
        for (ssize_t done = 0; done < count;) {
            ssize_t written = ::write(out.get(), buffer + done, static_cast<size_t>(count - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0) {
                int error = errno;
                ::unlink(destination.c_str());
                errno = error;
                throwSystemError("cannot write", destination);
            }
            done += written;
        }
    }
    if (::fsync(out.get()) != 0) {
        int error = errno;
        ::unlink(destination.c_str());
        errno = error;
        throwSystemError("cannot write", destination);
    }
}

}  // namespace

BundlePathError::BundlePathError(std::string_view name)
    : std::runtime_error("\"" + std::string(name) + "\" is not a file name inside the project") {}

std::filesystem::path ProjectBundle::recordingFile(std::string_view name) const {
    if (!isPlainFileName(name))
        throw BundlePathError(name);
    return recordingFolder() / std::string(name);
}

std::vector<SegmentFile> ProjectBundle::segmentFiles(const std::vector<VideoSegment>& segments) const {
    std::vector<SegmentFile> files;
    files.reserve(segments.size());
    for (const VideoSegment& segment : segments) {
        std::filesystem::path path;
        if (isPlainFileName(segment.file))
            path = recordingFolder() / segment.file;
        files.push_back(SegmentFile{std::move(path), segment.start, segment.end, segment.width, segment.height});
    }
    return files;
}

std::optional<std::filesystem::path> ProjectBundle::musicURL(std::string_view storedName) const {
    if (!isPlainFileName(storedName))
        return std::nullopt;
    return musicFolder() / std::string(storedName);
}

void ProjectBundle::createRecordingDirectory() const { std::filesystem::create_directories(recordingFolder()); }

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
    writeJsonText(writeRecordingLogText(log), recordingFolder() / "events.json");
}

void ProjectBundle::writeTrackInfo(const AudioTrackInfo& info, std::string_view name) const {
    writeJSON(info, recordingFile(std::string(name) + ".json"));
}

void ProjectBundle::writeMeta(const ProjectMeta& meta, const std::filesystem::path& destination) {
    writeJSON(meta, destination);
}

void ProjectBundle::writeEdits(const ProjectEdits& edits, const std::filesystem::path& destination) {
    writeJSON(edits, destination);
}

void ProjectBundle::writeJsonText(std::string_view text, const std::filesystem::path& destination) {
    replaceFileAtomically(destination, text);
}

std::string ProjectBundle::importMusic(const std::filesystem::path& source) const {
    std::filesystem::create_directories(musicFolder());
    const std::string sourceName = source.filename().string();
    const std::string storedName = Uuid::random().text().substr(0, 8) + "-" + sourceName;
    if (!isPlainFileName(sourceName))
        throw BundlePathError(sourceName);
    copyFile(source, musicFolder() / storedName);
    return storedName;
}

std::string ProjectBundle::writeSmartMask(std::string_view encodedFrames) const {
    std::filesystem::create_directories(masksFolder());
    const std::string name = Uuid::random().text() + ".smartmask";
    replaceFileAtomically(masksFolder() / name, encodedFrames);
    return name;
}

}  // namespace mirovan
