#include "media/project/ProjectContent.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "media/project/MediaFileIO.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Log.h"

namespace mirovan {

namespace {

const LogCategory kLog("ProjectContent");

// A whole document; a FIFO, device or symbolic link in its place is refused rather than
// waited on or followed.
std::string readDocument(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    auto fail = [&](int error) {
        throw std::filesystem::filesystem_error("cannot read", path, std::error_code(error, std::generic_category()));
    };
    if (!fd)
        fail(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail(errno);
    if (!S_ISREG(info.st_mode))
        fail(EINVAL);
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count < 0)
            fail(errno);
        if (count == 0)
            break;
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

template <class T>
T readRequired(const std::filesystem::path& path) {
    return decodeJson<T>(parseJson(readDocument(path)));
}

template <class T>
std::optional<T> readOptional(const std::filesystem::path& path) {
    try {
        return readRequired<T>(path);
    } catch (const std::exception& error) {
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored)))
            kLog.debug("ignoring {}: {}", path.string(), error.what());
        return std::nullopt;
    }
}

}  // namespace

ProjectContent ProjectContent::load(const ProjectBundle& bundle) {
    ProjectContent content;
    content.bundle = bundle;
    content.meta = readRequired<ProjectMeta>(bundle.metaFile());
    const auto recording = bundle.recordingFolder();
    content.log = readOptional<RecordingLog>(recording / "events.json").value_or(RecordingLog{});
    content.segments = readRequired<std::vector<VideoSegment>>(recording / "segments.json");
    content.audio = readOptional<AudioTrackInfo>(recording / "audio.json");
    content.voice = readOptional<AudioTrackInfo>(recording / "voice.json");
    content.webcam = readOptional<std::vector<VideoSegment>>(recording / "webcam.json").value_or(std::vector<VideoSegment>{});
    return content;
}

}  // namespace mirovan
