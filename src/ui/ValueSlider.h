#pragma once

#include <functional>

#include <QSlider>

namespace mirovan {

// A continuous slider over a range of doubles. Its ends give the range's ends exactly;
// setValue() from the model tells nobody. The wheel moves it only once it has the focus.
class ValueSlider : public QSlider {
public:
    ValueSlider(double minimum, double maximum, QWidget* parent = nullptr);

    double value() const;
    void setValue(double value);
    // Moves as the user would (the pointer or the keys): tells onChange.
    void moveTo(double value);

    std::function<void(double)> onChange;

protected:
    // A wheel over a slider that has not been given the focus scrolls the form around it.
    void wheelEvent(QWheelEvent* event) override;

private:
    static constexpr int kSteps = 1000;
    double m_minimum;
    double m_maximum;
};

}  // namespace mirovan
