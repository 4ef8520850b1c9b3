// meta.json, segments.json (and webcam.json), audio.json (and voice.json): each input is
// tried as all three.
#include "DocumentRoundTrip.h"
#include "model/project/audio/AudioMix.h"
#include "model/project/recording/ProjectMeta.h"
#include "model/project/recording/VideoSegment.h"

using namespace mirovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = fuzz::textOf(data, size);
    fuzz::roundTrip<ProjectMeta>(text);
    fuzz::roundTrip<std::vector<VideoSegment>>(text);
    fuzz::roundTrip<AudioTrackInfo>(text);
    return 0;
}
