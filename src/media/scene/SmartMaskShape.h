#pragma once

#include <cstdint>
#include <span>

#include <QImage>

#include <filesystem>
#include <functional>
#include <vector>

#include "media/scene/paint/MaskSchedule.h"
#include "model/mask/SmartMaskFrames.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// A followed mask drawn over its frame: 8-bit grey at the frame's size, 255 inside.
struct SmartMaskShape {
    QImage mask;            // Format_Grayscale8
    bool isOutline = false; // a fitted rounded rectangle rather than the refined cells
};

// The mask cells (side × side, 128 or more inside) over `region` of the frame, refined to
// the frame's own edges: the cells' edge band (between the mask shrunk and grown by one
// cell) follows the picture through a guided filter at quarter scale, everything inside
// the band stays inside and everything outside it outside, and a blur of 0.9 cell
// smooths the result. Only the band is filtered.
QImage smartMaskRefine(std::span<const uint8_t> cells, int side, const QImage& frame, const Rect& region);

// Frame `index` of a followed mask over its picture: the frame's fitted outline when the
// frame shown at `time` has one, else its refined cells. A degenerate region counts as
// the whole frame.
SmartMaskShape smartMaskShape(const SmartMaskFrames& frames, size_t index, const QImage& frame, double time);

// The shape of frame `index` over its picture (`smartMaskShape`) with the masks drawn
// from it: grown by half a cell of the frames' grid and softened by 0.35 cell, or for a
// fitted outline by one pixel and 0.6 pixel.
SmartMaskImages smartMaskImages(const SmartMaskFrames& frames, size_t index, const QImage& frame, double time);

// A stored mask frame refined over its picture scaled down to at most 1000 px high: one
// byte a pixel, row 0 at the top, 255 inside.
struct FrameBitmap {
    std::vector<uint8_t> bytes;
    int width = 0;
    int height = 0;
};
FrameBitmap renderSmartMaskAtFrameSize(const SmartMaskFrames& frames, size_t index, const QImage& frame);

// A white rounded rectangle (pixels) on black, `width` × `height`.
QImage roundedRectMaskImage(int width, int height, const QRectF& rect, double radius);

// Gives each scheduled mask that follows a shape the shape of its frames file at the
// picture's time (`videoTime`); a mask whose frames have none near that time is taken
// out of `masks`. A mask whose frames file cannot be read, or holds more frames than
// `largestFrameCount` says the recording has pictures, keeps its rectangle.
void shapeFollowedMasks(std::vector<ScheduledMask>& masks, const QImage& video, double videoTime,
                        const std::filesystem::path& bundle, const std::function<uint64_t()>& largestFrameCount);

}  // namespace mirovan
