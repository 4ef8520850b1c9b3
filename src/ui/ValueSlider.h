#pragma once

#include <functional>

#include <QSlider>

namespace mirovan {

// A continuous slider over a range of doubles. Its ends give the range's ends exactly;
// setValue() from the model tells nobody.
class ValueSlider : public QSlider {
public:
    ValueSlider(double minimum, double maximum, QWidget* parent = nullptr);

    double value() const;
    void setValue(double value);
    // Moves as the user would (the pointer or the keys): tells onChange.
    void moveTo(double value);

    std::function<void(double)> onChange;

private:
    static constexpr int kSteps = 1000;
    double m_minimum;
    double m_maximum;
};

}  // namespace mirovan
