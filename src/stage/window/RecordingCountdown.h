#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include "media/recording/StageRecorder.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The big number over the stage while a recording counts down, on a 128-point panel
// disc. A new number springs in from 80 % size and faded; the view never takes clicks
// and takes no space in any other state.
class RecordingCountdown : public QWidget {
public:
    explicit RecordingCountdown(StageRecorder& recorder, QWidget* parent = nullptr);

    // The number shown; 0 while hidden.
    int number() const { return m_number; }
    QSize sizeHint() const override { return {side, side}; }

    static constexpr int side = 128;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(const StageRecorder::State& state);

    int m_number = 0;
    QVariantAnimation m_entrance;
    Connection m_watch;
};

}  // namespace mirovan
