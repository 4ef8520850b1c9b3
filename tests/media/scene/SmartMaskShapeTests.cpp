#include "media/scene/SmartMaskShape.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QPainter>

#include "media/project/ProjectBundle.h"
#include "model/project/recording/ProjectMeta.h"
#include "media/scene/paint/MaskPainter.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;

// A 400 x 800 picture: black with a white square from (100, 200) to (300, 400).
QImage squarePicture() {
    QImage picture(400, 800, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter(&picture).fillRect(QRect(100, 200, 200, 200), Qt::white);
    return picture;
}

// Cells covering a normalised rectangle of the grid.
std::vector<uint8_t> cellsOver(double x0, double y0, double x1, double y1, int side = 256) {
    std::vector<uint8_t> cells(size_t(side) * side, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double cx = (x + 0.5) / side, cy = (y + 0.5) / side;
            if (cx > x0 && cx < x1 && cy > y0 && cy < y1)
                cells[size_t(y) * side + x] = 255;
        }
    return cells;
}

bool inside(const QImage& mask, int x, int y) { return mask.constScanLine(y)[x] == 255; }

// A project bundle whose recording, the one a mask follows, is ten seconds long.
ProjectBundle tenSecondProject(const TemporaryFolder& folder) {
    ProjectBundle bundle(folder / "P.mirovan");
    std::filesystem::create_directories(bundle.url());
    ProjectMeta meta;
    meta.duration = 10;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    return bundle;
}

// A redaction of strength 1 over the whole picture, following `frames` saved in `bundle`.
MaskRegion followedRedact(const ProjectBundle& bundle, const SmartMaskFrames& frames) {
    std::vector<uint8_t> encoded = frames.encodedData();
    MaskRegion region;
    region.end = 10;
    region.style = MaskStyle::redact;
    region.strength = 1;
    region.rect = {{0, 0}, {1, 1}};
    region.shapeFile = bundle.writeSmartMask(std::string(encoded.begin(), encoded.end()));
    return region;
}

TEST(SmartMaskShape, RefinedCellsSnapToThePicturesEdgesWithinACell) {
    // Coarse cells (side 32: a cell is 12.5 x 25 px) a little larger than the square.
    QImage picture = squarePicture();
    auto cells = cellsOver(0.23, 0.235, 0.77, 0.515, 32);
    QImage mask = smartMaskRefine(cells, 32, picture, Rect{{0, 0}, {1, 1}});
    ASSERT_EQ(mask.size(), picture.size());
    EXPECT_TRUE(inside(mask, 200, 300));
    EXPECT_TRUE(inside(mask, 104, 300)) << "the square's own edge";
    EXPECT_FALSE(inside(mask, 95, 300)) << "the cells reached here, the picture does not";
    EXPECT_FALSE(inside(mask, 200, 190));
    EXPECT_FALSE(inside(mask, 10, 10));

    QImage none = smartMaskRefine(std::vector<uint8_t>(32 * 32, 0), 32, picture, Rect{{0, 0}, {1, 1}});
    EXPECT_TRUE(none.allGray() && none.pixel(200, 300) == qRgb(0, 0, 0)) << "an empty mask covers nothing";
}

TEST(SmartMaskShape, CellsCoverOnlyTheirRegionAndADegenerateRegionIsTheWholeFrame) {
    QImage picture = squarePicture();
    auto full = cellsOver(0, 0, 1, 1);
    QImage inRegion = smartMaskRefine(full, 256, picture, Rect{{0.25, 0.25}, {0.5, 0.25}});
    EXPECT_TRUE(inside(inRegion, 200, 300));
    EXPECT_FALSE(inside(inRegion, 200, 100));
    for (Rect degenerate : {Rect{{0.2, 0.2}, {0, 0.5}}, Rect{{0.2, 0.2}, {std::nan(""), 0.5}}}) {
        QImage whole = smartMaskRefine(full, 256, picture, degenerate);
        EXPECT_TRUE(inside(whole, 200, 100));
        EXPECT_TRUE(inside(whole, 20, 780));
    }
}

TEST(SmartMaskShape, AFrameWithAnOutlineIsItsRoundedRectangleEvenWithoutCells) {
    SmartMaskFrames frames;
    frames.side = 256;
    frames.times = {0, 1};
    frames.pixels.assign(2 * 256 * 256, 0);
    frames.outlines = {SmartMaskOutline{Rect{{0.25, 0.25}, {0.5, 0.25}}, 0.05}, std::nullopt};
    QImage picture = squarePicture();
    SmartMaskShape outlined = smartMaskShape(frames, 0, picture, 0);
    EXPECT_TRUE(outlined.isOutline);
    EXPECT_TRUE(inside(outlined.mask, 200, 300));
    EXPECT_FALSE(inside(outlined.mask, 101, 201)) << "a rounded corner";
    SmartMaskShape refined = smartMaskShape(frames, 1, picture, 1);
    EXPECT_FALSE(refined.isOutline);
    EXPECT_FALSE(inside(refined.mask, 200, 300));
}

TEST(SmartMaskShape, AFollowedMaskIsDrawnWhereItsFrameShowsTheObjectAtEachTime) {
    TemporaryFolder folder;
    const ProjectBundle bundle = tenSecondProject(folder);
    SmartMaskFrames frames;
    frames.side = 256;
    frames.times = {0, 1.0 / 30, 2.0 / 30};
    for (int i = 0; i < 3; ++i) {
        auto cells = cellsOver(0.1 + 0.3 * i, 0.4, 0.3 + 0.3 * i, 0.6);
        frames.pixels.insert(frames.pixels.end(), cells.begin(), cells.end());
    }
    MaskRegion region = followedRedact(bundle, frames);
    QImage video(300, 300, QImage::Format_ARGB32_Premultiplied);
    video.fill(Qt::white);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::vector<ScheduledMask> masks{ScheduledMask{region, region.rect, 1}};
        shapeFollowedMasks(masks, video, i / 30.0, bundle.url(), [] { return uint64_t{3}; });
        ASSERT_TRUE(masks[0].followed);
        QImage out = paintMasks(video, masks);
        int centre = int((0.2 + 0.3 * i) * 300);
        EXPECT_LT(qRed(out.pixel(centre, 150)), 40) << "redacted under the followed object";
        EXPECT_EQ(out.pixel(centre, 60), qRgb(255, 255, 255)) << "the rest of the rectangle is untouched";
        EXPECT_EQ(out.pixel((centre + 90) % 300, 150), qRgb(255, 255, 255));
    }
    // No followed frame near the time: the mask is left out, whatever its style, so a
    // highlight dims nothing rather than the whole picture.
    for (const MaskStyle style : {MaskStyle::redact, MaskStyle::highlight, MaskStyle::blur}) {
        MaskRegion lateRegion = region;
        lateRegion.style = style;
        std::vector<ScheduledMask> late{ScheduledMask{lateRegion, lateRegion.rect, 1}};
        shapeFollowedMasks(late, video, 5, bundle.url(), [] { return uint64_t{3}; });
        EXPECT_TRUE(late.empty()) << int(style);
        EXPECT_EQ(paintMasks(video, late).pixel(150, 150), qRgb(255, 255, 255)) << int(style);
        EXPECT_EQ(paintMasks(video, late).pixel(10, 10), qRgb(255, 255, 255)) << int(style);
    }

    region.shapeFile = "missing.smartmask";
    std::vector<ScheduledMask> unreadable{ScheduledMask{region, region.rect, 1}};
    shapeFollowedMasks(unreadable, video, 0, bundle.url(), [] { return uint64_t{3}; });
    EXPECT_FALSE(unreadable[0].followed) << "an unreadable file keeps the rectangle";
}

