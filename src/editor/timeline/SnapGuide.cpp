#include "editor/timeline/SnapGuide.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"
#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {

namespace {

// The glow: the line's shadow in yellow at 0.6, blurred with a radius of 3 points (a
// Gaussian of half that), reaching past the line by three of its sigmas.
constexpr double kGlowOpacity = 0.6;
constexpr double kGlowRadius = 3;
constexpr int kGlowReach = 6;
const QColor kYellow(255, 204, 0);

// One row of the shadow across the line, in device pixels, stretched to the guide's
// height when drawn.
QImage glowRow(double pixelRatio) {
    const int reach = int(std::ceil(kGlowReach * pixelRatio));
    const int line = std::max(1, int(std::lround(pixelRatio)));
    QImage coverage(2 * reach + line, 1, QImage::Format_Alpha8);
    coverage.fill(0);
    for (int x = 0; x < line; ++x)
        coverage.scanLine(0)[reach + x] = 255;
    gaussianBlurCoverage(coverage, kGlowRadius / 2 * pixelRatio);
    QImage row(coverage.width(), 1, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < coverage.width(); ++x) {
        const double alpha = kGlowOpacity * coverage.constScanLine(0)[x] / 255.0;
        row.setPixelColor(x, 0, LanePalette::withAlpha(kYellow, alpha));
    }
    row.setDevicePixelRatio(pixelRatio);
    return row;
}

}  // namespace

SnapGuide::SnapGuide(EditorModel& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_snap = editor.view.snapGuide.observe([this](const std::optional<double>& t) {
        update(guideStrip());
        m_shownX = t ? std::optional(m_scale.xForTime(*t)) : std::nullopt;
        update(guideStrip());
    });
}

void SnapGuide::setScale(const TimelineScale& scale) {
    m_scale = scale;
    const auto t = m_editor.view.snapGuide.get();
    m_shownX = t ? std::optional(m_scale.xForTime(*t)) : std::nullopt;
    update();
}

QRect SnapGuide::guideStrip() const {
    if (!m_shownX)
        return {};
    return {int(std::floor(*m_shownX)) - kGlowReach - 1, 0, 2 * kGlowReach + 3, height()};
}

void SnapGuide::paintEvent(QPaintEvent*) {
    if (!m_shownX)
        return;
    QPainter painter(this);
    const double x = std::floor(*m_shownX);
    const qreal ratio = devicePixelRatioF();
    if (m_glow.isNull() || m_glow.devicePixelRatio() != ratio)
        m_glow = glowRow(ratio);
    const double reach = std::ceil(kGlowReach * ratio) / ratio;
    painter.drawImage(QRectF(x - reach, 0, m_glow.width() / ratio, height()), m_glow);
    painter.fillRect(QRectF(x, 0, 1, height()), kYellow);
}

}  // namespace mirovan
