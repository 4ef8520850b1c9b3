/*
 * Keeps the record button's title, symbol and tooltip in step with the take state in the editor
 * model. A state change and the clock timer both lead to `refresh`, which rereads the state,
 * rebuilds the label, restarts or stops the timer and then tells the owner. A click changes no
 * label itself: it calls `startTake`, and the label follows once a new state is observed.
 */
#include "editor/timeline/TakeRecordButton.h"

#include <chrono>
#include <cmath>

#include "editor/model/ClockText.h"
#include "editor/model/EditorModel.h"
#include "editor/timeline/ObserveModel.h"

namespace mirovan {

namespace {

// System time rather than a steady clock, because `refresh` subtracts `take.since`, which counts
// from the same epoch.
double wallClockNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

TakeRecordButton::TakeRecordButton(EditorModel& editor, std::function<void()> onLabelChanged, QWidget* parent)
    : QPushButton(parent), m_editor(editor), m_onLabelChanged(std::move(onLabelChanged)) {
    setObjectName(QStringLiteral("take"));
    setFlat(true);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [this] { m_editor.takes().startTake(); });
    // Single shot, because `refresh` works out a new delay each time to stay on the whole seconds.
    m_clock.setSingleShot(true);
    connect(&m_clock, &QTimer::timeout, this, [this] { refresh(); });
    m_state = observeModel(editor.takes().takeState(), [this](const TakeState&) { refresh(); });
    // Sets the first label. It also runs `onLabelChanged` while the button is still being
    // constructed, so the callback must cope with that.
    refresh();
}

QString TakeRecordButton::title(const TakeState& take, double now) {
    switch (take.phase) {
    case TakeState::Phase::idle: return QStringLiteral("Record Camera");
    case TakeState::Phase::countingDown: return QStringLiteral("Starting in %1…").arg(take.count);
    case TakeState::Phase::recording:
        return QStringLiteral("Stop · ") + QString::fromStdString(minutesAndSeconds(now - take.since));
    }
    return {};
}

std::optional<QColor> TakeRecordButton::symbolColour() const {
    if (m_editor.takes().takeState().get().phase == TakeState::Phase::recording)
        return QColor(Qt::red);
    return std::nullopt;
}

void TakeRecordButton::refresh() {
    const TakeState take = m_editor.takes().takeState();
    const double now = wallClockNow();
    m_title = title(take, now);
    switch (take.phase) {
    case TakeState::Phase::idle:
        m_symbol = QStringLiteral("video.badge.plus");
        setToolTip(QStringLiteral("Play the video and record your face and voice over it, from the playhead"));
        break;
    case TakeState::Phase::countingDown:
        m_symbol = QStringLiteral("xmark.circle");
        setToolTip(QStringLiteral("Cancel"));
        break;
    case TakeState::Phase::recording:
        m_symbol = QStringLiteral("stop.circle.fill");
        setToolTip(QStringLiteral("Stop and keep the take (Space)"));
        break;
    }
    if (take.phase == TakeState::Phase::recording) {
        // The next refresh falls just after the next whole second since the start.
        const double elapsed = std::max(0.0, now - take.since);
        // With 3.25 s elapsed, 0.75 s remain, so the timer gets 751 ms; a start time ahead of the
        // clock counts as 0 s elapsed and gives 1001 ms.
        m_clock.start(int(std::ceil((1 - (elapsed - std::floor(elapsed))) * 1000)) + 1);
    } else {
        m_clock.stop();
    }
    // Comes last so that the callback reads the new title and symbol.
    if (m_onLabelChanged)
        m_onLabelChanged();
}

}  // namespace mirovan
