/*
 * Breaks a list of item sizes greedily into rows and takes the layout's measurements and positions
 * from them. heightForWidth and setGeometry both use rows with the margins taken off first, so the
 * height promised for a width agrees with the rows placed at that width. The layout owns its
 * layout items, kept in the order they were added.
 */
#include "ui/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace mirovan {

// Example: widths 40, 50 and 30 with spacing 10 and room for 100. 40 + 10 + 50 = 100 still fits,
// 100 + 10 + 30 does not, so the rows hold items {0, 1} and {2}.
std::vector<FlowLayout::Row> FlowLayout::rows(const std::vector<QSize>& sizes, int maxWidth, int spacing) {
    std::vector<Row> rows;
    for (int i = 0; i < int(sizes.size()); ++i) {
        const QSize size = sizes[size_t(i)];
        // Sums in 64 bits: an unlimited width is the largest int.
        if (!rows.empty() && int64_t(rows.back().width) + spacing + size.width() <= maxWidth) {
            Row& last = rows.back();
            last.items.push_back(i);
            last.width += spacing + size.width();
            last.height = std::max(last.height, size.height());
        } else {
            rows.push_back(Row{{i}, size.width(), size.height()});
        }
    }
    return rows;
}

QSize FlowLayout::size(const std::vector<Row>& rows, int spacing) {
    if (rows.empty())
        return {0, 0};
    // Gaps lie between rows, so three rows have two. The return above keeps the unsigned size() -
    // 1 from wrapping on an empty list.
    int width = 0, height = spacing * int(rows.size() - 1);
    for (const Row& row : rows) {
        width = std::max(width, row.width);
        height += row.height;
    }
    return {width, height};
}

FlowLayout::FlowLayout(int spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt gives null once the list is empty, which ends the loop. Deleting a layout item does
    // not delete its widget, which belongs to its parent widget.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

// Ownership of the item passes to the caller; an index out of range gives null, as Qt's layout
// code expects.
QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// An empty item, such as a hidden widget, is measured as 0 by 0 rather than left out, so that
// positions here match those in m_items; setGeometry relies on that.
std::vector<QSize> FlowLayout::itemSizes() const {
    std::vector<QSize> sizes;
    for (const QLayoutItem* item : m_items)
        sizes.push_back(item->isEmpty() ? QSize(0, 0) : item->sizeHint());
    return sizes;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return size(rows(itemSizes(), width - margins.left() - margins.right(), m_spacing), m_spacing).height() +
           margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    return size(rows(itemSizes(), std::numeric_limits<int>::max(), m_spacing), m_spacing) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::minimumSize() const {
    // At least the widest item, which always has a row of its own.
    QSize least(0, 0);
    for (const QSize& size : itemSizes())
        least = least.expandedTo(size);
    const QMargins margins = contentsMargins();
    return least + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const std::vector<QSize> sizes = itemSizes();
    int y = area.top();
    for (const Row& row : rows(sizes, area.width(), m_spacing)) {
        int x = area.left();
        for (const int index : row.items) {
            const QSize size = sizes[size_t(index)];
            // Centred in the row's height: an item 20 high in a row 30 high starts 5 below the
            // row's top.
            m_items[index]->setGeometry(QRect(QPoint(x, y + (row.height - size.height()) / 2), size));
            x += size.width() + m_spacing;
        }
        y += row.height + m_spacing;
    }
}

}  // namespace mirovan
