/*
 * Reads taps from the log's samples, and idle stretches from samples, keystrokes and the duration.
 */
#include "editor/model/RecordedActivity.h"

namespace mirovan {

RecordedActivity RecordedActivity::of(const ProjectContent& content) {
    return {LiveSamples::tapEvents(content.log.samples),
            LiveSamples::idleRanges(content.log.samples, content.log.keystrokes, content.meta.duration)};
}

}  // namespace mirovan
