#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "model/look/Shot.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

class QLabel;
class QMenu;
class QToolButton;

namespace mirovan {

class AppearanceSettings;
class PresenterLiveDot;
class StageModel;

// The small floating pill on the presenter's own screen while the stage is presented in
// a window: a pulsing dot, "Presenting", the time so far, and zoom, phone, shots, collapse
// and stop. It never takes the keyboard, so the call or the presentation window keeps it,
// and as a window of its own it stays off a call that shares only the presentation.
class PresenterPill : public QWidget {
public:
    static constexpr int kTopGap = 6;
    static constexpr int kMargin = 8;

    PresenterPill(StageModel& presentation, AppearanceSettings& appearance, std::function<void()> onStop);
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
    QToolButton& statusButton() const { return *m_status; }
    QToolButton& phoneButton() const { return *m_phone; }
    QToolButton& shotsButton() const { return *m_shots; }
    QToolButton& stopButton() const { return *m_stop; }
    QLabel& timeLabel() const { return *m_time; }
    // The shots menu as it is when opened.
    QMenu& shotsMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void refreshPhoneButton();
    void refreshShots();
    void refreshTime();
    void tickEverySecond();
    // Keeps the top edge and the horizontal centre where they are.
    void fitToContent();

    StageModel& m_presentation;
    AppearanceSettings& m_appearance;
    std::function<void()> m_onStop;
    SteadyTime m_startedAt;
    bool m_collapsed = false;
    PresenterLiveDot* m_dot;
    QToolButton* m_status;
    QLabel* m_word;
    QLabel* m_time;
    std::vector<QWidget*> m_expandedOnly;
    QToolButton* m_phone;
    QToolButton* m_shots;
    QMenu* m_shotsMenu;
    QToolButton* m_stop;
    DelayedCall m_tick;
    Connection m_phoneWatch;
    Connection m_lookWatch;
};

}  // namespace mirovan
