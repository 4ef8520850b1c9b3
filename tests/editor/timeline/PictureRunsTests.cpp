/*
 * Paints the same list of pictures twice, directly one after another and through PictureRuns, and
 * compares the results pixel by pixel. The direct painting is the reference. A PictureRuns object
 * keeps state between flushes, so the tests paint repeatedly with one object to cover both a first
 * paint and a later one, including after the copies or the opacity have changed.
 */
#include "editor/timeline/PictureRuns.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdlib>

#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

QImage tile(QSize size, QColor color) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return picture;
}

struct Copy {
    QPoint at;
    QImage picture;
};

// A lane-like surface with a few rows of its own colour under the copies.
QImage background() {
    QImage image(400, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 40, 50));
    return image;
}

// The reference: later copies go over earlier ones, and the opacity applies to each copy by
// itself, so overlaps build up.
QImage oneByOne(const std::vector<Copy>& copies, double opacity, const QRect& exposed) {
    QImage image = background();
    QPainter painter(&image);
    painter.setClipRect(exposed);
    painter.setOpacity(opacity);
    for (const Copy& copy : copies)
        painter.drawImage(copy.at, copy.picture);
    return image;
}

// Queues each copy's rectangle with its index, then flush asks for the picture by that index. The
// lookup returns a reference into copies, which therefore has to outlive the flush. Clip and
// opacity match the reference painting, and runs belongs to the caller so that it lasts from one
// paint to the next.
QImage throughRuns(PictureRuns& runs, const std::vector<Copy>& copies, double opacity, const QRect& exposed) {
    QImage image = background();
    QPainter painter(&image);
    painter.setClipRect(exposed);
    painter.setOpacity(opacity);
    for (std::size_t i = 0; i < copies.size(); ++i)
        runs.add(QRect(copies[i].at, copies[i].picture.size()), i);
    runs.flush(painter, exposed, [&](std::size_t i) -> const QImage& { return copies[i].picture; });
    return image;
}

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// Copies start 2 pixels in and step apart. A step below the width makes them overlap: with step 2
// and width 12, up to six copies cover one pixel.
std::vector<Copy> row(int count, int step, QSize size, QColor color) {
    std::vector<Copy> copies;
    for (int i = 0; i < count; ++i)
        copies.push_back({QPoint(2 + i * step, 4), tile(size, color)});
    return copies;
}

TEST(PictureRunsTest, ARunShowsWhatItsCopiesShowOneByOne) {
    apptest::ensureApplication();
    struct Case {
        const char* what;
        std::vector<Copy> copies;
        double opacity;
        QRect exposed;
        int tolerance;  // a run of overlapping copies adds them up in another order
    };
    const QRect whole(0, 0, 400, 20);
    // Copies that don't touch must match exactly; overlapping ones may differ by 2 in a channel,
    // since blending in another order rounds differently. With 130 copies 9 apart the last starts
    // at 2 + 129 * 9 = 1163, far beyond the 400 pixel surface.
    const Case cases[] = {
        {"side by side", row(60, 5, {4, 12}, QColor(200, 150, 20, 120)), 1, whole, 0},
        {"overlapping", row(150, 2, {12, 12}, QColor(200, 150, 20, 60)), 1, whole, 2},
        {"overlapping, at the lane's opacity", row(150, 2, {12, 12}, QColor(20, 150, 200, 90)), 0.45, whole, 2},
        {"too few for a run", row(3, 20, {12, 12}, QColor(200, 20, 20, 200)), 1, whole, 0},
        {"longer than one run", row(130, 9, {12, 12}, QColor(90, 200, 20, 120)), 1, whole, 2},
        {"a strip of it exposed", row(150, 2, {12, 12}, QColor(200, 150, 20, 60)), 1, QRect(97, 0, 9, 20), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so nothing is carried over from the one before, but shared by both
        // paints below.
        PictureRuns runs;
        const QImage expected = oneByOne(c.copies, c.opacity, c.exposed);
        // Twice: once put together, once copied from what was put together.
        for (int paint = 0; paint < 2; ++paint) {
            const QImage shown = throughRuns(runs, c.copies, c.opacity, c.exposed);
            EXPECT_LE(largestDifference(shown, expected), c.tolerance) << "paint " << paint;
            // Two blank pictures would also agree with each other, so this makes sure something
            // was drawn.
            EXPECT_NE(shown, background());
        }
    }
}

TEST(PictureRunsTest, ACopyThatChangesIsShownChangedNeverFromTheRunBefore) {
    apptest::ensureApplication();
    PictureRuns runs;
    std::vector<Copy> copies = row(40, 6, {12, 12}, QColor(200, 150, 20, 120));
    const QRect whole(0, 0, 400, 20);
    // Fills the runs first, so that the paints below have older content they could wrongly show.
    throughRuns(runs, copies, 1, whole);
    struct Change {
        const char* what;
        std::function<void(std::vector<Copy>&)> apply;
    };
    const Change changes[] = {
        {"another picture", [](std::vector<Copy>& c) { c[17].picture = tile({12, 12}, QColor(0, 0, 200, 255)); }},
        {"moved", [](std::vector<Copy>& c) { c[5].at += QPoint(3, 0); }},
        {"one fewer", [](std::vector<Copy>& c) { c.pop_back(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The changes add up: the moved copy joins the replaced picture, and the last one is then
        // dropped from that same list.
        change.apply(copies);
        EXPECT_LE(largestDifference(throughRuns(runs, copies, 1, whole), oneByOne(copies, 1, whole)), 2);
    }
    // The lane's opacity changes too.
    EXPECT_LE(largestDifference(throughRuns(runs, copies, 0.3, whole), oneByOne(copies, 0.3, whole)), 2);
}

}  // namespace
}  // namespace mirovan
