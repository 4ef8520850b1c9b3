/*
 * Derives a scroll area's size hints from the widget inside it, with room for the vertical scroll
 * bar.
 */
#include "ui/FittingScrollArea.h"

#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace mirovan {

FittingScrollArea::FittingScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
}

QSize FittingScrollArea::sizeHint() const {
    const QSize content = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize();
    // Counted even while the bar is hidden, so that its appearing does not squeeze the content
    // below its hinted width.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return QSize(content.width() + bar, content.height());
}

QSize FittingScrollArea::minimumSizeHint() const {
    // As narrow as the content, scroll bar included; as short as a few rows.
    const QSize hint = sizeHint();
    // With a font 16 high the limit is 128; shorter content keeps its own height.
    return QSize(hint.width(), std::min(hint.height(), 8 * fontMetrics().height()));
}

}  // namespace mirovan
