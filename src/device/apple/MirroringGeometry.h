#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "video/VideoFrame.h"

namespace mirovan {

inline constexpr const char* kMirroringBundleID = "com.apple.ScreenContinuity";

// A window of the desktop's shareable content, in global display points.
struct ShareableWindow {
    std::string bundleID;  // of the owning application; empty when it has none
    Rect frame;
    int32_t processID = 0;  // 0 when the window has no owning application
};

struct DisplayScreen {
    Rect frame;
    double backingScale = 1;
};

// The first window of the Mirroring app wider than 120 and taller than 200 points; its
// smaller windows (menus, sheets) are passed over.
std::optional<ShareableWindow> chooseMirroringWindow(const std::vector<ShareableWindow>& windows);
// The backing scale of the first screen overlapping the window; 2 when none does.
double backingScaleFor(const Rect& window, const std::vector<DisplayScreen>& screens);

// The opaque phone screen inside a captured BGRA frame, in fractions of the frame, read
// from the alpha channel on a grid of about 120 columns.
std::optional<Rect> detectContentRect(const VideoFrame& frame);

// True when `rect` is the whole frame within 0.005 on every side: nothing to crop.
bool isWholeFrame(const Rect& rect);

// What the stream runs with after a crop.
struct MirroringFraming {
    Rect crop;        // fractions of the window
    Rect sourceRect;  // points of the window
    int outputWidth = 0;
    int outputHeight = 0;
    friend bool operator==(const MirroringFraming&, const MirroringFraming&) = default;
};
// `rect` (fractions of the current, already cropped frame) composed with `crop`.
MirroringFraming composeCrop(const Rect& crop, const Rect& rect, const Rect& windowFrame, double scale);

// Where a pointer at (x, y), fractions of the shown picture, lands on the display.
Point mirroringPointerLocation(const Rect& windowFrame, const Rect& crop, double x, double y);

}  // namespace mirovan
