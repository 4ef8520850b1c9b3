#include <gtest/gtest.h>

#include <thread>

#include <QPainter>

#include "media/project/ProjectRenderer.h"
#include "media/scene/GuiApplication.h"
#include "media/scene/MotionOverlay.h"
#include "media/scene/paint/CaptionPainter.h"

namespace mirovan {
namespace {

constexpr QRgb kVideo = 0xffc83264;

ResolvedFrame bezelless() {
    return {ResolvedFrame::Generic{GenericFrameStyle{0, 0.14, FrameFinish::graphite}, std::nullopt}};
}

// A recording on an 800 × 600 stage whose pointer rests on the middle of the screen.
// A frame drawn as the exporter draws one: assembled, then rendered at the output's size.
QImage drawn(ProjectRenderer& renderer, const ProjectRenderer::Request& request) {
    const auto assembled = renderer.assemble(request);
    QImage picture(renderer.size().width, renderer.size().height, QImage::Format_ARGB32_Premultiplied);
    renderer.render(assembled.frame, picture);
    return picture;
}

ProjectContent recording() {
    ProjectContent content;
    content.meta.videoSize = {300, 600};
    content.meta.placement = {{800, 600}, {{289.6, 79.2}, {220.8, 441.6}}};
    for (int i = 0; i <= 100; ++i) {
        LiveSample sample;
        sample.time = i * 0.1;
        sample.pointer = Point{0.5, 0.5};
        sample.fingers = std::vector<Point>{{0.25, 0.25}};
        content.log.samples.push_back(sample);
    }
    return content;
}

ProjectEdits plainEdits() {
    ProjectEdits edits;
    ClipSlice whole;
    whole.end = 10;
    edits.slices = {whole};
    edits.look.backgroundKind = BackgroundKind::color;
    edits.look.color = {0.2, 0.4, 0.6, 1};
    edits.look.stagePhoneScale = 0.8;
    edits.look.showsFrontCamera = false;
    edits.look.shadowIntensity = 0;
    edits.look.adaptsTouchColor = false;
    return edits;
}

std::unique_ptr<ProjectRenderer> renderer(ProjectEdits edits = plainEdits(), SceneLayerCache* cache = nullptr,
                                          bool allowingOtherLook = false) {
    return ProjectRenderer::make(recording(), std::move(edits), bezelless(), {}, cache, allowingOtherLook, {800, 800});
}

QImage solidVideo() {
    QImage video(300, 600, QImage::Format_ARGB32_Premultiplied);
    video.fill(kVideo);
    return video;
}

TEST(ProjectRendererTest, OutputSizeAndGenerations) {
    auto first = renderer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), (PixelDimensions{800, 600}));
    // The video spans 220.8 of the stage's 800 points: more than the largest zoom of 3.
    EXPECT_NEAR(first->videoRect().width(), 220.8, 1e-9);
    EXPECT_EQ(first->zoomLimit(), 3);
    const auto generation = first->generation();
    first.reset();
    // A renderer made where a freed one lived still has an identity of its own.
    auto second = renderer();
    EXPECT_GT(second->generation(), generation);
    EXPECT_NE(renderer()->generation(), second->generation());
}

TEST(ProjectRendererTest, AssemblesPointerFingersAndMaskedVideo) {
    ProjectEdits edits = plainEdits();
    MaskRegion redact;
    redact.start = 0;
    redact.end = 20;
    redact.style = MaskStyle::redact;
    redact.rect = {{0, 0}, {0.5, 0.5}};
    redact.roundness = 0;
    edits.masks = {redact};
    auto r = renderer(edits);
    r->reset(2);
    const auto assembled = r->assemble({2, 1.0 / 60, solidVideo(), 2, std::nullopt, {}, {}, {}});
    const Rect& phone = r->scene().phoneRect;
    ASSERT_TRUE(assembled.frame.pointer);
    EXPECT_NEAR(assembled.frame.pointer->center.x, phone.midX(), 1e-9);
    EXPECT_NEAR(assembled.frame.pointer->center.y, phone.midY(), 1e-9);
    ASSERT_EQ(assembled.frame.fingers.size(), 1u);
    EXPECT_NEAR(assembled.frame.fingers[0].center.x, phone.minX() + phone.width() / 4, 1e-9);
    EXPECT_NEAR(qRed(assembled.frame.video->pixel(50, 50)), 15, 2);
    EXPECT_EQ(assembled.frame.video->pixel(250, 500), kVideo);
    // The excluded mask is not drawn.
    const auto excluded = r->assemble({2.02, 1.0 / 60, solidVideo(), 2.02, std::nullopt, {}, redact.id, {}});
    EXPECT_EQ(excluded.frame.video->pixel(50, 50), kVideo);
    // A camera given with the request is the frame's camera.
    const StageCamera close{{0.5, 0.5}, 2};
    EXPECT_EQ(r->assemble({2.03, 1.0 / 60, {}, 0, {}, {}, {}, close}).frame.camera, close);
}

