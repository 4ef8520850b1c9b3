#pragma once

#include <optional>
#include <vector>

#include <optional>

#include <QImage>

#include "model/mask/MaskRegion.h"

namespace mirovan {

// One mask region as it is drawn at one moment.
struct ScheduledMask {
    MaskRegion region;
    Rect rect;  // normalised to the video, top-left origin, grown or shrunk
    double presence = 1;  // 0…1: how far the region has faded in
    // A followed shape in place of the rounded rectangle: 8-bit grey at the picture's
    // size, 255 inside.
    std::optional<QImage> shape{};
    bool isOutline = false;  // the shape is a fitted outline rather than refined cells
};

// The regions of `masks` drawn at recording time t, in drawing order (highlights last,
// stored order otherwise), leaving out `excluded` and regions not present. Tracked
// regions follow `frameTime`, the time of the decoded picture.
std::vector<ScheduledMask> scheduledMasks(const std::vector<MaskRegion>& masks, double t, double frameTime,
                                          const std::optional<Uuid>& excluded);

// A region's rectangle at time t along its track (its own rectangle without one).
Rect maskRectAt(const MaskRegion& region, double t);
// How far a region's transition has come in at t: a smoothstep over the first and last
// min(0.3 s, length / 3).
double maskPresence(const MaskRegion& region, double t);

}  // namespace mirovan
