/*
 * Draws a fixed-size capsule button whose title, symbol, colour, tooltip and enabled state come
 * from the recorder first, then the running presentation, then the stored mode. refresh() works
 * these out again and, when a visible button's title changes, starts the transition between the
 * two labels. The animation's callbacks move m_progress, and paintEvent() turns that into the
 * position, blur and opacity of each label. A click goes to perform(), which uses the same order
 * of precedence, so the action matches the title.
 */
#include "stage/window/CaptureActionButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

#include "media/scene/paint/GaussianBlur.h"
#include "model/look/CameraSpring.h"
#include "stage/model/StageModel.h"
#include "stage/window/PresentTargetActions.h"
#include "ui/ReduceMotion.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

using Kind = StageRecorder::State::Kind;

constexpr double kTransitionResponse = 0.38;
constexpr double kTransitionDamping = 0.85;
constexpr int kTransitionMs = 700;
// How far a label travels while it is replaced, and the blur's radius (points) when it is
// all but gone.
constexpr double kTravel = 10;
constexpr double kMostBlur = 5;

// The labels the button is sized for: the widest of them sets its width for every title.
constexpr const char* kSizingTitles[] = {"Record", "Float Phone", "Present", "Open Window"};

}  // namespace

const QColor CaptureActionButton::red{255, 59, 48};

CaptureActionButton::CaptureActionButton(StageModel& presentation, SettingsStore& settings, QWidget* parent)
    : QAbstractButton(parent), m_presentation(presentation), m_settings(settings),
      m_transition(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    m_transition->setStartValue(0.0);
    // The value runs from 0 to 0.7 over 700 ms with the default linear easing, so it is the
    // elapsed time in seconds. The curve of the motion comes from springProgress alone.
    m_transition->setEndValue(kTransitionMs / 1000.0);
    m_transition->setDuration(kTransitionMs);
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& elapsed) {
        m_progress = springProgress(elapsed.toDouble(), kTransitionResponse, kTransitionDamping);
        update();
    });
    // The spring need not be exactly at 1 when the time is up, so the end is set by hand. An empty
    // leaving title is how paintEvent() knows that no transition runs.
    connect(m_transition, &QVariantAnimation::finished, this, [this] {
        m_progress = 1;
        m_leavingTitle.clear();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] { perform(); });
    // No label is shown yet at this point, so this first call fills in the state without a
    // transition.
    refresh();
}

bool CaptureActionButton::isRecorderIdle() const {
    return m_presentation.recorder().state().kind == Kind::idle;
}

QString CaptureActionButton::title() const {
    if (!isRecorderIdle())
        return m_presentation.recorder().state().kind == Kind::countingDown ? QStringLiteral("Cancel")
                                                                             : QStringLiteral("Stop");
    if (m_presentation.activeTarget())
        return QStringLiteral("Stop");
    switch (mode()) {
    case CaptureMode::record: return QStringLiteral("Record");
    case CaptureMode::floatPhone: return QStringLiteral("Float Phone");
    case CaptureMode::fullScreen: return QStringLiteral("Present");
    case CaptureMode::shareOnCall: return QStringLiteral("Open Window");
    }
    return {};
}

std::string_view CaptureActionButton::systemImage() const {
    if (!isRecorderIdle() || m_presentation.activeTarget())
        return "stop.fill";
    return mode() == CaptureMode::record ? "circle.fill" : "play.fill";
}

QColor CaptureActionButton::tint() const {
    // A running presentation takes the highlight colour even when the stored mode is record; a
    // recorder that is not idle gives red whatever the mode.
    const bool recording = !isRecorderIdle() || (!m_presentation.activeTarget() && mode() == CaptureMode::record);
    return recording ? red : palette().color(QPalette::Highlight);
}

QString CaptureActionButton::help() const {
    if (!isRecorderIdle())
        return QStringLiteral("Stop and save the recording (Ctrl+Alt+R)");
    if (const auto active = m_presentation.activeTarget())
        return *active == PresentationTarget::shareOnCall
                   ? QStringLiteral("Stop sharing. Pick the \u201CMirovan Presentation\u201D window when you share your screen")
                   : QStringLiteral("Stop presenting");
    return captureModeHelp(mode());
}

bool CaptureActionButton::computesEnabled() const {
    // Busy is tested before the state, so a busy recorder disables the button even when there is a
    // recording to stop.
    if (m_presentation.recorder().isBusy())
        return false;
    if (!isRecorderIdle())
        return true;
    if (const auto active = m_presentation.activeTarget())
        return m_presentation.isAvailable(*active);
    if (const auto target = captureModeTarget(mode()))
        return m_presentation.isAvailable(*target);
    return true;
}

