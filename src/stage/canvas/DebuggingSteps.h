#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "model/phone/AndroidDevice.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

class CrossFadeSlot;
class SegmentedPicker;

// How to turn on USB debugging: a picker of phone brands, the chosen brand's
// description and its numbered instructions. It starts on the brand it is given and
// then keeps the user's choice; a new brand's description and instructions cross-fade
// in on a spring (response 0.2 s, damping fraction 0.85) timed by `main`'s clock. Main
// thread only.
class DebuggingSteps : public QWidget {
public:
    static constexpr double response = 0.2, damping = 0.85;

    DebuggingSteps(AndroidBrand brand, MainExecutor& main, QWidget* parent = nullptr);
    ~DebuggingSteps() override;

    AndroidBrand brand() const { return m_brand; }
    void setBrand(AndroidBrand brand);
    SegmentedPicker& picker() const { return *m_picker; }
    // The chosen brand's description and instructions.
    QWidget& brandSteps() const;
    // Whether the brand before is still fading out.
    bool isFading() const;

private:
    void showBrand(bool animates);

    AndroidBrand m_brand;
    SegmentedPicker* m_picker;
    std::unique_ptr<CrossFadeSlot> m_brandSlot;
};

// The numbered instructions for turning on USB debugging on a brand's phones.
std::vector<std::string> debuggingInstructions(AndroidBrand brand);

}  // namespace mirovan
