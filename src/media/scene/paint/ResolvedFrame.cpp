/*
 * Derives the frame's metrics from whichever alternative the variant holds: a skin's own geometry,
 * or a drawn bezel's style width.
 */
#include "media/scene/paint/ResolvedFrame.h"

namespace mirovan {

FrameMetrics ResolvedFrame::metrics() const {
    if (const auto* skin = std::get_if<Skin>(&frame))
        return FrameMetrics::forSkin(skin->skin);
    if (const auto* generic = std::get_if<Generic>(&frame))
        return FrameMetrics::forBezel(generic->style.bezel);
    return FrameMetrics::forBezel(std::get<IPhone>(frame).style.bezel);
}

}  // namespace mirovan
