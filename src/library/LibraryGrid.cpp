/*
 * Shows the projects as cards in an icon-mode list and turns pointer input into calls to the three
 * actions it was given. The model and the delegate hold no items of their own: both read the
 * grid's vector by row, so that vector may be replaced only inside a model reset. Column width is
 * worked out from the viewport in layOut, and cardRect derives from it the rectangle that
 * painting, hit testing and partial repaints share. Stills are looked up while painting, and one
 * that finishes later repaints just its card.
 */
#include "library/LibraryGrid.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

#include "library/LibraryCard.h"
#include "library/model/LibraryStills.h"

namespace mirovan {

// The items as Qt's list wants them; the delegate draws from the grid's own list.
class LibraryGrid::Rows : public QAbstractListModel {
public:
    explicit Rows(LibraryGrid& grid) : QAbstractListModel(&grid), m_grid(grid) {}
    int rowCount(const QModelIndex& parent) const override {
        // The list is flat: a valid parent is an item, and items have no children.
        return parent.isValid() ? 0 : static_cast<int>(m_grid.m_items.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Double-click to edit");
        if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole)
            return m_grid.m_items.at(index.row()).title();
        return {};
    }
    // The swap of the vector has to run between the two calls, so that the view drops its old
    // indexes before a row number can mean another item.
    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    LibraryGrid& m_grid;
};

// Draws at the grid's cardRect instead of the rectangle in the option, so that what is painted and
// what cardAt hits stay the same.
class LibraryGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(LibraryGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const LibraryItem& item = m_grid.m_items.at(index.row());
        const QImage* still = m_grid.m_stills.still(item.bundle.url());
        LibraryCard::paint(*painter, m_grid.cardRect(index.row()), item, still, index.row() == m_grid.m_hovered,
                           option.palette);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_grid.gridSize(); }

private:
    LibraryGrid& m_grid;
};

LibraryGrid::LibraryGrid(LibraryStills& stills, Actions actions, QWidget* parent)
    : QListView(parent), m_stills(stills), m_actions(std::move(actions)), m_rows(new Rows(*this)) {
    setObjectName(QStringLiteral("libraryGrid"));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With the bar permanently there, the viewport width does not depend on how many rows there
    // are, so columns don't jump when the list starts to overflow.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setDragEnabled(false);
    // Cells carry half a gap on each side, so the padding outside them is the rest.
    setViewportMargins(kPadding - kColumnGap / 2, kPadding - kRowGap / 2, kPadding - kColumnGap / 2,
                       kPadding - kRowGap / 2);
    setModel(m_rows);
    setItemDelegate(new Delegate(*this));
    m_stillWatch = m_stills.finished().connect([this](const std::filesystem::path& bundle) {
        // There is no index from bundle to row, so the list is searched; a still whose project has
        // left the list matches nothing.
        for (std::size_t row = 0; row < m_items.size(); ++row)
            if (m_items[row].bundle.url() == bundle)
                viewport()->update(cardRect(static_cast<int>(row)));
    });
    layOut();
}

void LibraryGrid::setItems(std::vector<LibraryItem> items) {
    m_rows->reset([&] { m_items = std::move(items); });
    // The old number would point at a different item in the new list; the next mouse move finds
    // the hovered card again.
    m_hovered = -1;
    layOut();
}

std::pair<int, int> LibraryGrid::columnsFor(int width) {
    // Each column is counted with its gap: a width of 900 gives 900 / 220 = 4 columns of 900 / 4 -
    // 20 = 205. At 420 a single column would be 400 wide and is held to 260; below 220 there is
    // still one column, 200 wide.
    const int columns = std::max(1, width / (kMinimumColumn + kColumnGap));
    const int column = std::clamp(width / columns - kColumnGap, kMinimumColumn, kMaximumColumn);
    return {columns, column};
}

void LibraryGrid::layOut() {
    m_columnWidth = columnsFor(viewport()->width()).second;
    const QSize cell(m_columnWidth + kColumnGap, LibraryCard::height(font()) + kRowGap);
    // Setting the grid size schedules a new item layout, so an unchanged cell is left alone.
    if (cell != gridSize())
        setGridSize(cell);
}

// Centres the card in its cell, which leaves half of each gap around it: 10 at the sides and 12
// above and below. Scrolling moves the result, so it must not be kept.
QRect LibraryGrid::cardRect(int row) const {
    const QRect cell = visualRect(m_rows->index(row));
    const int height = LibraryCard::height(font());
    return {cell.left() + (cell.width() - m_columnWidth) / 2, cell.top() + (cell.height() - height) / 2, m_columnWidth,
            height};
}

int LibraryGrid::cardAt(QPoint point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !cardRect(index.row()).contains(point))
        return -1;
    return index.row();
}

void LibraryGrid::resizeEvent(QResizeEvent* event) {
    // The base class goes first; the columns then follow from the viewport's new width.
    QListView::resizeEvent(event);
    layOut();
}

void LibraryGrid::paintEvent(QPaintEvent* event) {
    // Only a repaint of the whole viewport tells which cards are on screen.
    const bool whole = event->rect().contains(viewport()->rect());
    // The delegate asks for stills during the base class's paint, so the frame has to be open
    // before that call and closed after it.
    if (whole)
        m_stills.beginFrame();
    QListView::paintEvent(event);
    if (whole)
        m_stills.endFrame();
}

void LibraryGrid::setHovered(int row) {
    if (row == m_hovered)
        return;
    // The new row is stored first and both cards are then repainted, the old one to lose its
    // border and the new one to gain it, with 2 pixels to spare on each side.
    const int previous = std::exchange(m_hovered, row);
    if (previous >= 0)
        viewport()->update(cardRect(previous).adjusted(-2, -2, 2, 2));
    if (row >= 0)
        viewport()->update(cardRect(row).adjusted(-2, -2, 2, 2));
}

void LibraryGrid::mouseMoveEvent(QMouseEvent* event) {
    setHovered(cardAt(event->position().toPoint()));
    QListView::mouseMoveEvent(event);
}

void LibraryGrid::mousePressEvent(QMouseEvent* event) {
    // A single click selects nothing and does nothing; only the focus moves here.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void LibraryGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = cardAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0)
        m_actions.open(m_items.at(row).bundle.url());
    event->accept();
}

void LibraryGrid::leaveEvent(QEvent* event) {
    // No move event arrives once the pointer is outside, so the border would otherwise stay on the
    // last card.
    setHovered(-1);
    QListView::leaveEvent(event);
}

void LibraryGrid::contextMenuEvent(QContextMenuEvent* event) {
    const int row = cardAt(event->pos());
    if (row < 0)
        return;
    // A copy of the path, not the row: the items may be replaced while the menu is open, and the
    // row could then name another project.
    const std::filesystem::path bundle = m_items.at(row).bundle.url();
    // Shown without a nested event loop: the grid may be rebuilt while the menu is open.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("libraryCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Open in Editor"), this, [this, bundle] { m_actions.open(bundle); });
    menu->addAction(QStringLiteral("Show in Files"), this, [this, bundle] { m_actions.showInFiles(bundle); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Move to Trash"), this, [this, bundle] { m_actions.moveToTrash(bundle); });
    menu->popup(event->globalPos());
}

}  // namespace mirovan