TEST(ProjectRendererTest, DrawsTheFrameItAssembles) {
    auto r = renderer();
    r->reset(1);
    const QImage picture = drawn(*r, {1, 1.0 / 60, solidVideo(), 1, std::nullopt, {}, {}, {}});
    ASSERT_EQ(picture.size(), QSize(800, 600));
    EXPECT_NEAR(qBlue(picture.pixel(10, 10)), 153, 1);
    // The screen's top quarter, away from the pointer.
    const QRgb screen = picture.pixel(400, 150);
    EXPECT_NEAR(qRed(screen), 200, 2);
    EXPECT_NEAR(qGreen(screen), 50, 2);
}

// A pixel that tells its place (x in red, y in green and blue) over a checkerboard of
// single pixels, which any resampling would blur.
QRgb checkered(QPoint at) { return qRgb(at.x(), at.y() / 2, (at.x() + at.y()) % 2 * 200 + at.y() % 2 * 50); }

// Asked for at the size the screen is drawn at, the video is copied onto the screen as it
// is: each pixel of a stretch of the screen away from the pointer and the finger is the
// video's pixel at the same offset.
TEST(ProjectRendererTest, AVideoMadeAtTheScreensSizeIsDrawnAsItIs) {
    auto r = renderer();
    r->reset(1);
    std::optional<QSize> asked;
    ProjectRenderer::Request request{1, 1.0 / 60, std::nullopt, 1, std::nullopt, {}, {}, {}};
    request.videoForScreen = [&](std::optional<QSize> screen) -> std::optional<ProjectRenderer::ScreenVideo> {
        asked = screen;
        QImage video(*screen, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < video.height(); ++y)
            for (int x = 0; x < video.width(); ++x)
                video.setPixel(x, y, checkered(QPoint(x, y)));
        return ProjectRenderer::ScreenVideo{video, std::nullopt};
    };
    const QImage picture = drawn(*r, request);
    ASSERT_TRUE(asked);
    // The stage's phone, 220.8 × 441.6 of 800 × 600, at 0.8 of the stage, screen inside its bezel.
    EXPECT_LT(asked->width(), 300);
    EXPECT_GT(asked->width(), 120);
    // Below the pointer (the screen's middle) and right of the finger (its upper left quarter).
    const QPoint stretch(430, 420);
    const QRgb shown = picture.pixel(stretch);
    const int odd = qBlue(shown) == 50 || qBlue(shown) == 250 ? 1 : 0;
    const QPoint offset = stretch - QPoint(qRed(shown), 2 * qGreen(shown) + odd);
    for (int y = -30; y <= 30; y += 3)
        for (int x = -30; x <= 30; x += 3) {
            const QPoint at = stretch + QPoint(x, y), inVideo = at - offset;
            EXPECT_EQ(picture.pixel(at), checkered(inVideo)) << x << ", " << y;
        }
}

// The movie's writer dithers as it converts: a rendered frame is the plain picture, so
// that it is never dithered twice.
TEST(ProjectRendererTest, MovieFramesAreRenderedUndithered) {
    auto r = renderer();
    r->reset(1);
    const auto assembled = r->assemble({1, 0, solidVideo(), 1, std::nullopt, {}, {}, {}});
    QImage plain(800, 600, QImage::Format_ARGB32_Premultiplied);
    r->render(assembled.frame, plain);
    // A flat stretch of the background holds one colour: no dither noise.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(plain.pixel(x, 10), plain.pixel(0, 10)) << x;
    QImage deep(800, 600, QImage::Format_RGBA64_Premultiplied);
    r->render(assembled.frame, deep);
    EXPECT_EQ(deep.pixelColor(10, 10).rgb(), plain.pixel(10, 10));
}

