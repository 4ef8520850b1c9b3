/*
 * Draws the hover line at a cached x that the hover signal and setScale() both recompute through
 * visibleX(). Painting uses the cached value alone, so the old line's strip can still be found
 * once the pointer has moved on.
 */
#include "editor/timeline/HoverLine.h"

#include <QPainter>

#include <cmath>

#include "editor/model/EditorModel.h"
#include "editor/timeline/TimelinePalette.h"
#include "editor/timeline/TimelineScroll.h"

namespace mirovan {

HoverLine::HoverLine(TimelineHover& hover, EditorModel& editor, QWidget* parent)
    : QWidget(parent), m_hover(hover), m_editor(editor) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_hoverX = hover.x.observe([this](const std::optional<double>&) {
        update(strip(m_shownX));
        m_shownX = visibleX();
        update(strip(m_shownX));
    });
}

void HoverLine::setScale(const TimelineScale& scale) {
    m_scale = scale;
    // The pointer's x is unchanged, but the time under it may now lie outside the edit, so the
    // line can appear or vanish.
    m_shownX = visibleX();
    update();
}

std::optional<double> HoverLine::visibleX() const {
    const auto x = m_hover.x.get();
    if (!x)
        return std::nullopt;
    const double t = m_scale.timeForX(*x);
    if (t < 0 || t > m_editor.outputDuration())
        return std::nullopt;
    return x;
}

QRect HoverLine::strip(std::optional<double> x) const {
    if (!x)
        return {};
    // An x of 10.6 gives columns 9 to 12, which cover the line from 10.6 to 11.6.
    return {int(std::floor(*x)) - 1, 0, 4, height()};
}

void HoverLine::paintEvent(QPaintEvent*) {
    if (!m_shownX)
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(*m_shownX, 0, 1, height()),
                     LanePalette::withAlpha(palette().color(QPalette::WindowText), 0.25));
}

}  // namespace mirovan
