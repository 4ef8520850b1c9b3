#pragma once

namespace mirovan {

class AppearanceSettings;

// Stand-in until presenting is built: the phone-size commands of the stage, with their
// step and range.
class StagePhoneSizer {
public:
    StagePhoneSizer(AppearanceSettings& appearance, double step, double minimum, double maximum)
        : appearance(appearance), step(step), minimum(minimum), maximum(maximum) {}

    AppearanceSettings& appearance;
    double step;
    double minimum;
    double maximum;
};

}  // namespace mirovan
