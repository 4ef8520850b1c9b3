/*
 * Checks a layout that sets items side by side and starts a new row when the next one does not
 * fit. Breaking into rows and measuring them work on plain sizes and need no widgets; the second
 * test lays out real widgets and reads back where they landed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <limits>

#include "fakes/TestApplication.h"
#include "ui/FlowLayout.h"

namespace mirovan {
namespace {

using Rows = std::vector<std::vector<int>>;

// Drops all but the item indexes, so expected rows can be written as nested lists.
Rows indexes(const std::vector<FlowLayout::Row>& rows) {
    Rows out;
    for (const auto& row : rows)
        out.push_back(row.items);
    return out;
}

TEST(FlowLayout, RowsBreakWhenTheNextItemDoesNotFit) {
    const std::vector<QSize> three(3, QSize(40, 10));
    // Three items of 40 with two gaps of 8 need exactly 136; one less moves the last item down.
    EXPECT_EQ(indexes(FlowLayout::rows(three, 136, 8)), (Rows{{0, 1, 2}}));
    EXPECT_EQ(indexes(FlowLayout::rows(three, 135, 8)), (Rows{{0, 1}, {2}}));
    EXPECT_EQ(FlowLayout::size(FlowLayout::rows(three, 135, 8), 8), QSize(88, 28));
    // Unlimited room: one row as wide as everything with its gaps.
    EXPECT_EQ(FlowLayout::size(FlowLayout::rows(three, std::numeric_limits<int>::max(), 8), 8), QSize(136, 10));
    // An item wider than the room still gets a row, and the size says so.
    const auto wide = FlowLayout::rows({QSize(300, 10), QSize(20, 10)}, 100, 8);
    EXPECT_EQ(indexes(wide), (Rows{{0}, {1}}));
    EXPECT_EQ(FlowLayout::size(wide, 8).width(), 300);
    EXPECT_EQ(FlowLayout::size(FlowLayout::rows({}, 100, 8), 8), QSize(0, 0));
}

TEST(FlowLayout, ItemsKeepTheirSizeAndSitCentredInTheirRow) {
    apptest::ensureApplication();
    QWidget holder;
    auto* layout = new FlowLayout(8, &holder);
    std::vector<QWidget*> items;
    for (const QSize size : {QSize(40, 20), QSize(40, 30), QSize(40, 20)}) {
        auto* item = new QWidget(&holder);
        item->setFixedSize(size);
        layout->addWidget(item);
        items.push_back(item);
    }
    layout->setGeometry(QRect(0, 0, 100, 200));
    // The first row is 30 high, so an item of 20 starts at (30 - 20) / 2 = 5. The second row
    // starts at 30 + 8 = 38 and ends at 58.
    EXPECT_EQ(items[0]->geometry(), QRect(0, 5, 40, 20));
    EXPECT_EQ(items[1]->geometry(), QRect(48, 0, 40, 30));
    EXPECT_EQ(items[2]->geometry(), QRect(0, 38, 40, 20));
    EXPECT_EQ(layout->heightForWidth(100), 58);
    EXPECT_EQ(layout->heightForWidth(136), 30);
}

}  // namespace
}  // namespace mirovan
