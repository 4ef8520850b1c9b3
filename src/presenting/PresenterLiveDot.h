#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace mirovan {

// The presenter pill's red dot, whose halo grows out of it and fades once every 1.4 s
// (an ease-out) while it is on screen. The pulse is drawn in the steps that show: the
// halo's radius moves by about a quarter point a step, and the dot wakes only when the
// next step is due, rather than at the display's rate.
class PresenterLiveDot : public QWidget {
public:
    static constexpr int kDotSize = 8;
    static constexpr int kPulseMs = 1400;
    // Steps 0 … kLastStep: from the halo the dot's own size at 35 % to 2.2 times it, clear.
    static constexpr int kLastStep = 20;

    struct Halo {
        double opacity;
        double radius;
    };

    explicit PresenterLiveDot(QWidget* parent);

    // False until the dot is first shown, and again while it is hidden.
    bool isPulsing() const { return m_steps.isActive(); }

    // The halo drawn at `step`.
    static Halo haloAt(int step);
    // The step shown `msIntoPulse` after a pulse began (0 ≤ msIntoPulse < kPulseMs).
    static int stepAt(double msIntoPulse);
    // When, from the pulse's start, the step after `step` is due; kPulseMs after the last.
    static double nextStepAt(int step);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void step();

    QElapsedTimer m_clock;
    QTimer m_steps;
    int m_step = 0;
};

}  // namespace mirovan
