#pragma once

#include "stage/model/PhoneSizing.h"

namespace mirovan {

class AppearanceSettings;

// The phone-size commands of the stage: they change the look's stagePhoneScale (and,
// for Default Size, its offset), which saves itself.
class StagePhoneSizer : public PhoneSizing {
public:
    static constexpr double kStep = 0.05;
    static constexpr double kSmallest = 0.5;
    static constexpr double kLargest = 0.95;
    static constexpr double kDefaultScale = 0.86;

    explicit StagePhoneSizer(AppearanceSettings& appearance) : m_appearance(appearance) {}

    // Clamped to the range; a value that is not finite gives the default size.
    void setScale(double scale);
    void makeBigger() override;
    void makeSmaller() override;
    void restoreDefaultSize() override;

private:
    double currentScale() const;

    AppearanceSettings& m_appearance;
};

}  // namespace mirovan
