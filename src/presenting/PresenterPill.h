#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

#include "model/look/Shot.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "presenting/FloatingSurface.h"

class QLabel;
class QMenu;

namespace mirovan {

class AppearanceSettings;
class ControlBarButton;
class GlassControlBar;
class PresenterLiveDot;
class StageModel;

// The small floating pill on the presenter's own screen while the stage is presented in
// a window: a pulsing dot, "Presenting", the time so far, and zoom, phone, shots, collapse
// and stop on a dark control bar. It never takes the keyboard, so the call or the
// presentation window keeps it, and as a window of its own it stays off a call that
// shares only the presentation.
class PresenterPill : public QWidget {
public:
    static constexpr int kTopGap = 6;
    static constexpr int kMargin = 8;
    static constexpr int kStatusHeight = 34;

    PresenterPill(StageModel& presentation, AppearanceSettings& appearance, std::function<void()> onStop,
                  FloatingSurface surface = currentFloatingSurface());
    ~PresenterPill() override;

    // Hangs the pill from the top of the screen's visible area, centred; the primary
    // screen when none is given.
    void showOn(QScreen* screen);
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

    // "m:ss" of whole seconds; minutes go past 59 rather than adding hours.
    static QString elapsedText(double seconds);
    QString shareNote() const;

    PresenterLiveDot& liveDot() const { return *m_dot; }
    GlassControlBar& bar() const { return *m_bar; }
    QAbstractButton& statusButton() const { return *m_status; }
    ControlBarButton& zoomButton() const { return *m_zoom; }
    ControlBarButton& phoneButton() const { return *m_phone; }
    ControlBarButton& shotsButton() const { return *m_shots; }
    ControlBarButton& collapseButton() const { return *m_collapse; }
    ControlBarButton& stopButton() const { return *m_stop; }
    QLabel& wordLabel() const { return *m_word; }
    QLabel& timeLabel() const { return *m_time; }
    // The shots menu as it is when opened.
    QMenu& shotsMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshPhoneButton();
    void refreshShots();
    void refreshTime();
    void tickEverySecond();
    void popUpShots();
    void applyRegion();

    StageModel& m_presentation;
    AppearanceSettings& m_appearance;
    std::function<void()> m_onStop;
    FloatingSurface m_surface;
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
    ControlBarButton* m_shots;
    QMenu* m_shotsMenu;
    ControlBarButton* m_collapse;
    ControlBarButton* m_stop;
    DelayedCall m_tick;
    Connection m_phoneWatch;
    Connection m_lookWatch;
};

}  // namespace mirovan
