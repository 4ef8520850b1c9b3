#pragma once

namespace mirovan {

class VideoFrameHub;

// Stand-in until the stage canvas is built: will draw the ambient fill and glow from the
// live frames of `frameHub`.
class AmbientBackground {
public:
    explicit AmbientBackground(VideoFrameHub& frameHub) : frameHub(frameHub) {}
    VideoFrameHub& frameHub;
};

}  // namespace mirovan