// A ten-bit movie's frame shows the screen's video widened exactly wherever an 8-bit
// frame shows it whole.
TEST(ProjectRendererTest, ADeepFrameShowsTheVideoWhereAnEightBitOneDoes) {
    auto r = renderer();
    r->reset(1);
    const auto assembled = r->assemble({1, 0, solidVideo(), 1, std::nullopt, {}, {}, {}});
    QImage plain(800, 600, QImage::Format_ARGB32_Premultiplied);
    r->render(assembled.frame, plain);
    QImage deep(800, 600, QImage::Format_RGBA64_Premultiplied);
    r->render(assembled.frame, deep);
    const QRgba64 widened = QRgba64::fromArgb32(kVideo);
    // Inside the screen, away from its soft edge, where either depth rounds its own way.
    const auto inside = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (plain.pixel(x + dx, y + dy) != kVideo)
                    return false;
        return true;
    };
    int shown = 0;
    for (int y = 2; y < 598; y += 3)
        for (int x = 2; x < 798; x += 3)
            if (inside(x, y)) {
                ++shown;
                EXPECT_EQ(deep.pixelColor(x, y).rgba64(), widened) << x << ", " << y;
            }
    EXPECT_GT(shown, 1000);
}

TEST(ProjectRendererTest, ThePhoneAloneIsCutToThePhoneAndItsMargin) {
    auto r = renderer();
    const QImage phone = r->phoneImage(solidVideo(), 1);
    const Rect& rect = r->scene().phoneRect;
    EXPECT_NEAR(phone.width(), rect.width() + 180, 2);
    EXPECT_NEAR(phone.height(), rect.height() + 180, 2);
    EXPECT_EQ(qAlpha(phone.pixel(5, 5)), 0);
    EXPECT_EQ(phone.pixel(phone.width() / 2, phone.height() / 4), kVideo);
}

TEST(ProjectRendererTest, ASeekLeavesTheSameStateAsAFreshRenderer) {
    ProjectEdits edits = plainEdits();
    ZoomBlock smooth;
    smooth.start = 2;
    smooth.end = 6;
    smooth.zoom = 2;
    smooth.isManual = true;
    edits.zooms = {smooth};
    auto wandering = renderer(edits);
    wandering->reset(0);
    for (double t = 0; t < 5; t += 1.0 / 30)
        wandering->assemble({t, 1.0 / 30, {}, 0, {}, {}, {}, {}});
    wandering->reset(3);
    auto fresh = renderer(edits);
    fresh->reset(3);
    const auto a = wandering->assemble({3, 1.0 / 60, {}, 0, {}, {}, {}, {}});
    const auto b = fresh->assemble({3, 1.0 / 60, {}, 0, {}, {}, {}, {}});
    EXPECT_EQ(a.camera, b.camera);
    EXPECT_GT(a.camera.zoom, 1);
    EXPECT_EQ(a.frame.pointer, b.frame.pointer);
    EXPECT_FALSE(a.frame.motion);
}

