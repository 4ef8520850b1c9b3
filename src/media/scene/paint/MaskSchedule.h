#pragma once

#include <optional>
#include <vector>

#include <QImage>

#include "model/mask/MaskRegion.h"

namespace mirovan {

// A followed shape at one moment and the masks drawn from it, all at the picture's size.
struct SmartMaskImages {
    QImage shape;  // Format_Grayscale8, 255 inside: the frame's outline or refined cells
    QImage hardMask;  // Format_Alpha8: the shape grown by half a mask cell
    QImage softMask;  // Format_Alpha8: the hard mask with a blurred edge, where the region applies
    bool isOutline = false;  // the shape is a fitted outline rather than refined cells
    QRect covered;  // holds every covered pixel of the three
};

// One mask region as it is drawn at one moment.
struct ScheduledMask {
    MaskRegion region;
    Rect rect;  // normalised to the video, top-left origin, grown or shrunk
    double presence = 1;  // 0…1: how far the region has faded in
    // A followed shape in place of the rounded rectangle.
    std::optional<SmartMaskImages> followed{};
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
