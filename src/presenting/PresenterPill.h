#pragma once

#include <QAbstractButton>
#include <QSize>
#include <QWidget>

#include <functional>

#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

class QLabel;

namespace mirovan {

class AppearanceSettings;
class ControlBarButton;
class GlassControlBar;
class PresenterLiveDot;
class PresenterShotsMenu;
class StageModel;

// What the presenter pill shows: a pulsing dot, "Presenting", the time so far, and zoom,
// phone, shots, collapse and stop on a dark control bar, in an 8-point clear margin.
// Collapsing leaves the dot and the time; the bar's width springs to its new size and
// every size it passes through goes to `onSizeChange`, which fits the panel around it.
class PresenterPill : public QWidget {
public:
    static constexpr int kMargin = 8;
    static constexpr int kStatusHeight = 34;
    // The collapse spring.
    static constexpr double kSpringResponse = 0.5;
    static constexpr double kSpringDamping = 0.85;
    // Long enough for the spring to come within a tenth of a point of rest.
    static constexpr double kSpringSeconds = 0.9;

    PresenterPill(StageModel& presentation, AppearanceSettings& appearance, std::function<void()> onStop,
                  std::function<void(QSize)> onSizeChange, QWidget* parent = nullptr);
    ~PresenterPill() override;

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    // The bar's width at rest for the current controls.
    int restingBarWidth() const;

    // "m:ss" of whole seconds; minutes go past 59 rather than adding hours.
    static QString elapsedText(double seconds);
    static QString shareNote();

    PresenterLiveDot& liveDot() const { return *m_dot; }
    GlassControlBar& bar() const { return *m_bar; }
    QAbstractButton& statusButton() const { return *m_status; }
    ControlBarButton& zoomButton() const { return *m_zoom; }
    ControlBarButton& phoneButton() const { return *m_phone; }
    PresenterShotsMenu& shotsMenu() const { return *m_shots; }
    ControlBarButton& collapseButton() const { return *m_collapse; }
    ControlBarButton& stopButton() const { return *m_stop; }
    QLabel& wordLabel() const { return *m_word; }
    QLabel& timeLabel() const { return *m_time; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshPhoneButton();
    void refreshTime();
    void tickEverySecond();
    // The bar drawn `barWidth` wide, its controls where they stand at rest.
    void setBarWidth(double barWidth);
    void springStep();
    // While the width springs the bar's layout stands still at the resting places.
    bool isSpringing() const;

    StageModel& m_presentation;
    AppearanceSettings& m_appearance;
    std::function<void()> m_onStop;
    std::function<void(QSize)> m_onSizeChange;
    SteadyTime m_startedAt;
    bool m_collapsed = false;
    GlassControlBar* m_bar;
    PresenterLiveDot* m_dot;
    QAbstractButton* m_status;
    QLabel* m_word;
    QLabel* m_time;
    std::vector<QWidget*> m_expandedOnly;
    ControlBarButton* m_zoom;
    ControlBarButton* m_phone;
    PresenterShotsMenu* m_shots;
    ControlBarButton* m_collapse;
    ControlBarButton* m_stop;
    DelayedCall m_tick;
    // The width spring: from where the bar stood when the change began to where it rests.
    double m_springFrom = 0;
    double m_springTo = 0;
    SteadyTime m_springStart;
    DelayedCall m_springFrame;
    Connection m_phoneWatch;
    Connection m_lookWatch;
};

}  // namespace mirovan
