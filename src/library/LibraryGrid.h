#pragma once

#include <QAbstractListModel>
#include <QListView>

#include <filesystem>
#include <functional>
#include <vector>

#include "library/model/LibraryItem.h"
#include "platform/core/Signal.h"

namespace mirovan {

class LibraryStills;

// The project grid: as many columns of 200 to 260 points as fit, 20 apart, rows 24
// apart, 24 points of padding. Cards are drawn only for the rows on screen, so a
// thousand projects cost no more than a screenful. A double click on a card opens it;
// a single click does nothing.
class LibraryGrid : public QListView {
public:
    struct Actions {
        std::function<void(const std::filesystem::path&)> open;
        std::function<void(const std::filesystem::path&)> showInFiles;
        std::function<void(const std::filesystem::path&)> moveToTrash;
    };

    static constexpr int kMinimumColumn = 200;
    static constexpr int kMaximumColumn = 260;
    static constexpr int kColumnGap = 20;
    static constexpr int kRowGap = 24;
    static constexpr int kPadding = 24;

    LibraryGrid(LibraryStills& stills, Actions actions, QWidget* parent = nullptr);

    void setItems(std::vector<LibraryItem> items);
    const std::vector<LibraryItem>& items() const { return m_items; }
    int columnWidth() const { return m_columnWidth; }
    // The card of the item at `row`, in viewport coordinates.
    QRect cardRect(int row) const;
    // The row whose card (not its cell's gaps) holds `point`, or -1.
    int cardAt(QPoint point) const;
    int hoveredRow() const { return m_hovered; }

    // Columns for a viewport `width` wide and the width each gets.
    static std::pair<int, int> columnsFor(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Rows;
    class Delegate;
    void layOut();
    void setHovered(int row);

    LibraryStills& m_stills;
    Actions m_actions;
    std::vector<LibraryItem> m_items;
    Rows* m_rows;
    int m_columnWidth = kMinimumColumn;
    int m_hovered = -1;
    Connection m_stillWatch;
};

}  // namespace mirovan
