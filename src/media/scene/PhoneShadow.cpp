/*
 * Derives the shadow's blurred passes from one intensity, the soft pass first and the tight
 * contact pass after it.
 */
#include "media/scene/PhoneShadow.h"

namespace mirovan {

std::vector<PhoneShadowPass> PhoneShadow::passes() const {
    const double i = intensity;
    if (!(i > 0))
        return {};
    std::vector<PhoneShadowPass> passes{{0.7 * i, 40 * i + 10, 30 * i + 6}};
    if (hasContactShadow)
        passes.push_back({0.45 * i, 3 * i + 1, 1.5 * i + 0.5});
    return passes;
}

}  // namespace mirovan
