#pragma once

#include <optional>

namespace mirovan {

// The phone view's entry the first time it is shown: it grows from 94 % and fades in on
// a spring (response 0.6 s, damping 0.8), once for the life of the view. Times in seconds.
class PhoneAppearAnimation {
public:
    struct Pose {
        double scale = 1;
        double opacity = 1;
    };

    static constexpr double startScale = 0.94;

    bool hasAppeared() const { return m_appearedAt.has_value(); }
    // The first call starts the entry; later ones change nothing.
    void appear(double now);
    Pose pose(double now) const;
    bool isAnimating(double now) const;

private:
    std::optional<double> m_appearedAt;
};

}  // namespace mirovan
