#pragma once

#include <QWidget>

#include <optional>

#include "model/phone/AndroidDevice.h"

class QLabel;

namespace mirovan {

// One step in the phone-setup window's sidebar: a round badge with the step's number,
// or a check once it is done, and its name, highlighted while it is the current step.
// Main thread only.
class PhoneSetupRow : public QWidget {
public:
    explicit PhoneSetupRow(AndroidSetupStep step, QWidget* parent = nullptr);

    // `current` is none once a phone is ready.
    void follow(std::optional<AndroidSetupStep> current);
    bool showsCheck() const;
    QString badgeText() const;
    bool isCurrent() const { return m_isCurrent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AndroidSetupStep m_step;
    bool m_isCurrent = false;
    QLabel* m_badge;
    QLabel* m_label;
};

}  // namespace mirovan
