#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <string_view>

#include "stage/window/CaptureMode.h"

class QVariantAnimation;

namespace mirovan {

class SettingsStore;
class StageModel;

// The big capsule at the end of the capture controls. Idle, it does what the chosen
// capture mode says (record, float the phone, present, open the presentation window) or
// stops the presentation that runs; while a recording counts down or runs it cancels or
// stops it, keeping what was recorded. It reads the mode from the setting the picker
// writes, so both always agree. Its owner calls refresh() when the recorder or the
// presentation changes. Main thread only.
class CaptureActionButton : public QAbstractButton {
public:
    CaptureActionButton(StageModel& presentation, SettingsStore& settings, QWidget* parent = nullptr);

    static constexpr int capsuleHeight = 32;
    static constexpr int horizontalPadding = 14;
    static constexpr int symbolSide = 14;
    static constexpr int labelSpacing = 6;
    static constexpr double hoverOpacity = 0.85;
    static constexpr double disabledOpacity = 0.5;
    static const QColor red;

    CaptureMode mode() const { return storedCaptureMode(m_settings); }
    QString title() const;
    std::string_view systemImage() const;
    QColor tint() const;
    QString help() const;
    bool isHovering() const { return m_hovering; }
    // Does what the button reads; nothing when the wanted target is not available.
    void perform();
    // Reads the recorder, the presentation and the mode again.
    void refresh();
    // The run of a title change, on its own clock (seconds).
    QVariantAnimation& titleTransition() const { return *m_transition; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool isRecorderIdle() const;
    bool computesEnabled() const;
    QFont labelFont() const;
    void paintLabel(QPainter& painter, const QString& title, std::string_view symbol, double offsetY,
                    double visibility) const;

    StageModel& m_presentation;
    SettingsStore& m_settings;
    bool m_hovering = false;
    // The title change under way: the old label leaves downward while the new one
    // rises into place, both blurred while they move.
    QString m_shownTitle;
    std::string m_shownSymbol;
    QString m_leavingTitle;
    std::string m_leavingSymbol;
    double m_progress = 1;
    QVariantAnimation* m_transition;
};

}  // namespace mirovan