void CaptureActionButton::perform() {
    if (!isRecorderIdle()) {
        m_presentation.toggleRecording();
        return;
    }
    const auto active = m_presentation.activeTarget();
    // What runs wins over the stored mode: with the floating phone active and the mode set to
    // record, a click toggles the floating phone and starts no recording. An empty result means
    // that nothing runs and the mode is record.
    const auto wanted = active ? active : captureModeTarget(mode());
    if (!wanted)
        m_presentation.toggleRecording();
    else
        togglePresentTarget(m_presentation, *wanted);
}

void CaptureActionButton::refresh() {
    const QString newTitle = title();
    const std::string newSymbol(systemImage());
    // Only the text decides: going from a recording's "Stop" to a presentation's "Stop" swaps the
    // label without motion. The old label must be copied here, before m_shownTitle is overwritten
    // below.
    if (newTitle != m_shownTitle && !m_shownTitle.isEmpty() && isVisible() && !desktopReducesMotion()) {
        m_leavingTitle = m_shownTitle;
        m_leavingSymbol = m_shownSymbol;
        m_progress = 0;
        // start() does nothing on a running animation, so a title change in mid-transition has to
        // stop it first. Stopping it early does not emit finished, so the leaving title just set
        // is kept.
        m_transition->stop();
        m_transition->start();
    }
    m_shownTitle = newTitle;
    m_shownSymbol = newSymbol;
    setText(newTitle);
    setAccessibleName(newTitle);
    setToolTip(help());
    setEnabled(computesEnabled());
    update();
}

QFont CaptureActionButton::labelFont() const {
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize CaptureActionButton::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    int widest = 0;
    for (const char* sizing : kSizingTitles)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(sizing)));
    // With a widest title of 80 the width is 2 * 14 + 14 + 6 + 80 = 128, at a height of 32.
    return {2 * horizontalPadding + symbolSide + labelSpacing + widest, capsuleHeight};
}

// Renders the symbol and text centred in an image as large as the button, then blurs, shifts and
// fades that image as one piece. At visibility 1 the blur is skipped.
void CaptureActionButton::paintLabel(QPainter& painter, const QString& label, std::string_view symbol,
                                     double offsetY, double visibility) const {
    if (visibility <= 0.01 || label.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // The image has the device's pixel count, while its ratio lets the inner painter keep using
    // the widget's coordinates.
    QImage image((size() * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has uninitialised pixels.
    image.fill(Qt::transparent);
    {
        // This painter has its own block so that it has finished with the image before the blur
        // changes the pixels.
        QPainter inner(&image);
        inner.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics metrics(labelFont());
        const int textWidth = metrics.horizontalAdvance(label);
        const double contentWidth = symbolSide + labelSpacing + textWidth;
        const double left = (width() - contentWidth) / 2;
        inner.drawPixmap(QPointF(left, (height() - symbolSide) / 2.0),
                         symbolPixmap(symbol, symbolSide, Qt::white, ratio));
        inner.setFont(labelFont());
        inner.setPen(Qt::white);
        inner.drawText(QRectF(left + symbolSide + labelSpacing, 0, textWidth + 1, height()),
                       Qt::AlignVCenter | Qt::AlignLeft, label);
    }
    // The blur grows as the label fades, in pixels of the device.
    const double sigma = kMostBlur * (1 - visibility) * ratio;
    // Half visible on a screen with ratio 2, sigma is 5 * 0.5 * 2 = 5 pixels.
    if (sigma > 0.05)
        gaussianBlur(image, sigma);
    painter.save();
    // Multiplying keeps the dimming of a disabled button: 0.5 times a half visible label gives
    // 0.25.
    painter.setOpacity(painter.opacity() * visibility);
    painter.drawImage(QPointF(0, offsetY), image);
    painter.restore();
}

void CaptureActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    QPainterPath capsule;
    const QRectF area(rect());
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    QColor fill = tint();
    fill.setAlphaF(m_hovering && isEnabled() ? float(hoverOpacity) : 1.f);
    painter.fillPath(capsule, fill);
    // Labels in motion are drawn up to 10 points or slightly more off their place, so they are
    // clipped to the capsule.
    painter.setClipPath(capsule);
    // The spring may pass 1, and the part up to 1.2 is kept for the position: at 1.05 the new
    // label sits half a point above its place. Visibility is clamped to 1 separately.
    const double progress = std::clamp(m_progress, 0.0, 1.2);
    if (!m_leavingTitle.isEmpty())
        paintLabel(painter, m_leavingTitle, m_leavingSymbol, kTravel * progress, std::clamp(1 - progress, 0.0, 1.0));
    // At progress 0.4 the old label is 4 points down with visibility 0.6, and the new one 6 points
    // down with 0.4. At rest the offset is 0.
    paintLabel(painter, m_shownTitle, m_shownSymbol, m_leavingTitle.isEmpty() ? 0 : kTravel * (1 - progress),
               std::clamp(progress, 0.0, 1.0));
}

void CaptureActionButton::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CaptureActionButton::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace mirovan
