/*
 * Derives cover opacity and blur from a single stored moment, the start of streaming, so the
 * getters change nothing and need times from the clock that `setStreaming` was given.
 */
#include "model/stage/ScreenReveal.h"

#include "model/stage/TimingCurve.h"

namespace mirovan {

namespace {

constexpr double kRevealStart = ScreenReveal::coverDelay + ScreenReveal::coverDuration;

}  // namespace

void ScreenReveal::setStreaming(bool streaming, double now) {
    // A repeated flag is ignored, so reporting it again does not restart the reveal.
    if (streaming == m_streamingSince.has_value())
        return;
    m_streamingSince = streaming ? std::optional(now) : std::nullopt;
}

// Needs `m_streamingSince` to be set; both callers check it first. The share stays 0 until 0.15 +
// 0.9 = 1.05 s.
double ScreenReveal::revealed(double now) const {
    const double since = now - *m_streamingSince;
    return since < kRevealStart ? 0 : TimingCurve::easeOut().progress((since - kRevealStart) / revealDuration);
}

double ScreenReveal::coverOpacity(double now) const {
    if (!m_streamingSince)
        return 1;
    const double since = now - *m_streamingSince;
    if (since < kRevealStart) {
        const double covering = TimingCurve::easeInOut().progress((since - coverDelay) / coverDuration);
        return 1 - (1 - coveredOpacity) * covering;
    }
    return coveredOpacity * (1 - revealed(now));
}

double ScreenReveal::blur(double now) const { return m_streamingSince ? blurRadius * (1 - revealed(now)) : blurRadius; }

bool ScreenReveal::isAnimating(double now) const {
    return m_streamingSince && now < *m_streamingSince + kRevealStart + revealDuration;
}

}  // namespace mirovan
