// The sound lane's outline as the timeline reads it from a project: an "audio.json" from
// the bundle (any bytes up to the first NUL) and its raw sound file (the rest). A crash,
// a sanitizer finding, or an outline out of proportion to the sound it was read from
// fails the run.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "editor/timeline/TimelineMedia.h"
#include "platform/core/JsonCoding.h"

using namespace mirovan;

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "project waveform broken: %s\n", what);
    std::abort();
}

const std::filesystem::path& folder() {
    static const std::filesystem::path path = "/dev/shm/mirovan-waveform-fuzz-" + std::to_string(::getpid());
    static const bool made = std::filesystem::create_directories(path) || true;
    (void)made;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* text = reinterpret_cast<const char*>(data);
    const size_t split = std::find(text, text + size, '\0') - text;
    AudioTrackInfo track;
    try {
        track = decodeJsonDocument<AudioTrackInfo>("audio.json", std::string(text, split));
    } catch (const std::exception&) {
        return 0;
    }
    const size_t soundBytes = split < size ? size - split - 1 : 0;
    const int fd = ::open((folder() / "audio.pcm").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || (soundBytes > 0 && ::write(fd, data + split + 1, soundBytes) != static_cast<ssize_t>(soundBytes)))
        broken("cannot write the sound file");
    ::close(fd);

    const auto waveform = TimelineMedia::trackWaveform(ConfinedPath(folder(), "audio.pcm"), track);
    if (!waveform)
        return 0;
    // At most one peak for each hundred frames the file holds, and one for a last part.
    const size_t frames = soundBytes / (2 * static_cast<size_t>(track.usableChannels()));
    if (waveform->peaks.size() > frames / 100 + 1)
        broken("more peaks than the sound holds");
    for (const float peak : waveform->peaks)
        if (!(peak >= 0 && peak <= 1))
            broken("a peak outside 0…1");
    if (!std::isfinite(waveform->bucketsPerSecond) || !std::isfinite(waveform->start))
        broken("an outline that cannot be placed in time");
    return 0;
}