// A followed shape is grown by half a mask cell (one pixel for a fitted outline) and its
// edge softened by a Gaussian of 0.35 cell (0.6 pixel for an outline), so that no pixel of
// the object's outline shows past a redaction. On a 1024-pixel-wide picture a cell of a
// 256-cell grid is 4 pixels: grown by 2, softened by 1.4.
TEST(SmartMaskShape, AFollowedShapeIsGrownByHalfACellAndItsEdgeSoftened) {
    TemporaryFolder folder;
    const ProjectBundle bundle = tenSecondProject(folder);
    QImage video(1024, 512, QImage::Format_ARGB32_Premultiplied);
    video.fill(Qt::white);
    struct Case {
        const char* name;
        bool outline;
        double grow, sigma;
    };
    for (const Case c : {Case{"outline", true, 1, 0.6}, Case{"cells", false, 2, 1.4}}) {
        SCOPED_TRACE(c.name);
        SmartMaskFrames frames;
        frames.side = 256;
        frames.times = {0};
        frames.pixels = cellsOver(0.25, 0.25, 0.75, 0.75);
        if (c.outline)
            frames.outlines = {SmartMaskOutline{Rect{{0.25, 0.25}, {0.5, 0.5}}, 0}};
        std::vector<ScheduledMask> masks{[&] {
            const MaskRegion region = followedRedact(bundle, frames);
            return ScheduledMask{region, region.rect, 1};
        }()};
        shapeFollowedMasks(masks, video, 0, bundle.url(), [] { return uint64_t{1}; });
        ASSERT_EQ(masks.size(), 1u);
        const QImage out = paintMasks(video, masks);
        // The shape's last pixel along the middle row, and the pixels past it.
        const QImage shape = smartMaskShape(frames, 0, video, 0).mask;
        int last = 512;
        while (last + 1 < 1024 && shape.constScanLine(256)[last + 1] >= 128)
            ++last;
        ASSERT_NEAR(last, 767, 4);
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(k);
            // The grown edge lies grow + 0.5 - k pixels beyond this pixel's centre.
            const double soft = 0.5 * std::erfc(-(c.grow + 0.5 - k) / (c.sigma * std::sqrt(2.0)));
            EXPECT_NEAR(qRed(out.pixel(last + k, 256)), 255 + soft * (15 - 255), 12);
        }
        EXPECT_EQ(out.pixel(last + 8, 256), qRgb(255, 255, 255)) << "the rest stays";
    }
}

}  // namespace
}  // namespace mirovan
