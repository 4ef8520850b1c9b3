/*
 * Draws one capture mode's button and animates its change between chosen and not chosen.
 * setSelected() flips the checked state, then either starts the timed runs or jumps to their end
 * values. Each run writes one field and asks for a repaint or a new layout; sizeHint() and
 * paintEvent() read those fields back. The checked state decides which title opacity counts and
 * which way the width springs, so it has to change before a run starts.
 */
#include "stage/window/CaptureModeSegment.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "model/look/CameraSpring.h"
#include "stage/window/CaptureModePicker.h"
#include "stage/window/CaptureSegmentButtonStyle.h"
#include "ui/ReduceMotion.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr int kTitleDelayMs = 100;
constexpr int kTitleFadeMs = 220;
constexpr double kTitleSlide = 6;
constexpr double kSecondaryOpacity = 0.5;
// A bounce at 1.3 times the usual speed: up by a fifth and back.
constexpr int kBounceMs = int(400 / 1.3);
constexpr double kBounceHeight = 0.2;

using Picker = CaptureModePicker;

// The usual ease-out: a cubic from (0, 0) to (1, 1) with the control points (0, 0) and
// (0.58, 1).
const QEasingCurve& easeOut() {
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return bezier;
    }();
    return curve;
}

int symbolOnlyWidth() { return 2 * Picker::unselectedPadding + Picker::symbolSide; }

int widestLabel(const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const CaptureMode mode : kCaptureModes)
        widest = std::max(widest, Picker::symbolSide + Picker::titleSpacing +
                                      metrics.horizontalAdvance(captureModeTitle(mode)));
    return widest;
}

}  // namespace

CaptureModeSegment::CaptureModeSegment(CaptureMode mode, QWidget* parent)
    : QAbstractButton(parent),
      m_mode(mode),
      m_style(new CaptureSegmentButtonStyle(*this)),
      m_titleAnimation(new QVariantAnimation(this)),
      m_titleExit(new QVariantAnimation(this)),
      m_widthSpring(new QVariantAnimation(this)),
      m_bounce(new QVariantAnimation(this)) {
    setCheckable(true);
    setAutoExclusive(false);
    setToolTip(captureModeHelp(mode));
    setAccessibleName(captureModeTitle(mode));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The delay is the first part of the run, spent at nought.
    const double delayShare = double(kTitleDelayMs) / (kTitleDelayMs + kTitleFadeMs);
    m_titleAnimation->setDuration(kTitleDelayMs + kTitleFadeMs);
    m_titleAnimation->setStartValue(0.0);
    m_titleAnimation->setEndValue(1.0);
    connect(m_titleAnimation, &QVariantAnimation::valueChanged, this, [this, delayShare](const QVariant& run) {
        // The run lasts 320 ms and the delay is 100 / 320 = 0.3125 of it. Up to that share the
        // clamp holds the fade at 0; at 210 ms the run stands at 0.65625 and the fade at 0.5,
        // before easing.
        const double fade = std::clamp((run.toDouble() - delayShare) / (1 - delayShare), 0.0, 1.0);
        m_titleIn = easeOut().valueForProgress(fade);
        update();
    });
    m_titleExit->setDuration(titleExitMs);
    m_titleExit->setStartValue(0.0);
    m_titleExit->setEndValue(double(titleExitMs));
    connect(m_titleExit, &QVariantAnimation::valueChanged, this, [this](const QVariant& ms) {
        m_titleOut = titleExitOpacityAt(ms.toDouble());
        update();
    });
    connect(m_titleExit, &QVariantAnimation::finished, this, [this] {
        // Lands on exactly 0, because paintEvent() goes on drawing the title of a segment just
        // left while its opacity is above 0.
        m_titleOut = 0;
        update();
    });
    m_widthSpring->setDuration(Picker::springMs);
    m_widthSpring->setStartValue(0.0);
    m_widthSpring->setEndValue(Picker::springMs / 1000.0);
    connect(m_widthSpring, &QVariantAnimation::valueChanged, this, [this](const QVariant& elapsed) {
        const double target = isChecked() ? 1 : 0;
        const double run = springProgress(elapsed.toDouble(), Picker::springResponse, Picker::springDamping);
        m_widthShare = m_widthFrom + (target - m_widthFrom) * run;
        updateGeometry();
    });
    connect(m_widthSpring, &QVariantAnimation::finished, this, [this] {
        m_widthShare = isChecked() ? 1 : 0;
        updateGeometry();
    });
    m_bounce->setDuration(kBounceMs);
    m_bounce->setStartValue(0.0);
    m_bounce->setEndValue(1.0);
    connect(m_bounce, &QVariantAnimation::valueChanged, this, [this](const QVariant& run) {
        // Half a sine wave: 1 at the start, 1.2 halfway and 1 again at the end.
        m_symbolScale = 1 + kBounceHeight * std::sin(M_PI * run.toDouble());
        update();
    });
    connect(m_bounce, &QVariantAnimation::finished, this, [this] {
        m_symbolScale = 1;
        update();
    });
}

QFont CaptureModeSegment::labelFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

