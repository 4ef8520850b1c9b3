// A smart mask's frames file as a project from elsewhere holds it: any meta.json and any
// frames file, read beside a real one-second screen movie (the file MIROVAN_FUZZ_MOVIE
// names). The input is meta.json, a zero byte, then the frames file. A crash, a sanitizer
// finding, or a frames file decoded past the pictures the movie holds fails the run;
// meta.json's stated length must count for nothing. With MIROVAN_FUZZ_SEEDS set, the
// target first writes its seeds into that folder.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "FuzzInputFile.h"
#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "media/project/RecordedMedia.h"
#include "model/mask/SmartMaskStore.h"
#include "model/project/recording/ProjectMeta.h"
#include "platform/core/JsonDocument.h"

using namespace mirovan;

namespace {

constexpr double kMovieSeconds = 1;
// The movie's pictures at the fastest rate a phone records, and the two at its ends.
constexpr uint64_t kMostPictures = 122;

[[noreturn]] void broken(const char* what) { fuzzing::broken("smart mask bundle", what); }

// The bundle, made once per process: the movie and its listing stay, meta.json and the
// frames file are each input's.
const ProjectBundle& bundle() {
    static const ProjectBundle made = [] {
        ProjectBundle bundle(fuzzing::scratchFolder("smart-mask-bundle") / "Demo.mirovan");
        bundle.createRecordingDirectory();
        std::filesystem::create_directories(bundle.masksFolder());
        if (const char* movie = std::getenv("MIROVAN_FUZZ_MOVIE"))
            std::filesystem::copy_file(movie, bundle.recordingFolder() / "video-0.mov",
                                       std::filesystem::copy_options::overwrite_existing);
        bundle.writeSegments({VideoSegment{"video-0.mov", 0, kMovieSeconds, 32, 64}});
        return bundle;
    }();
    return made;
}

// meta.json stating `seconds`, a zero byte, and a frames file of `frames` frames.
void writeSeed(const std::filesystem::path& file, double seconds, int frames) {
    ProjectMeta meta;
    meta.videoSize = {32, 64};
    meta.duration = seconds;
    meta.placement.stage = {1000, 600};
    meta.placement.phone = {{400, 50}, {200, 500}};
    SmartMaskFrames mask;
    mask.side = 16;
    for (int i = 0; i < frames; ++i) {
        mask.times.push_back(i / 120.0);
        for (int cell = 0; cell < 16 * 16; ++cell)
            mask.pixels.push_back(cell % 17 == i % 17 ? 255 : 0);
    }
    std::string seed = writeJson(encodeJson(meta));
    seed.push_back('\0');
    const std::vector<uint8_t> encoded = mask.encodedData();
    seed.append(encoded.begin(), encoded.end());
    fuzzing::writeInput("smart mask bundle", file, reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* folder = std::getenv("MIROVAN_FUZZ_SEEDS")) {
        writeSeed(std::filesystem::path(folder) / "honest", kMovieSeconds, 100);
        writeSeed(std::filesystem::path(folder) / "claims-ten-minutes", 600, 400);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(input.find('\0'), input.size());
    const std::string_view meta = input.substr(0, split);
    const std::string_view frames = input.substr(std::min(split + 1, input.size()));
    fuzzing::writeInput("smart mask bundle", bundle().metaFile().full(), data, meta.size());
    fuzzing::writeInput("smart mask bundle", bundle().masksFolder() / "fuzz.smartmask",
                        data + (frames.data() - input.data()), frames.size());

    uint64_t pictures = 0;
    try {
        pictures = recordedPictureLimit(ProjectContent::load(bundle()));
    } catch (const std::exception&) {
        return 0;  // no readable meta.json: no project
    }
    if (pictures > kMostPictures)
        broken("more pictures than the movie holds");
    try {
        const SmartMaskFrames decoded = SmartMaskStore::read("fuzz.smartmask", bundle().url(), pictures);
        if (decoded.frameCount() > pictures)
            broken("more frames than the movie has pictures");
    } catch (const std::exception&) {
    }
    return 0;
}
