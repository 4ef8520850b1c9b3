#pragma once

#include <cmath>

#include "model/project/recording/RecordingLog.h"

namespace mirovan {

// A recording log of `count` stage samples at 60 per second, moving the way a demo does:
// slow camera drift, zoom steps every 10 s, a pointer most of the time, presses in bursts.
inline RecordingLog stageSampleLog(int count) {
    RecordingLog log;
    log.samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        LiveSample sample;
        sample.time = i / 60.0;
        sample.focus = {0.5 + 0.1 * std::sin(i * 0.001), 0.5 + 0.1 * std::cos(i * 0.0013)};
        sample.zoom = 1 + 0.8 * ((i / 600) % 2);
        if (i % 7 != 0)
            sample.pointer = Point{0.3 + (i % 300) / 1000.0, 0.6 - (i % 500) / 1700.0};
        sample.isPressed = (i / 30) % 5 == 0;
        sample.isResting = !sample.isPressed;
        log.samples.push_back(sample);
    }
    return log;
}

}  // namespace mirovan
