#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <QImage>

#include "model/project/webcam/WebcamShape.h"

namespace mirovan {

// Grey masks of the drawn webcam shapes (white inside), by shape and pixel size, shared
// by the whole program. Masks are drawn outside the lock; the cache is emptied whenever
// it would grow past 65 masks. The moving `bubble` shape is kept only for the few sizes
// last asked at the same instant: a window's outline and its picture share it.
class WebcamShapeMasks {
public:
    static WebcamShapeMasks& shared();

    // The mask of `shape` at `width` × `height` pixels (rounded), for a bubble centred at
    // (`centerX`, `centerY`) of the output; nothing for shapes without a drawn outline.
    std::optional<QImage> mask(WebcamShape shape, double width, double height, double centerX, double centerY,
                               double time);
    static std::optional<std::string> key(WebcamShape shape, int width, int height, double centerX, double centerY);

    std::size_t size() const;

private:
    static constexpr std::size_t kLimit = 64;
    static constexpr std::size_t kMovingLimit = 4;

    struct MovingMask {
        int width = 0;
        int height = 0;
        double time = 0;
        QImage mask;
    };

    mutable std::mutex m_lock;
    std::map<std::string, QImage> m_masks;
    std::deque<MovingMask> m_moving;  // most recent first
};

}  // namespace mirovan
