#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "media/scene/GuiApplication.h"
#include "media/scene/SceneCompositor.h"
#include "media/scene/SharedFramePictures.h"
#include "media/scene/paint/CaptionPainter.h"

namespace mirovan {
namespace {

constexpr QRgb kCompositedVideo = 0xffc83264;  // (200, 50, 100)

// An 800 × 600 stage with a bezel-less phone on a plain background, drawn one pixel per
// point.
struct Stage {
    Appearance look;
    ResolvedFrame frame{ResolvedFrame::Generic{GenericFrameStyle{0, 0.14, FrameFinish::graphite}, std::nullopt}};
    RecordingScene scene;
    SceneLayers layers;
    SceneCompositor compositor;

    Stage(double shadow = 0) {
        look.backgroundKind = BackgroundKind::color;
        look.color = {0.2, 0.4, 0.6, 1};
        look.stagePhoneScale = 0.8;
        look.showsFrontCamera = false;
        look.shadowIntensity = shadow;
        look.touchStyle = TouchStyle::dot;
        look.touchColor = {1, 0, 0, 1};
        look.adaptsTouchColor = true;
        scene = RecordingScene::layout(look, frame, {800, 600}, {300, 600});
        layers = *SceneLayers::build(scene, look, frame, {}, nullptr, {300, 600}, 1);
    }

    SceneFrame frameWithVideo() const {
        SceneFrame f;
        f.phoneRect = scene.phoneRect;
        QImage video(300, 600, QImage::Format_ARGB32_Premultiplied);
        video.fill(kCompositedVideo);
        f.video = video;
        return f;
    }

