#pragma once

#include <memory>

#include "editor/model/EditorPlayback.h"
#include "platform/core/DisplayLinkDriver.h"

namespace mirovan {

// One playback of an editor: its frame player, its ticker and its clocks.
struct EditorPlayback::PlaybackRun {
    std::shared_ptr<FramePlayer> player;
    std::unique_ptr<DisplayLinkDriver> link;
    TaskHandle work;           // priming, then the frame in flight
    bool frameInFlight = false;
    double end = 0;
    double last = 0;
    // The steady clock: edited time s0 at steady time t0.
    double s0 = 0;
    double t0 = 0;
    // The sound clock, while the sound plays; until it first moves the picture holds, and
    // while it stands still later the steady clock runs.
    bool followsSound = false;
    bool soundStarted = false;
    bool soundStalled = false;
    double soundStart = 0;
    double heard = -1;
    double heardAt = 0;
};

}  // namespace mirovan