// A picture kept from the frame before gets only what changed drawn again, and ends as
// the frame drawn whole: at rest, through a zoom with motion blur and back to rest, with
// the pointer pressing as it crosses the screen's edge.
TEST(ProjectRendererTest, DrawingOverTheLastFrameGivesTheWholeFrame) {
    ProjectContent content = recording();
    for (std::size_t i = 0; i < content.log.samples.size(); ++i) {
        content.log.samples[i].pointer = Point{-0.3 + 0.04 * double(i % 40), 0.3};
        content.log.samples[i].isPressed = i % 10 < 4;
    }
    ProjectEdits edits = plainEdits();
    edits.motionBlur = true;
    edits.look.shadowIntensity = 0.6;
    ZoomBlock zoom;
    zoom.start = 1;
    zoom.end = 2;
    zoom.zoom = 2;
    zoom.target = {0.3, 0.3};
    edits.zooms = {zoom};
    auto r = ProjectRenderer::make(content, edits, bezelless(), {}, nullptr, false, {800, 800});
    ASSERT_TRUE(r);
    r->reset(0);
    const QSize size(r->size().width, r->size().height);
    QImage kept(size, QImage::Format_ARGB32_Premultiplied);
    std::optional<SceneFrame> previous;
    int partial = 0, whole = 0;
    for (int i = 0; i < 150; ++i) {
        const double t = i / 30.0;
        QImage video = solidVideo();
        video.fill(qRgb(i * 5 % 256, 255 - i, 90));
        QPainter(&video).fillRect(20 + i, 40, 100, 200, Qt::white);
        const SceneFrame frame = r->assemble({t, i == 0 ? 0 : 1.0 / 30, video, t, {}, {}, {}, {}}).frame;
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        r->render(frame, expected);
        if (previous) {
            const QRegion changed = SceneCompositor::changedPart(frame, *previous, r->layers(), r->scene(), size);
            ++(QRegion(kept.rect()).subtracted(changed).isEmpty() ? whole : partial);
            r->renderOver(frame, *previous, kept);
        } else {
            r->render(frame, kept);
        }
        ASSERT_TRUE(kept == expected) << "frame " << i;
        previous = frame;
    }
    // Both ways were taken: the camera moved for a while and rested before and after.
    EXPECT_GT(partial, 60);
    EXPECT_GT(whole, 10);
}

// A video at the screen's size that tells what changed since the frame before gets only
// that part of the screen drawn again, and ends as the frame drawn whole: with the pointer
// crossing the screen, and with a mask over the video, whose changes the video's do not tell.
TEST(ProjectRendererTest, DrawingOnlyWhereTheVideoChangedGivesTheWholeFrame) {
    ProjectContent content = recording();
    for (std::size_t i = 0; i < content.log.samples.size(); ++i) {
        content.log.samples[i].pointer = Point{0.1 + 0.02 * double(i % 40), 0.4};
        content.log.samples[i].isPressed = i % 10 < 4;
    }
    MaskRegion mask;
    mask.start = 0;
    mask.end = 10;
    mask.rect = {{0.2, 0.2}, {0.5, 0.3}};
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "unmasked");
        ProjectEdits edits = plainEdits();
        if (masked)
            edits.masks = {mask};
        auto r = ProjectRenderer::make(content, edits, bezelless(), {}, nullptr, false, {800, 800});
        ASSERT_TRUE(r);
        r->reset(0);
        const QSize size(r->size().width, r->size().height);
        QImage kept(size, QImage::Format_ARGB32_Premultiplied);
        std::optional<SceneFrame> previous;
        QRect box;
        int small = 0;
        for (int i = 0; i < 40; ++i) {
            const double t = i / 30.0;
            ProjectRenderer::Request request{t, i == 0 ? 0 : 1.0 / 30, std::nullopt, t, std::nullopt, {}, {}, {}};
            request.videoForScreen = [&](std::optional<QSize> screen) -> std::optional<ProjectRenderer::ScreenVideo> {
                QImage video(*screen, QImage::Format_ARGB32_Premultiplied);
                video.fill(qRgb(30, 90, 160));
                const QRect moved(10 + 3 * i, 20 + 5 * i, 40, 30);
                QPainter(&video).fillRect(moved, QColor(255, 240, 20));
                const QRegion changed = QRegion(moved) + box;
                box = moved;
                return ProjectRenderer::ScreenVideo{video, i == 0 ? std::nullopt : std::optional(changed)};
            };
            const SceneFrame frame = r->assemble(request).frame;
            EXPECT_EQ(frame.videoChanged.has_value(), !masked && i > 0) << "frame " << i;
            QImage expected(size, QImage::Format_ARGB32_Premultiplied);
            r->render(frame, expected);
            if (previous) {
                const QRegion changed = SceneCompositor::changedPart(frame, *previous, r->layers(), r->scene(), size);
                int area = 0;
                for (const QRect& part : changed)
                    area += part.width() * part.height();
                small += !masked && area < size.width() * size.height() / 16;
                r->renderOver(frame, *previous, kept);
            } else {
                r->render(frame, kept);
            }
            ASSERT_TRUE(kept == expected) << "frame " << i;
            previous = frame;
        }
        // Unmasked, the part drawn again was a small part of the picture.
        if (!masked) {
            EXPECT_GT(small, 20);
        }
    }
}

