/*
 * Shows the recorder's countdown number on a disc that springs in once. State changes reach
 * follow, which keeps the number, shows or hides the widget and starts the entrance. The animation
 * only supplies elapsed seconds and asks for repaints; paintEvent turns those seconds into opacity
 * and scale.
 */
#include "stage/window/RecordingCountdown.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "model/look/CameraSpring.h"
#include "ui/PanelBackground.h"

namespace mirovan {
namespace {

constexpr double kResponse = 0.5;
constexpr double kDamping = 0.85;
constexpr int kEntranceMilliseconds = 800;

}  // namespace

RecordingCountdown::RecordingCountdown(StageRecorder& recorder, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(side, side);
    hide();
    m_entrance.setStartValue(0.0);
    // The end value is the duration in seconds and the default easing is linear, so the current
    // value is the time elapsed: 0.4 after 400 ms.
    m_entrance.setEndValue(kEntranceMilliseconds / 1000.0);
    m_entrance.setDuration(kEntranceMilliseconds);
    connect(&m_entrance, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_watch = recorder.stateChanges().observe([this](const StageRecorder::State& state) { follow(state); });
    // Takes in the state the recorder already has, so a view built during a countdown shows its
    // number.
    follow(recorder.state());
}

void RecordingCountdown::follow(const StageRecorder::State& state) {
    const int number = state.kind == StageRecorder::State::Kind::countingDown ? state.count : 0;
    // States other than countingDown all map to 0, so a change between two of them ends here.
    if (number == m_number)
        return;
    // The countdown enters once; the next digits change in place.
    const bool appears = m_number == 0 && number != 0;
    m_number = number;
    setVisible(number != 0);
    if (appears)
        m_entrance.start();
    update();
}

void RecordingCountdown::paintEvent(QPaintEvent*) {
    if (m_number == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = m_entrance.state() == QAbstractAnimation::Running ? m_entrance.currentValue().toDouble()
                                                                       : kEntranceMilliseconds / 1000.0;
    const double progress = springProgress(t, kResponse, kDamping);
    // Progress above 1 is cut for the opacity but kept for the scale: 1.02 paints fully opaque at
    // 0.8 + 0.204 = 1.004 times the size.
    painter.setOpacity(std::clamp(progress, 0.0, 1.0));
    const QPointF centre = rect().center() + QPointF(0.5, 0.5);
    // Moving to the centre, scaling and moving back makes the disc grow from its middle instead of
    // its top-left corner.
    painter.translate(centre);
    const double scale = 0.8 + 0.2 * progress;
    painter.scale(scale, scale);
    painter.translate(-centre);
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()));
    paintPanelBackground(painter, disc, palette());
    QFont font = this->font();
    font.setPixelSize(64);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
}

}  // namespace mirovan
