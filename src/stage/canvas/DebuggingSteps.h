#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "model/phone/AndroidDevice.h"

class QLabel;

namespace mirovan {

class SegmentedPicker;

// How to turn on USB debugging: a picker of phone brands, the chosen brand's
// description and its numbered instructions. It starts on the brand it is given and
// then keeps the user's choice. Main thread only.
class DebuggingSteps : public QWidget {
public:
    explicit DebuggingSteps(AndroidBrand brand, QWidget* parent = nullptr);

    AndroidBrand brand() const { return m_brand; }
    void setBrand(AndroidBrand brand);
    SegmentedPicker& picker() const { return *m_picker; }

private:
    void showInstructions();

    AndroidBrand m_brand;
    SegmentedPicker* m_picker;
    QLabel* m_description;
    QWidget* m_instructions;
};

// The numbered instructions for turning on USB debugging on a brand's phones.
std::vector<std::string> debuggingInstructions(AndroidBrand brand);

}  // namespace mirovan
