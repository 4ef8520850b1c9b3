#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "model/look/Appearance.h"
#include "model/stage/TouchIndicatorState.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

class HoverTracker;
class TouchIndicatorOverlay;
class VideoFrameHub;
struct HoverSample;

// The touch indicators of one phone view: their state, fed with the view's pointer events
// and sampling the live picture's luminance, and the overlay that draws them over the
// host widget. The stage draws its own pointer and follows the mouse itself; the floating
// phone lets the layer draw the pointer and track the hover. Main thread only.
class PhoneTouchLayer {
public:
    struct Options {
        // Follow the mouse over the phone and its 40-point margin as hover events.
        bool tracksHover = false;
        // Draw the hover or press circle and the other fingers; ripples are drawn regardless.
        bool drawsPointer = false;
    };

    // How far the hover area reaches past the phone's frame on every side.
    static constexpr double hoverMargin = 40;

    PhoneTouchLayer(QWidget& host, MainExecutor& executor, VideoFrameHub& frameHub, Options options);
    ~PhoneTouchLayer();
    PhoneTouchLayer(const PhoneTouchLayer&) = delete;
    PhoneTouchLayer& operator=(const PhoneTouchLayer&) = delete;

    const TouchIndicatorState& touches() const { return m_touches; }
    // With `tracksHover` only.
    const HoverTracker* hoverTracker() const { return m_hover; }
    const TouchIndicatorOverlay& overlay() const { return *m_overlay; }

    // One pointer event of the view, normalised to the picture.
    void update(const PointerEvent& event);
    // Where the phone is drawn, in the host's coordinates: its frame and its picture.
    // `isShown` holds while the look shows touches and the phone streams.
    void place(bool isShown, QRectF frame, QRectF video, const Appearance& look, std::vector<Point> otherFingers);
    void resizeTo(QSize hostSize);

private:
    void onHover(const std::optional<HoverSample>& sample);

    Options m_options;
    TouchIndicatorState m_touches;
    TouchIndicatorOverlay* m_overlay = nullptr;
    HoverTracker* m_hover = nullptr;
    QRectF m_hoverArea;
    QRectF m_video;
};

}  // namespace mirovan
