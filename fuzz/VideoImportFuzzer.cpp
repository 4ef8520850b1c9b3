// Screen recordings as the import reads them: any bytes as a movie, through the probe,
// the sound extraction and the motion sampler. A crash, a sanitizer finding, or a probe
// that accepts a picture or a length outside the import's bounds fails the run.
#include <cmath>
#include <filesystem>
#include <string>

#include "FuzzInputFile.h"
#include "media/import/AudioExtraction.h"
#include "media/import/ImportedVideo.h"
#include "media/import/MotionSampler.h"
#include "media/project/MediaInput.h"
#include "model/project/edit/EditLimits.h"

using namespace mirovan;

namespace {

// The sampler's time per input is bounded by the seconds it looks at, not by the file.
constexpr double kSampledSeconds = 2.0;

[[noreturn]] void broken(const char* what) { fuzzing::broken("video import", what); }

const std::filesystem::path& folder() { return fuzzing::scratchFolder("import"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path movie = folder() / "input.mp4";
    fuzzing::writeInput("video import", movie, data, size);
    std::filesystem::remove(folder() / "audio.pcm");

    ImportedVideo video;
    try {
        video = ImportedVideo::load(movie);
    } catch (const std::exception&) {
        return 0;
    }
    const double pixels = video.size.width * video.size.height;
    if (!(video.size.width >= 1 && video.size.height >= 1 &&
          pixels <= static_cast<double>(MediaInput::kLargestPicturePixels)))
        broken("a picture outside the bounds was accepted");
    if (!(video.duration > 0 && video.duration <= kLongestEditSeconds))
        broken("a length outside the bounds was accepted");
    if (!video.thumbnail)
        broken("a video without a picture was accepted");

    try {
        if (const auto track = extractAudio(movie, ConfinedPath(folder(), "audio.pcm"), "audio.pcm")) {
            if (track->frames * 4 != static_cast<int64_t>(std::filesystem::file_size(folder() / "audio.pcm")))
                broken("the sound's description does not match its file");
        }
    } catch (const std::exception&) {
        // Sound that cannot be read refuses the import; any error is a fine answer.
    }
    const auto samples = sampleMotion(movie, video.size.width, video.size.height,
                                      std::min(video.duration, kSampledSeconds));
    for (const MotionSample& sample : samples)
        if (!(sample.share >= 0 && sample.share <= 1))
            broken("a motion share outside 0…1");
    return 0;
}
