#include "welcome/WelcomeArtView.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "fakes/TestApplication.h"
#include "platform/core/ManualExecutor.h"
#include "welcome/art/ArtPictures.h"
#include "welcome/art/WelcomeChoiceCard.h"
#include "welcome/art/WelcomeKeyboardPlayground.h"
#include "welcome/art/WelcomeStartArt.h"
#include "welcome/art/WelcomeTheme.h"

namespace mirovan {
namespace {

using arttest::render;

const QColor kBase(231, 227, 219);

// Collects what Qt repaints of the art and of its choice cards, in the art's points.
struct RepaintedArea : QObject {
    QWidget* art = nullptr;
    QRegion area;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            area += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(art, QPoint(0, 0)));
        }
        return false;
    }
};

// Paints `region` of the art again over `image`, on the base colour.
void renderArt(QWidget& art, QImage& image, const QRegion& region) {
    {
        QPainter painter(&image);
        painter.setClipRegion(region);
        painter.fillRect(art.rect(), kBase);
    }
    // The region's corner lands on the offset given.
    art.render(&image, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
}

// All of the art at pixel ratio `ratio`, on the base colour.
QImage artPicture(QWidget& art, double ratio) {
    QImage image((QSizeF(art.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    renderArt(art, image, QRegion(art.rect()));
    return image;
}

// How many pixels differ by more than `tolerance` in a channel, and where the first is.
std::pair<int, QPoint> differences(const QImage& a, const QImage& b, int tolerance) {
    int count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance) {
                if (count++ == 0)
                    first = {x, y};
            }
        }
    return {count, first};
}

// The art alone in a window on the base colour, its clock in the test's hands, on `page`
// once the page change has come to rest.
struct ArtWindow {
    ManualExecutor clock;
    WelcomeKeyboardPlayground playground{clock};
    QWidget window;
    WelcomeArtView art{[]() -> const WelcomeTheme& { return WelcomeTheme::light(); }, playground, [] {}, [] {},
                       &window};
    double t = 800000000 + 1.3;

    explicit ArtWindow(WelcomePage page) {
        window.setFixedSize(WelcomeArtView::kSize);
        window.setAutoFillBackground(true);
        setBase(kBase);
        art.setClock([this] { return t; });
        // Away from the pointer, which would lift a choice card.
        window.move(QCursor::pos() + QPoint(100, 100));
        window.show();
        art.setPage(page);
        t += 3;
        frame();
    }

    void setBase(const QColor& colour) {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, colour);
        window.setPalette(palette);
    }

    void frame() {
        art.tick();
        QCoreApplication::processEvents();
    }
};

// Every page run for two and a half seconds the way its window runs it, the Z key held
// for a second on the keys page: the parts Qt repaints, laid over the first frame, add up
// to the last frame painted whole, at both pixel ratios, and less than half the art is
// repainted a frame.
TEST(WelcomeArtRepaintTest, RepaintingWhatMovedAddsUpToTheWholeFrame) {
    apptest::ensureApplication();
    for (const WelcomePage page :
         {WelcomePage::hello, WelcomePage::present, WelcomePage::keys, WelcomePage::record, WelcomePage::connect}) {
        SCOPED_TRACE(static_cast<int>(page));
        ArtWindow shown(page);
        WelcomeArtView& art = shown.art;
        RepaintedArea repainted;
        repainted.art = &art;
        art.installEventFilter(&repainted);
        for (QWidget* card : {static_cast<QWidget*>(art.startArt()->importCard()),
                              static_cast<QWidget*>(art.startArt()->connectCard())})
            card->installEventFilter(&repainted);
        std::array<QImage, 2> pictures{artPicture(art, 1), artPicture(art, 2)};
        repainted.area = QRegion();
        double repaintedShare = 0;
        for (int frame = 0; frame < 150; ++frame) {
            if (page == WelcomePage::keys && frame == 40)
                shown.playground.keyDown("z", false);
            if (page == WelcomePage::keys && frame == 100)
                shown.playground.keyUp("z");
            shown.t += 1.0 / 60;
            shown.frame();
            const QRegion area = std::exchange(repainted.area, QRegion());
            for (const QRect& rect : area)
                repaintedShare += static_cast<double>(rect.width()) * rect.height();
            if (area.isEmpty())
                continue;
            art.removeEventFilter(&repainted);
            for (QImage& picture : pictures)
                renderArt(art, picture, area);
            art.installEventFilter(&repainted);
        }
        for (QImage& picture : pictures) {
            const QImage whole = artPicture(art, picture.devicePixelRatio());
            const auto [count, first] = differences(picture, whole, 1);
            EXPECT_EQ(count, 0) << "at ratio " << picture.devicePixelRatio() << ", first at " << first.x() << ","
                                << first.y();
        }
        const QSize size = WelcomeArtView::kSize;
        EXPECT_LT(repaintedShare / 150 / (size.width() * size.height()), 0.5);
    }
}

// The hello page lays what lies under its art itself: a new window colour shows there at
// once, at both pixel ratios.
TEST(WelcomeArtRepaintTest, TheHelloPageShowsANewWindowColourUnderItsArt) {
    apptest::ensureApplication();
    ArtWindow shown(WelcomePage::hello);
    for (int frame = 0; frame < 10; ++frame) {
        shown.t += 1.0 / 60;
        shown.frame();
    }
    const QColor dark(40, 42, 46);
    shown.setBase(dark);
    shown.t += 1.0 / 60;
    shown.frame();
    for (const double ratio : {1.0, 2.0}) {
        QImage picture((QSizeF(WelcomeArtView::kSize) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::white);
        shown.art.render(&picture, QPoint(), QRegion(shown.art.rect()), QWidget::DrawChildren);
        // A corner of the art, far from the glow.
        EXPECT_EQ(picture.pixelColor(4, 4), dark) << "at ratio " << ratio;
    }
}

TEST(WelcomeArtViewTest, NoPageDrawsIntoThePageCardsRoundedCorners) {
    // The view draws the art unclipped on the strength of this.
    ManualExecutor clock;
    WelcomeKeyboardPlayground playground(clock);
    WelcomeKeysArt keys(playground);
    QPainterPath card;
    card.addRoundedRect(QRectF(-2, -2, 750, 314), 10, 10);
    for (const WelcomePage page : {WelcomePage::hello, WelcomePage::present, WelcomePage::keys, WelcomePage::record}) {
        for (double t = 0; t < 14; t += 0.9) {
            const QImage image = render(QSize(746, 310), [&](QPainter& painter) {
                WelcomeArtView::paintPage(painter, page, WelcomeTheme::light(), t, keys);
            });
            for (const QPoint corner : {QPoint(0, 0), QPoint(742, 0), QPoint(0, 306), QPoint(742, 306)}) {
                for (int y = corner.y(); y < corner.y() + 4; ++y)
                    for (int x = corner.x(); x < corner.x() + 4; ++x)
                        if (!card.contains(QRectF(x, y, 1, 1))) {
                            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0)
                                << static_cast<int>(page) << " at " << x << "," << y;
                        }
            }
        }
    }
}

}  // namespace
}  // namespace mirovan
