/*
 * Steps, sets and resets the stage phone's scale through one clamping setter that writes to the
 * appearance settings, so a step from 0.93 up ends at 0.95.
 */
#include "stage/model/StagePhoneSizer.h"

#include <algorithm>
#include <cmath>

#include "model/look/AppearanceSettings.h"

namespace mirovan {

void StagePhoneSizer::setScale(double scale) {
    // std::clamp would pass NaN through unchanged, so the finite check must come first.
    const double clamped = std::isfinite(scale) ? std::clamp(scale, kSmallest, kLargest) : kDefaultScale;
    m_appearance.update([clamped](Appearance& look) { look.stagePhoneScale = clamped; });
}

double StagePhoneSizer::currentScale() const { return m_appearance.value().stagePhoneScale; }

void StagePhoneSizer::makeBigger() { setScale(currentScale() + kStep); }

void StagePhoneSizer::makeSmaller() { setScale(currentScale() - kStep); }

void StagePhoneSizer::restoreDefaultSize() {
    m_appearance.update([](Appearance& look) { look.stagePhoneOffset = Point{0, 0}; });
    setScale(kDefaultScale);
}

}  // namespace mirovan
