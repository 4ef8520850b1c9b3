#pragma once

#include <optional>

namespace mirovan {

// How a new connection's live picture comes into view: it arrives under a black cover
// and blurred by 40 points; after 0.15 s the cover eases to 45 % over 0.9 s, then cover
// and blur go away over 1.4 s. While nothing streams the cover is whole. A change of the
// streaming flag starts afresh. Times in seconds.
class ScreenReveal {
public:
    static constexpr double blurRadius = 40;  // points of the screen as drawn
    static constexpr double coveredOpacity = 0.45;
    static constexpr double coverDelay = 0.15;
    static constexpr double coverDuration = 0.9;
    static constexpr double revealDuration = 1.4;
    // The connected caption shows until the cover starts to go.
    static constexpr double captionDuration = coverDelay + coverDuration;

    void setStreaming(bool streaming, double now);

    double coverOpacity(double now) const;
    double blur(double now) const;  // points
    bool isAnimating(double now) const;

private:
    // The share of the last step done at `now`: 0 before it begins.
    double revealed(double now) const;

    std::optional<double> m_streamingSince;
};

}  // namespace mirovan
