#pragma once

#include <QWidget>

#include <functional>

#include "media/recording/StageRecorder.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

class QLabel;

namespace mirovan {

class RecordingIndicator;

// "MM:SS" of a recording's time: negative counts as 0, rounded to the nearest second
// with ties to even; minutes have at least two digits.
QString recordingTimeText(double seconds);

// The recorder's indicator beside its elapsed time, along a row or a column. The time
// ticks once a second counted from the recording's start, shows the paused time while
// paused and nothing otherwise; its width is that of "00:00" from the start.
class RecordingTimer : public QWidget {
public:
    RecordingTimer(StageRecorder& recorder, Qt::Orientation axis, MainExecutor& main,
                   std::function<Date()> now = Date::now, QWidget* parent = nullptr);
    ~RecordingTimer() override;

    QString text() const;
    RecordingIndicator& indicator() const { return *m_indicator; }

private:
    void follow(const StageRecorder::State& state);
    void tick();

    StageRecorder& m_recorder;
    MainExecutor& m_main;
    std::function<Date()> m_now;
    RecordingIndicator* m_indicator;
    QLabel* m_time;
    DelayedCall m_nextTick;
    Connection m_watch;
};

}  // namespace mirovan
