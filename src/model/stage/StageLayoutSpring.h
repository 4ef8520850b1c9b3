#pragma once

#include <optional>
#include <string>

#include "model/look/CameraSettings.h"
#include "model/stage/StageLayout.h"

namespace mirovan {

// The stage springing to a new layout. When the canvas aspect, the phone's stored place
// or size, its frame or the screen's orientation change, the drawn layout moves from
// where it stood to the new one on one spring; everything else (the window's size, a
// drag, the camera) takes effect at once, on top of a spring in flight.
class StageLayoutSpring {
public:
    static constexpr double response = 0.5;
    static constexpr double damping = 0.88;

    // What springs the picture when it changes.
    struct Key {
        CanvasAspect aspect = CanvasAspect::free;
        Point phoneOffset;
        double phoneScale = 0;
        std::string frameName;
        Size orientedVideo;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Takes the layout just computed; a changed key starts the spring from what showed at
    // `now`. The first layout shows at once.
    void update(const Key& key, const StageLayout& layout, double now);
    // The layout to draw at `now` for the current `target`.
    StageLayout shown(const StageLayout& target, double now) const;
    bool isMoving(double now) const;

private:
    std::optional<Key> m_key;
    StageLayout m_target;  // the last layout taken
    std::optional<StageLayout> m_offset;  // shown minus target when the spring started
    double m_start = 0;
};

}  // namespace mirovan
