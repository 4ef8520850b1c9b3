/*
 * Checks a set of small shared controls together: the wrapping layout, the drawn glyphs, the
 * control bar, the search field and the view-only badge. Widgets are driven with events sent
 * directly to them and judged by geometry, state or sampled pixels. Each test builds its own
 * objects, so their order does not matter, but those that make widgets or pixmaps first ensure
 * that the application object exists.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <limits>

#include "fakes/TestApplication.h"
#include "ui/FlowLayout.h"
#include "ui/GlassControlBar.h"
#include "ui/GlyphImages.h"
#include "ui/SearchField.h"
#include "ui/ViewOnlyBadge.h"

namespace mirovan {
namespace {

using Rows = std::vector<std::vector<int>>;

// Sends a full click without a real pointer. The global position is mapped from the local one, as
// Qt expects both in a mouse event.
void clickAt(QWidget& widget, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
}

// Reduces rows to their item indexes, which compare directly with nested lists.
Rows indexes(const std::vector<FlowLayout::Row>& rows) {
    Rows out;
    for (const auto& row : rows)
        out.push_back(row.items);
    return out;
}

TEST(FlowLayout, RowsBreakWhenTheNextItemDoesNotFit) {
    const std::vector<QSize> three(3, QSize(40, 10));
    EXPECT_EQ(indexes(FlowLayout::rows(three, 136, 8)), (Rows{{0, 1, 2}}));
    // 40 + 8 + 40 = 88 fits in 135, but another 8 + 40 would make 136. The two rows then measure
    // 88 by 10 + 8 + 10 = 28.
    EXPECT_EQ(indexes(FlowLayout::rows(three, 135, 8)), (Rows{{0, 1}, {2}}));
    EXPECT_EQ(FlowLayout::size(FlowLayout::rows(three, 135, 8), 8), QSize(88, 28));
    // Unlimited room: one row as wide as everything with its gaps.
    EXPECT_EQ(FlowLayout::size(FlowLayout::rows(three, std::numeric_limits<int>::max(), 8), 8), QSize(136, 10));
    // An item wider than the room still gets a row, and the size says so.
    const auto wide = FlowLayout::rows({QSize(300, 10), QSize(20, 10)}, 100, 8);
    EXPECT_EQ(indexes(wide), (Rows{{0}, {1}}));
    EXPECT_EQ(FlowLayout::size(wide, 8).width(), 300);
    // No items means no rows, and the size must be zero and not fall below it by a gap.
    EXPECT_EQ(FlowLayout::size(FlowLayout::rows({}, 100, 8), 8), QSize(0, 0));
}

TEST(FlowLayout, ItemsKeepTheirSizeAndSitCentredInTheirRow) {
    apptest::ensureApplication();
    QWidget holder;
    // The holder is the parent of the layout and the items and deletes them, so the test does not.
    auto* layout = new FlowLayout(8, &holder);
    std::vector<QWidget*> items;
    for (const QSize size : {QSize(40, 20), QSize(40, 30), QSize(40, 20)}) {
        auto* item = new QWidget(&holder);
        item->setFixedSize(size);
        layout->addWidget(item);
        items.push_back(item);
    }
    layout->setGeometry(QRect(0, 0, 100, 200));
    // Two items take 88 of the 100 and the third wraps. In the first row, 30 high, the shorter
    // item is set down by 5.
    EXPECT_EQ(items[0]->geometry(), QRect(0, 5, 40, 20));
    EXPECT_EQ(items[1]->geometry(), QRect(48, 0, 40, 30));
    EXPECT_EQ(items[2]->geometry(), QRect(0, 38, 40, 20));
    // Both rows and the gap make 30 + 8 + 20 = 58; at 136 the three items share one row as high as
    // the tallest.
    EXPECT_EQ(layout->heightForWidth(100), 58);
    EXPECT_EQ(layout->heightForWidth(136), 30);
}

TEST(GlyphImages, TheStarAndTheColourDots) {
    apptest::ensureApplication();
    const QImage star = starGlyph(Qt::red, 2).toImage();
    // At scale 2 the 18-point star is 36 pixels wide, which puts its centre at (18, 18). A wrong
    // size would make the samples below meaningless, so the test ends here.
    ASSERT_EQ(star.size(), QSize(36, 36));
    EXPECT_EQ(star.pixelColor(18, 18), QColor(Qt::red));  // the centre
    EXPECT_GT(star.pixelColor(18, 3).alpha(), 240);      // near the top point
    EXPECT_EQ(star.pixelColor(5, 5).alpha(), 0);         // the sides bow inwards
    EXPECT_EQ(starGlyph(Qt::blue, 2).toImage().pixelColor(18, 18), QColor(Qt::blue));

    const QPixmap dot = colorDotImage(QColor(52, 199, 89), 12);
    // The key identifies the pixmap's data, so a second request with the same colour and size must
    // return the first image, while another size must not.
    EXPECT_EQ(dot.cacheKey(), colorDotImage(QColor(52, 199, 89), 12).cacheKey());
    EXPECT_NE(dot.cacheKey(), colorDotImage(QColor(52, 199, 89), 14).cacheKey());
    const QImage image = dot.toImage();
    EXPECT_EQ(image.pixelColor(6, 6), QColor(52, 199, 89));
    // The faint outline shows on a white menu.
    QImage onWhite(12, 12, QImage::Format_ARGB32_Premultiplied);
    onWhite.fill(Qt::white);
    // The painter is a temporary and finishes at the semicolon, so onWhite is complete when it is
    // sampled.
    QPainter(&onWhite).drawImage(0, 0, image);
    EXPECT_LT(onWhite.pixelColor(1, 6).lightness(), 250);
}

TEST(GlassControlBar, SizesColoursAndTheRoundHitArea) {
    apptest::ensureApplication();
    GlassControlBar row(Qt::Horizontal);
    auto* on = new ControlBarButton("Record", "record.circle");
    auto* divider = new ControlBarDivider;
    auto* plain = new ControlBarButton("Pointer", "cursorarrow");
    row.addItem(on);
    row.addItem(divider);
    row.addItem(plain);
    // Applies the size hint, so the height read next takes the added items into account.
    row.adjustSize();
    EXPECT_EQ(row.height(), GlassControlBar::rowHeight);
    EXPECT_EQ(divider->sizeHint(), QSize(9, 20));
    row.setAxis(Qt::Vertical);
    row.adjustSize();
    EXPECT_EQ(row.width(), GlassControlBar::columnWidth);
    EXPECT_EQ(divider->sizeHint(), QSize(20, 9));
    EXPECT_EQ(ControlBarDivider().sizeHint(), QSize(9, 20));  // outside a bar: as in a row

    // The colour follows a ranking: a tint first, then the highlight while on, then the plain
    // window text.
    on->setOn(true);
    EXPECT_EQ(on->symbolColor(), on->palette().color(QPalette::Highlight));
    on->setTint(QColor(Qt::red));
    EXPECT_EQ(on->symbolColor(), QColor(Qt::red));
    EXPECT_EQ(plain->symbolColor(), plain->palette().color(QPalette::WindowText));
    EXPECT_EQ(plain->toolTip(), QStringLiteral("Pointer"));

    int clicks = 0;
    // The lambda refers to the local count, which is declared after the bar but is not touched
    // when the bar is destroyed, as no click comes then.
    QObject::connect(plain, &QAbstractButton::clicked, [&] { ++clicks; });
    row.show();
    clickAt(*plain, QPoint(2, 2));  // the square's corner
    EXPECT_EQ(clicks, 0);
    clickAt(*plain, QPoint(17, 17));
    EXPECT_EQ(clicks, 1);
}

TEST(SearchField, TypingWritesAtEachKeyAndARefreshWritesOnlyAChange) {
    apptest::ensureApplication();
    QString bound = "ph";
    int writes = 0;
    SearchField field([&] { return bound; }, [&](const QString& text) { bound = text, ++writes; }, "Search");
    EXPECT_EQ(field.text(), QStringLiteral("ph"));
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Search"));
    // Clears whatever construction wrote, leaving one write to expect for the one key.
    writes = 0;
    // With the cursor between "p" and "h", the typed "o" gives "poh" and leaves the cursor at 2,
    // short of the end.
    field.setCursorPosition(1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
    QApplication::sendEvent(&field, &press);
    EXPECT_EQ(bound, QStringLiteral("poh"));
    EXPECT_EQ(writes, 1);
    // The text already matches, so this refresh must neither write nor move the cursor.
    field.refresh();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(field.cursorPosition(), 2);
    bound = "phone";
    field.refresh();
    EXPECT_EQ(field.text(), QStringLiteral("phone"));
}

// The badge keeps its own size, orange on a capsule of orange at 15 %, an eye before the text.
TEST(ViewOnlyBadge, AnOrangeCapsuleWithTheEyeAndTheText) {
    apptest::ensureApplication();
    ViewOnlyBadge badge;
    badge.resize(badge.sizeHint());
    EXPECT_EQ(badge.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // Beyond the text there must be room for the eye and the padding, taken here as more than the
    // badge's height.
    EXPECT_GT(badge.width(), badge.fontMetrics().horizontalAdvance(ViewOnlyBadge::text()) + badge.height());
    QImage drawn(badge.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    // Leaving out DrawWindowBackground keeps the white fill wherever the badge paints nothing,
    // which the corner check relies on.
    badge.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // The capsule's fill beside its trailing padding, and white outside its rounded ends.
    const QColor fill = drawn.pixelColor(badge.width() - 3, badge.height() / 2);
    // The orange is (255, 149, 0). At 15 % over white, green falls to 255 - 15.9, about 239, and
    // blue to 255 - 38.25, about 217; the margins allow for rounding.
    EXPECT_NEAR(fill.red(), 255, 2);
    EXPECT_NEAR(fill.green(), 255 - 0.15 * (255 - 149), 3);
    EXPECT_NEAR(fill.blue(), 255 - 0.15 * 255, 3);
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));
    // Eye and text are drawn in full orange.
    int orange = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // The comparison adds 1 or 0. The pale fill has blue near 217 and so is not counted,
            // which leaves the strokes of the eye and the letters.
            orange += c.red() > 240 && c.green() > 130 && c.green() < 175 && c.blue() < 60;
        }
    EXPECT_GT(orange, 20);
}

}  // namespace
}  // namespace mirovan
