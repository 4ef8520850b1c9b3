#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

#include "model/phone/AndroidDevice.h"
#include "model/stage/SpringGlide.h"
#include "ui/AnimationFrames.h"

class QLabel;

namespace mirovan {

// One step in the phone-setup window's sidebar: a round badge with the step's number,
// or a check once it is done, and its name, highlighted while it is the current step.
// A change of the current step springs its colours and highlight there (response
// 0.3 s, critically damped). Main thread only.
class PhoneSetupRow : public QWidget {
public:
    // The colours a row shows for one current step; the highlight is the share of its
    // tint of the accent that is shown.
    struct Look {
        QColor badge, badgeInk, label;
        double highlight = 0;
    };
    static constexpr double response = 0.3, damping = 1;

    // `main`'s clock times the springs.
    PhoneSetupRow(AndroidSetupStep step, MainExecutor& main, QWidget* parent = nullptr);

    // `current` is none once a phone is ready. The first call shows its look at once.
    void follow(std::optional<AndroidSetupStep> current);
    bool showsCheck() const;
    QString badgeText() const;
    bool isCurrent() const { return m_isCurrent; }
    // What the row shows now, part way through a change or at rest.
    Look shownLook() const;
    // The look of this row for `current`, at rest.
    Look restingLook(std::optional<AndroidSetupStep> current) const;
    // The badge's circle, in the row's coordinates.
    QRect badgeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool frame();

    AndroidSetupStep m_step;
    bool m_isCurrent = false;
    bool m_hasLook = false;
    QLabel* m_badge;
    QLabel* m_label;
    Look m_from, m_to;
    SpringGlide m_progress{1, 1, 0, response, damping};  // 0 at m_from, 1 at m_to
    AnimationFrames m_frames;
};

}  // namespace mirovan