double CaptureModeSegment::labelScale() const { return m_style->scale(); }

double CaptureModeSegment::titleExitOpacityAt(double ms) {
    // At 40 of the 80 ms the curve has covered about 0.68, so the opacity is near 0.32. Times
    // outside the run clamp to 1 or 0.
    return 1 - easeOut().valueForProgress(std::clamp(ms / titleExitMs, 0.0, 1.0));
}

double CaptureModeSegment::titleOpacity() const { return isChecked() ? m_titleIn : m_titleOut; }

void CaptureModeSegment::setSelected(bool selected, bool animated) {
    if (selected == isChecked())
        return;
    setChecked(selected);
    m_titleAnimation->stop();
    m_titleExit->stop();
    m_widthSpring->stop();
    // A run stopped midway does not emit finished, so the resting values are set by hand; the
    // animated branch then overwrites the one it is about to run.
    m_titleIn = 1;
    m_titleOut = 0;
    if (animated && !desktopReducesMotion()) {
        // start() does nothing on a running animation, so a second change during the bounce needs
        // the stop to begin it again.
        m_bounce->stop();
        m_bounce->start();
        if (selected) {
            m_titleIn = 0;
            m_titleAnimation->start();
        } else {
            m_titleOut = 1;
            m_titleExit->start();
        }
        // Springs from the width on screen: a segment left at a share of 0.6 shrinks from 0.6
        // without a jump. Saved before start(), as the run's handler reads it.
        m_widthFrom = m_widthShare;
        m_widthSpring->start();
    } else {
        m_widthShare = selected ? 1 : 0;
    }
    updateGeometry();
    update();
}

QSize CaptureModeSegment::sizeHint() const {
    const int chosen = 2 * Picker::selectedPadding + widestLabel(labelFont(font()));
    // With a widest label of 80 pixels the chosen width is 100 against 30 for the symbol alone, a
    // gap of 70. Shares of 1/3 and 2/3 give 23.3 and 46.7, rounded to 23 for the growing segment
    // and 47 for the shrinking one, 70 together. The 1e-9 below keeps a tiny floating-point error
    // from costing a pixel.
    const double grown = (chosen - symbolOnlyWidth()) * m_widthShare;
    // Rounded down while growing and up while shrinking: the two segments of a change
    // always add up to the same width, so the picker never twitches.
    const double rounded = isChecked() ? std::floor(grown + 1e-9) : std::ceil(grown - 1e-9);
    // A share below 0, which a spring can give as it swings past its end, does not make the
    // segment narrower than the symbol alone.
    return {symbolOnlyWidth() + std::max(0, static_cast<int>(rounded)), Picker::segmentHeight};
}

bool CaptureModeSegment::hitButton(const QPoint& pos) const {
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // Tests the centre of the pixel, so the corners outside the round ends take no click.
    return capsule.contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void CaptureModeSegment::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // Clipped before the press scale is applied, so the clip stays at the full capsule while the
    // label shrinks inside it.
    painter.setClipPath(capsule);
    m_style->apply(painter, QRectF(rect()));
    if (!isEnabled())
        painter.setOpacity(0.5);

    QColor ink = palette().color(QPalette::WindowText);
    if (!isChecked())
        ink.setAlphaF(float(kSecondaryOpacity));
    const QFont font = labelFont(this->font());
    const QString title = captureModeTitle(m_mode);
    const double titleOpacity = this->titleOpacity();
    // A title fading out keeps its place beside the symbol while it goes.
    const bool drawsTitle = isChecked() || titleOpacity > 0;
    const int textWidth = drawsTitle ? QFontMetrics(font).horizontalAdvance(title) : 0;
    const double contentWidth = Picker::symbolSide + (drawsTitle ? Picker::titleSpacing + textWidth : 0);
    const double left = (width() - contentWidth) / 2;
    const QRectF symbolArea(left, (height() - Picker::symbolSide) / 2.0, Picker::symbolSide, Picker::symbolSide);
    // The bounce scales about the symbol's own centre; restore() keeps it off the title, which
    // still gets the press scale.
    painter.save();
    painter.translate(symbolArea.center());
    painter.scale(m_symbolScale, m_symbolScale);
    painter.translate(-symbolArea.center());
    painter.drawPixmap(symbolArea.topLeft(),
                       symbolPixmap(captureModeSymbol(m_mode), Picker::symbolSide, ink, devicePixelRatioF()));
    painter.restore();
    if (!drawsTitle)
        return;
    // Multiplied, not replaced, so a disabled segment keeps its 0.5: a title at opacity 0.5 is
    // then drawn at 0.25.
    painter.setOpacity(painter.opacity() * titleOpacity);
    painter.setFont(font);
    painter.setPen(ink);
    // Only the entrance slides; the exit fades where the title stands.
    const double slide = isChecked() ? kTitleSlide * (1 - m_titleIn) : 0;
    const double titleLeft = left + Picker::symbolSide + Picker::titleSpacing - slide;
    painter.drawText(QRectF(titleLeft, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, title);
}

}  // namespace mirovan
