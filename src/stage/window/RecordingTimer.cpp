/*
 * Shows the recorder's elapsed time beside a RecordingIndicator. State changes go to follow(),
 * which starts or ends a chain of one-shot delayed calls: tick() writes the time and schedules its
 * successor. At most one such call should be pending, held in m_nextTick.
 */
#include "stage/window/RecordingTimer.h"

#include <QBoxLayout>
#include <QLabel>

#include <cmath>

#include "stage/window/RecordingIndicator.h"

namespace mirovan {

QString recordingTimeText(double seconds) {
    // nearbyint rounds half to even in the default rounding mode.
    const double whole = std::isfinite(seconds) ? std::nearbyint(std::max(0.0, seconds)) : 0;
    // The cap keeps the conversion within long long. Hours are not split off: 3661 seconds read
    // "61:01".
    const auto total = static_cast<long long>(std::min(whole, 1e15));
    return QStringLiteral("%1:%2").arg(total / 60, 2, 10, QLatin1Char('0')).arg(total % 60, 2, 10, QLatin1Char('0'));
}

RecordingTimer::RecordingTimer(StageRecorder& recorder, Qt::Orientation axis, MainExecutor& main,
                               std::function<Date()> now, QWidget* parent)
    : QWidget(parent), m_recorder(recorder), m_main(main), m_now(std::move(now)) {
    auto* layout = new QBoxLayout(axis == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(axis == Qt::Vertical ? 4 : 6);
    m_indicator = new RecordingIndicator(recorder, this);
    m_time = new QLabel(this);
    m_time->setTextFormat(Qt::PlainText);
    // Reserves the width while the text is empty, so the layout does not shift when recording
    // starts.
    m_time->setMinimumWidth(m_time->fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
    m_time->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    layout->addWidget(m_indicator, 0, Qt::AlignCenter);
    layout->addWidget(m_time, 0, Qt::AlignCenter);
    m_watch = recorder.stateChanges().observe([this](const StageRecorder::State& state) { follow(state); });
    follow(recorder.state());
}

RecordingTimer::~RecordingTimer() {
    // The pending call captures this and must not run once the widget is gone.
    m_nextTick.cancel();
}

QString RecordingTimer::text() const {
    return m_time->text();
}

void RecordingTimer::follow(const StageRecorder::State& state) {
    using Kind = StageRecorder::State::Kind;
    // Cancelled on every change, so a repeated recording state cannot leave two chains ticking.
    m_nextTick.cancel();
    if (state.kind == Kind::recording)
        tick();
    else
        m_time->setText(state.kind == Kind::paused ? recordingTimeText(state.elapsed) : QString());
}

// Measures from the start time rather than counting ticks, so late calls add no drift. At 3.98 s
// it shows "00:03" and waits 0.02 s; flooring first keeps the rounding in recordingTimeText() from
// showing "00:04" early.
void RecordingTimer::tick() {
    const double elapsed = m_now().secondsSinceReferenceDate - m_recorder.state().since.secondsSinceReferenceDate;
    m_time->setText(recordingTimeText(std::floor(std::max(0.0, elapsed))));
    // The next whole second after the start; a clock that went back waits for the start.
    const double wait = elapsed < 0 ? -elapsed : std::floor(elapsed) + 1 - elapsed;
    // At least a millisecond, so a wait of almost zero does not make it spin around a second's
    // boundary.
    m_nextTick = m_main.postAfter(Seconds(std::max(wait, 0.001)), [this] { tick(); });
}

}  // namespace mirovan
