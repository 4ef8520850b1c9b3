#pragma once

#include <optional>
#include <vector>

#include <QImage>

#include "media/scene/paint/MaskSchedule.h"

namespace mirovan {

// Burns the scheduled mask regions into a copy of the premultiplied video picture, one
// after another, each over the result of the one before; each region's effect stays
// inside its rounded rectangle or followed shape (and its feathered edge). The `selected`
// region, when drawn in a followed shape, gets the selection ring.
QImage paintMasks(const QImage& video, const std::vector<ScheduledMask>& masks,
                  const std::optional<Uuid>& selected = std::nullopt);

// The strength-dependent sizes of the effects on a picture `width` pixels wide.
double maskBlurSigma(double strength, double width);
double maskPixelCell(double strength, double width);

}  // namespace mirovan