    QImage draw(const SceneFrame& f, bool phoneOnly = false) const {
        QImage out(800, 600, QImage::Format_ARGB32_Premultiplied);
        compositor.compose(f, layers, scene, phoneOnly, out);
        return out;
    }
};

const QColor kBackground = QColor::fromRgbF(0.2f, 0.4f, 0.6f);

void expectNear(QRgb actual, QColor expected, int tolerance = 2) {
    EXPECT_NEAR(qRed(actual), expected.red(), tolerance);
    EXPECT_NEAR(qGreen(actual), expected.green(), tolerance);
    EXPECT_NEAR(qBlue(actual), expected.blue(), tolerance);
}

QColor mix(QColor top, double alpha, QColor bottom) {
    return QColor::fromRgbF(float(top.redF() * alpha + bottom.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + bottom.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + bottom.blueF() * (1 - alpha)));
}

TEST(SceneCompositorTest, TheSceneGeometryIsAsLaidOut) {
    const Stage stage;
    // Room (800 − 48) × 0.8 by (600 − 48) × 0.8; a 1 : 2 screen fills the height.
    EXPECT_NEAR(stage.scene.phoneRect.height(), 441.6, 1e-9);
    EXPECT_NEAR(stage.scene.phoneRect.minX(), 400 - 110.4, 1e-9);
}

TEST(SceneCompositorTest, BackgroundAndVideoFollowTheCamera) {
    const Stage stage;
    SceneFrame f = stage.frameWithVideo();
    QImage out = stage.draw(f);
    expectNear(out.pixel(10, 10), kBackground);
    expectNear(out.pixel(400, 300), QColor(kCompositedVideo));
    expectNear(out.pixel(280, 300), kBackground);  // left of the phone at x 289.6
    expectNear(out.pixel(300, 300), QColor(kCompositedVideo));
    // Zoomed twice on the centre, stage x 280 lands at (280 − 400) × 2 + 400 = 160.
    f.camera = {{0.5, 0.5}, 2};
    out = stage.draw(f);
    expectNear(out.pixel(150, 300), kBackground);
    expectNear(out.pixel(200, 300), QColor(kCompositedVideo));
    // No video: a black screen.
    f.video.reset();
    expectNear(stage.draw(f).pixel(400, 300), Qt::black);
}

TEST(SceneCompositorTest, PhoneVisibilityEntranceAndPhoneOnly) {
    const Stage stage;
    SceneFrame f = stage.frameWithVideo();
    f.entrance = EntranceState{{0, 0}, 1, 0.5, 0};
    expectNear(stage.draw(f).pixel(400, 300), mix(QColor(kCompositedVideo), 0.5, kBackground));
    // Moved down by 100 points, the screen's old top shows the background.
    f.entrance = EntranceState{{0, 400}, 1, 1, 0};
    expectNear(stage.draw(f).pixel(400, 150), kBackground);
    f.entrance.reset();
    f.showsPhone = false;
    expectNear(stage.draw(f).pixel(400, 300), kBackground);
    f.showsPhone = true;
    const QImage phone = stage.draw(f, true);
    EXPECT_EQ(qAlpha(phone.pixel(10, 10)), 0);
    expectNear(phone.pixel(400, 300), QColor(kCompositedVideo));
}

// Nothing is drawn beneath the video where it covers the screen whole, so every pixel
// is made anew: a picture drawn over stale contents, whole, in a part that cuts the
// screen's rounded corner, zoomed and for the phone alone, is the same whatever they were.
TEST(SceneCompositorTest, APictureNeverKeepsWhatItIsDrawnOver) {
    const Stage stage(0.5);
    SceneFrame f = stage.frameWithVideo();
    QImage video = *f.video;
    for (int y = 0; y < video.height(); y += 3)
        for (int x = 0; x < video.width(); ++x)
            video.setPixel(x, y, qRgba(x % 128, y % 128, 60, 128));
    f.video = video;
    const auto drawnOver = [&](QColor stale, bool phoneOnly, const QRect& part) {
        QImage out(800, 600, QImage::Format_ARGB32_Premultiplied);
        out.fill(stale);
        if (part.isNull())
            stage.compositor.compose(f, stage.layers, stage.scene, phoneOnly, out);
        else
            stage.compositor.composePart(f, stage.layers, stage.scene, out, part);
        return part.isNull() ? out : out.copy(part);
    };
    for (const double zoom : {1.0, 2.0}) {
        f.camera = {{0.5, 0.5}, zoom};
        for (const bool phoneOnly : {false, true}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << (phoneOnly ? ", phone only" : ""));
            EXPECT_EQ(drawnOver(Qt::magenta, phoneOnly, {}), drawnOver(Qt::green, phoneOnly, {}));
        }
        const QRect corner(250, 60, 120, 150);
        EXPECT_EQ(drawnOver(Qt::magenta, false, corner), drawnOver(Qt::green, false, corner)) << "zoom " << zoom;
        EXPECT_EQ(drawnOver(Qt::magenta, false, corner), drawnOver(Qt::green, false, {}).copy(corner)) << "zoom " << zoom;
    }
}

TEST(SceneCompositorTest, TheShadowDarkensBelowThePhoneOnlyWithIntensity) {
    const double below = Stage().scene.phoneRect.maxY() + 20;
    const Stage flat(0);
    const Stage lifted(1);
    const SceneFrame f = flat.frameWithVideo();
    expectNear(flat.draw(f).pixel(400, int(below)), kBackground);
    const QRgb shaded = lifted.draw(f).pixel(400, int(below));
    EXPECT_LT(qBlue(shaded), kBackground.blue() - 20);
}

TEST(SceneCompositorTest, PointerIsTheTouchColourAtItsFillOpacity) {
    const Stage stage;
    SceneFrame f = stage.frameWithVideo();
    f.showsPhone = false;
    f.pointer = PointerPose{{100, 100}, 1, 1, 0, 0, 1, std::nullopt};
    QImage out = stage.draw(f);
    // A pressed dot: red at 0.9 over the background, itself under a black shadow of 0.3.
    const QColor shaded = mix(Qt::black, 0.3, kBackground);
    expectNear(out.pixel(100, 100), mix(Qt::red, 0.9, shaded));
    expectNear(out.pixel(130, 100), kBackground);
    // A black contrast colour uses the black sprites; half opacity halves the dot.
    f.pointer->contrast = RGBAColor{0, 0, 0, 1};
    out = stage.draw(f);
    expectNear(out.pixel(100, 100), mix(Qt::black, 0.9, shaded));
    f.pointer->contrast.reset();
    f.pointer->opacity = 0.5;
    out = stage.draw(f);
    // The sprite (red 0.9 over black 0.3: alpha 0.93) is faded as a whole.
    const double covered = 0.5 * 0.93;
    expectNear(out.pixel(100, 100), QColor::fromRgbF(float(0.45 + (1 - covered) * kBackground.redF()),
                                                     float((1 - covered) * kBackground.greenF()),
                                                     float((1 - covered) * kBackground.blueF())));
    // Fingers are drawn the same way, even without a pointer.
    f.pointer.reset();
    f.fingers = {PointerPose{{600, 500}, 1, 1, 0, 0, 1, std::nullopt}};
    expectNear(stage.draw(f).pixel(600, 500), mix(Qt::red, 0.9, shaded));
}

TEST(SceneCompositorTest, WebcamBubbleSitsInItsPoseCutToItsShape) {
    const Stage stage;
    SceneFrame f = stage.frameWithVideo();
    f.showsPhone = false;
    QImage webcam(64, 64, QImage::Format_ARGB32_Premultiplied);
    webcam.fill(Qt::green);
    f.webcam = webcam;
    f.webcamStyle.shape = WebcamShape::circle;
    f.webcamPose = WebcamPose{{{0.5, 0.5}, {0.25, 1.0 / 3}}, 0.5, 1};
    QImage out = stage.draw(f);
    expectNear(out.pixel(500, 400), Qt::green);
    expectNear(out.pixel(403, 303), kBackground);  // the square's corner lies outside the circle
    f.webcamPose->opacity = 0.5;
    expectNear(stage.draw(f).pixel(500, 400), mix(Qt::green, 0.5, kBackground));
    // Mirrored, the left half of the picture shows on the right.
    QImage halves(64, 64, QImage::Format_ARGB32_Premultiplied);
    halves.fill(Qt::blue);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            halves.setPixel(x, y, qRgb(255, 0, 0));
    f.webcam = halves;
    f.webcamPose->opacity = 1;
    f.webcamStyle.mirrors = true;
    expectNear(stage.draw(f).pixel(540, 400), Qt::red);
    f.webcamStyle.mirrors = false;
    expectNear(stage.draw(f).pixel(540, 400), Qt::blue);
}

TEST(SceneCompositorTest, CaptionBoxDarkensBehindTheWords) {
    test::ensureGuiApplication();
    const Stage stage;
    SceneFrame f = stage.frameWithVideo();
    f.showsPhone = false;
    f.caption = CaptionState{{"Hello", "world"}, 1, 2, std::nullopt};
    f.captionStyle.look = CaptionLook::box;
    const CaptionLayout layout = layoutCaption({"Hello", "world"}, CaptionLook::box, 1, 0.12, 0.5, {800, 600});
    const QPoint inPadding(int(layout.box.left() + 0.4 * layout.fontSize), int(layout.box.center().y()));
    expectNear(stage.draw(f).pixel(inPadding), mix(Qt::black, 0.62, kBackground));
    // Half present and fading: half of that darkening.
    f.caption->presence = 0.5;
    f.captionStyle.animation = CaptionAnimation::fade;
    expectNear(stage.draw(f).pixel(inPadding), mix(Qt::black, 0.31, kBackground));
}

// A phone's full-size frame, of pixels that all differ from their neighbours.
QImage phoneFrame() {
    QImage frame(1080, 2400, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < frame.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            row[x] = qRgb((x * 7 + y * 3) & 255, (x * y) & 255, (x ^ y) & 255);
    }
    return frame;
}

// Compositors that share a frame's pictures halve it once for all, and each draws what it
// draws alone, whatever number of halvings its output needs.
TEST(SceneCompositorTest, CompositorsSharingTheFramesPicturesDrawWhatEachDrawsAlone) {
    Appearance look;
    look.backgroundKind = BackgroundKind::color;
    const ResolvedFrame phone{ResolvedFrame::Generic{GenericFrameStyle{}, std::nullopt}};
    const RecordingScene scene = RecordingScene::layout(look, phone, {800, 600}, {1080, 2400});
    const SceneLayers layers = *SceneLayers::build(scene, look, phone, {}, nullptr, {1080, 2400}, 1);
    SceneFrame frame;
    frame.phoneRect = scene.phoneRect;
    frame.video = phoneFrame();
    const auto shared = std::make_shared<SharedFramePictures>();
    SceneCompositor stage, window, alone;
    stage.shareFramePictures(shared);
    window.shareFramePictures(shared);
    for (QSize output : {QSize(800, 600), QSize(1200, 900), QSize(800, 600), QSize(320, 240)}) {
        SCOPED_TRACE(output.width());
        QImage expected(output, QImage::Format_ARGB32_Premultiplied), drawn(expected);
        alone.compose(frame, layers, scene, false, expected);
        for (SceneCompositor* compositor : {&stage, &window}) {
            drawn.fill(Qt::transparent);
            compositor->compose(frame, layers, scene, false, drawn);
            EXPECT_TRUE(drawn == expected);
        }
    }
}

TEST(SceneCompositorTest, MotionBlurAmounts) {
    EXPECT_EQ(SceneCompositor::zoomBlurAmount(0.0001, 1920), 0);
    EXPECT_NEAR(SceneCompositor::zoomBlurAmount(1, 1920), 4.8, 1e-12);
    EXPECT_NEAR(SceneCompositor::panBlurRadius({300, 400}, 1920), 5.76, 1e-12);
    EXPECT_NEAR(SceneCompositor::panBlurRadius({3, 4}, 1920), 1.5, 1e-12);
    EXPECT_EQ(SceneCompositor::panBlurRadius({1, 1}, 1920), 0);
}

}  // namespace
}  // namespace mirovan