TEST(ProjectRendererTest, FramesAssembleAndDrawOnSeveralThreadsAtOnce) {
    auto r = renderer();
    r->reset(0);
    std::vector<std::thread> workers;
    std::vector<QImage> pictures(3);
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < 10; ++i)
                pictures[w] = drawn(*r, {i * 0.1, 0.1, solidVideo(), i * 0.1, {}, {}, {}, {}});
        });
    for (auto& worker : workers)
        worker.join();
    for (const QImage& picture : pictures)
        EXPECT_NEAR(qRed(picture.pixel(400, 150)), 200, 2);
}

TEST(ProjectRendererTest, TheLayerCacheServesTheNextRenderer) {
    SceneLayerCache cache;
    auto first = renderer(plainEdits(), &cache);
    ProjectEdits shadowed = plainEdits();
    shadowed.look.shadowIntensity = 0.8;
    auto second = renderer(shadowed, &cache);
    EXPECT_EQ(second->layers().phoneChrome.cacheKey(), first->layers().phoneChrome.cacheKey());
    EXPECT_EQ(second->layers().shadow.intensity, 0.8);
    // Another look of the same aspect and size: the chrome stretches to the new phone.
    ProjectEdits bigger = plainEdits();
    bigger.look.stagePhoneScale = 0.4;
    auto third = renderer(bigger, &cache, true);
    const double r = third->scene().phoneRect.width() / first->scene().phoneRect.width();
    EXPECT_NEAR(r, 0.5, 1e-9);
    EXPECT_NEAR(third->layers().phoneScale, first->layers().phoneScale / r, 1e-9);
    EXPECT_NEAR(third->layers().phoneMargin, first->layers().phoneMargin * r, 1e-9);
    auto fourth = renderer(bigger, &cache, false);
    EXPECT_NE(fourth->layers().phoneChrome.cacheKey(), first->layers().phoneChrome.cacheKey());
}

TEST(ProjectRendererTest, GeometryHelpers) {
    test::ensureGuiApplication();
    ProjectEdits edits = plainEdits();
    edits.captions = {CaptionLine{Uuid::random(), 0, 5, "Hello there"}};
    edits.captionStyle.look = CaptionLook::box;
    auto r = renderer(edits);
    const Rect phone = r->phoneRectForAspect(800.0 / 600);
    EXPECT_NEAR(phone.minX(), r->scene().phoneRect.minX() / 800, 1e-9);
    EXPECT_NEAR(phone.height(), r->scene().phoneRect.height() / 600, 1e-9);
    const auto caption = r->captionRect(1);
    ASSERT_TRUE(caption);
    const QRectF box = layoutCaption({"Hello", "there"}, CaptionLook::box, 1, 0.12, 0.5, {800, 600}).box;
    EXPECT_NEAR(caption->minY(), box.top() / 600, 1e-9);
    EXPECT_FALSE(r->captionRect(6));
    EXPECT_GT(r->screenCornerRadius(), 0);
}

