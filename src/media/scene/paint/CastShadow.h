#pragma once

#include <vector>

#include <QImage>

namespace mirovan {

// One silhouette a picture casts: its coverage at `opacity`, blurred by a Gaussian of
// `sigma` pixels and moved down by `drop` pixels.
struct ShadowCast {
    double opacity = 0;
    double sigma = 0;
    double drop = 0;
};

// The shadows `caster` (premultiplied 32-bit) casts, as black with their coverage in
// alpha, on a picture `padding` pixels larger on each side with the caster in its middle.
// Each cast is made from the caster together with the shadows cast before it. Only
// coverage matters here, so the work is done on one byte a pixel.
QImage castShadows(const QImage& caster, int padding, const std::vector<ShadowCast>& casts);

}  // namespace mirovan