// The stage corner of a drawn frame under each background kind: the look's colour, the
// gradient's corner point, the pictures, the first gradient when the wallpaper is
// missing, the ambient base colour and the motion picture of the moment over the canvas.
TEST(ProjectRendererTest, EachBackgroundKindFillsTheStage) {
    QImage wallpaper(40, 30, QImage::Format_ARGB32_Premultiplied);
    wallpaper.fill(qRgb(10, 200, 30));
    QImage custom(40, 30, QImage::Format_ARGB32_Premultiplied);
    custom.fill(qRgb(240, 20, 120));
    const QColor motion = motionImage(MotionPreset::preset(3), 1, Rect{{0, 0}, {800, 600}}, 1)->pixelColor(0, 0);
    struct Case {
        const char* name;
        BackgroundKind kind;
        BackgroundPictures pictures;
        QColor corner;
    };
    const Case cases[] = {
        {"colour", BackgroundKind::color, {}, QColor(51, 102, 153)},
        {"gradient", BackgroundKind::gradient, {}, QColor(0xFF, 0xF3, 0xE4)},
        {"wallpaper", BackgroundKind::wallpaper, {wallpaper, false, {}}, QColor(10, 200, 30)},
        {"missing wallpaper", BackgroundKind::wallpaper, {}, QColor(0xFF, 0xD6, 0xB8)},
        {"image", BackgroundKind::image, {{}, false, custom}, QColor(240, 20, 120)},
        {"ambient", BackgroundKind::ambient, {}, QColor(5, 5, 8)},
        {"motion", BackgroundKind::motion, {}, motion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEdits edits = plainEdits();
        edits.look.backgroundKind = c.kind;
        edits.look.gradientIndex = 7;  // Apricot, FFF3E4 in its top-left corner
        edits.look.motionIndex = 3;
        // A fill of intensity 0 is the base colour everywhere.
        edits.look.ambientStyle = AmbientStyle::fill;
        edits.look.ambientIntensity = 0;
        edits.look.ambientBase = {0.02, 0.02, 0.03, 1};
        auto r = ProjectRenderer::make(recording(), edits, bezelless(), c.pictures, nullptr, false, {800, 800});
        ASSERT_TRUE(r);
        r->reset(1);
        const QRgb corner = drawn(*r, {1, 1.0 / 60, solidVideo(), 1, {}, {}, {}, {}}).pixel(0, 0);
        EXPECT_NEAR(qRed(corner), c.corner.red(), 2);
        EXPECT_NEAR(qGreen(corner), c.corner.green(), 2);
        EXPECT_NEAR(qBlue(corner), c.corner.blue(), 2);
    }
}

// An ambient look lights the stage around the phone with the video's colour, sampled
// afresh after a seek.
TEST(ProjectRendererTest, TheAmbientGlowTakesTheVideosColour) {
    ProjectEdits edits = plainEdits();
    edits.look.backgroundKind = BackgroundKind::ambient;
    edits.look.ambientStyle = AmbientStyle::glow;
    edits.look.ambientIntensity = 1;
    edits.look.ambientBase = {0.02, 0.02, 0.03, 1};
    auto r = renderer(edits);
    ASSERT_TRUE(r->ambient());
    r->reset(1);
    const auto assembled = r->assemble({1, 1.0 / 60, solidVideo(), 1, {}, {}, {}, {}});
    ASSERT_EQ(assembled.frame.ambient.size(), 1u);
    QImage picture(800, 600, QImage::Format_ARGB32_Premultiplied);
    r->render(assembled.frame, picture);
    // Just left of the phone: the video's red shows through the glow.
    const QRgb beside = picture.pixel(int(r->scene().phoneRect.minX()) - 12, 300);
    EXPECT_GT(qRed(beside), qBlue(beside) + 40);
    r->reset(2);
    EXPECT_TRUE(r->assemble({2, 1.0 / 60, {}, 2, {}, {}, {}, {}}).frame.ambient.empty());
    EXPECT_FALSE(renderer()->ambient());
}

// Each mask effect, drawn through the renderer, changes the screen inside its region and
// nothing outside it (the highlight the other way round).
TEST(ProjectRendererTest, EachMaskEffectStaysInsideItsRegion) {
    QImage stripes(300, 600, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 300; ++x)
            stripes.setPixel(x, y, (x / 4) % 2 ? 0xffffffff : 0xff204080);
    for (const MaskStyle style : {MaskStyle::blur, MaskStyle::pixelate, MaskStyle::redact, MaskStyle::highlight}) {
        SCOPED_TRACE(int(style));
        ProjectEdits edits = plainEdits();
        edits.look.showsTouches = false;
        MaskRegion region;
        region.start = 0;
        region.end = 20;
        region.style = style;
        region.strength = 1;
        region.roundness = 0;
        region.softEdge = false;
        region.rect = {{0.2, 0.5}, {0.6, 0.25}};
        edits.masks = {region};
        auto masked = renderer(edits);
        auto plain = renderer();
        masked->reset(1);
        plain->reset(1);
        const QImage a = drawn(*masked, {1, 1.0 / 60, stripes, 1, {}, {}, {}, {}});
        const QImage b = drawn(*plain, {1, 1.0 / 60, stripes, 1, {}, {}, {}, {}});
        // The screen (the video rectangle on an 800 × 600 stage) at fractions of the video.
        const Rect v = masked->videoRect();
        const auto at = [&](double u, double w) {
            return QPoint(int(v.minX() + u * v.width()), int(v.minY() + w * v.height()));
        };
        int insideChanged = 0;
        int outsideChanged = 0;
        for (double u = 0.25; u < 0.76; u += 0.05) {
            insideChanged += a.pixel(at(u, 0.6)) != b.pixel(at(u, 0.6));
            outsideChanged += a.pixel(at(u, 0.2)) != b.pixel(at(u, 0.2));
        }
        if (style == MaskStyle::highlight) {
            EXPECT_EQ(insideChanged, 0);
            EXPECT_EQ(outsideChanged, 11);
        } else {
            EXPECT_GE(insideChanged, 8);
            EXPECT_EQ(outsideChanged, 0);
        }
        // Beside the region, left of it, the screen is untouched (dimmed for a highlight).
        EXPECT_EQ(a.pixel(at(0.1, 0.6)) == b.pixel(at(0.1, 0.6)), style != MaskStyle::highlight);
    }
}

// Each picture is drawn again only when what it was drawn from changed, and the fields
// applied at composition always follow the look.
TEST(SceneLayersTest, ALayerIsRedrawnOnlyWhenItsOwnKeyChanges) {
    Appearance look;
    look.backgroundKind = BackgroundKind::wallpaper;
    look.showsFrontCamera = false;
    const ResolvedFrame frame = bezelless();
    const RecordingScene scene = RecordingScene::layout(look, frame, {400, 300}, {150, 300});
    QImage wallpaper(8, 8, QImage::Format_RGB32);
    wallpaper.fill(Qt::red);
    const BackgroundPictures pictures{wallpaper, false, std::nullopt};
    const SceneLayers first = *SceneLayers::build(scene, look, frame, pictures, nullptr, {150, 300}, 1);
    const auto same = [&](const SceneLayers& next, bool background, bool chrome, bool pointer) {
        EXPECT_EQ(next.background.cacheKey() == first.background.cacheKey(), background);
        EXPECT_EQ(next.phoneChrome.cacheKey() == first.phoneChrome.cacheKey(), chrome);
        EXPECT_EQ(next.screenMask.cacheKey() == first.screenMask.cacheKey(), chrome);
        EXPECT_EQ(next.pointer.normal.cacheKey() == first.pointer.normal.cacheKey(), pointer);
    };

    Appearance shaded = look;
    shaded.shadowIntensity = 0.7;
    shaded.wallpaperBlur = 12;
    const SceneLayers unchanged = *SceneLayers::build(scene, shaded, frame, pictures, &first, {150, 300}, 1);
    same(unchanged, true, true, true);
    EXPECT_EQ(unchanged.shadow.intensity, 0.7);
    EXPECT_EQ(unchanged.backgroundBlur, 12);

    Appearance touched = look;
    touched.touchColor = {0, 1, 0, 1};
    QImage other = wallpaper.copy();
    other.fill(Qt::blue);
    const struct {
        const char* change;
        Appearance look;
        BackgroundPictures pictures;
        bool background, chrome, pointer;
    } cases[] = {
        {"a new touch colour", touched, pictures, true, true, false},
        {"another wallpaper", look, {other, false, std::nullopt}, false, true, true},
        {"the wallpaper still loading", look, {wallpaper, true, std::nullopt}, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        same(*SceneLayers::build(scene, c.look, frame, c.pictures, &first, {150, 300}, 1), c.background, c.chrome,
             c.pointer);
    }
}

TEST(SceneLayersTest, ScreenCornerRadiusIsHowLateTheTopEdgeStarts) {
    QImage mask(40, 40, QImage::Format_Alpha8);
    mask.fill(0);
    EXPECT_EQ(SceneLayers::measureScreenCornerRadius(mask, 2), 0);
    for (int y = 5; y < 35; ++y)
        for (int x = 5; x < 35; ++x)
            mask.scanLine(y)[x] = 255;
    EXPECT_EQ(SceneLayers::measureScreenCornerRadius(mask, 2), 0);
    for (int x = 5; x < 15; ++x)
        mask.scanLine(5)[x] = 100;
    EXPECT_EQ(SceneLayers::measureScreenCornerRadius(mask, 2), 5);
    EXPECT_EQ(SceneLayers::measureScreenCornerRadius(mask, 0), 0);
}

}  // namespace
}  // namespace mirovan
