#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <unistd.h>

#include <filesystem>

#include "StageCanvasFixture.h"
#include "fakes/TemporaryHome.h"
#include "media/project/RecordedProject.h"
#include "media/scene/LiveAmbientOverlays.h"
#include "media/scene/paint/GradientPainter.h"
#include "model/look/CameraSettings.h"
#include "model/look/CameraSpring.h"
#include "model/look/MotionPreset.h"
#include "model/project/recording/Date.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using test::StageCanvasFixture;

// On a 1000 × 700 stage the 12-point bezel's screen is 244.886 × 544.190 points,
// centred: its top-left corner lies at (377.557, 77.905).
constexpr double kScreenLeft = 500 - 244.886 / 2;
constexpr double kScreenTop = 350 - 544.190 / 2;
constexpr double kScreenWidth = 244.886;
constexpr double kScreenHeight = 544.190;

struct StageCanvasTest : ::testing::Test, StageCanvasFixture {
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas.get(), &event);
    }
    void click(QPointF at) {
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    // A screen point given as a share of the screen, in canvas points.
    static QPointF onScreen(double x, double y) {
        return {kScreenLeft + x * kScreenWidth, kScreenTop + y * kScreenHeight};
    }
};

TEST_F(StageCanvasTest, ClicksOnThePictureBecomeTouchesInVideoPixelsAtZoomOneAndTwo) {
    makeCanvas({1000, 700});
    click(onScreen(0.25, 0.75));
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].first, AndroidTouchAction::down);
    EXPECT_EQ(touches[1].first, AndroidTouchAction::up);
    EXPECT_NEAR(touches[0].second.x, 270, 1e-3);
    EXPECT_NEAR(touches[0].second.y, 1800, 1e-3);

    // Zoomed 2× on the stage centre, the screen point 0.25 of the way from the centre
    // shows up twice as far out.
    StageCameraController& camera = stage.stageCamera();
    camera.setTarget(0.5, 0.5, 2);
    executor.advance(3s);
    ASSERT_EQ(camera.displayed.get().zoom, 2);
    touches.clear();
    click({500 + 2 * (0.25 - 0.5) * kScreenWidth * 0.5, 350 + 2 * 0.1 * kScreenHeight});
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NEAR(touches[0].second.x, 540 - 0.25 * 540, 1e-2);
    EXPECT_NEAR(touches[0].second.y, 1200 + 0.1 * 2400, 1e-2);
}

TEST_F(StageCanvasTest, ABezelPressTouchesTheNearestScreenEdge) {
    makeCanvas({1000, 700});
    const QPointF leftOfScreen(kScreenLeft - 4, kScreenTop + 0.5 * kScreenHeight);
    send(QEvent::MouseButtonPress, leftOfScreen);
    send(QEvent::MouseMove, onScreen(0.5, 0.5));
    send(QEvent::MouseButtonRelease, onScreen(0.5, 0.5), Qt::NoButton);
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].first, AndroidTouchAction::down);
    EXPECT_EQ(touches[0].second.x, 0);
    EXPECT_NEAR(touches[0].second.y, 1200, 0.5);
    EXPECT_EQ(touches[1].first, AndroidTouchAction::move);
    EXPECT_NEAR(touches[1].second.x, 540, 0.5);
    EXPECT_EQ(touches[2].first, AndroidTouchAction::up);
}

TEST_F(StageCanvasTest, ALostReleaseLiftsTheFingerAndEndsTheDrag) {
    makeCanvas({1000, 700});
    for (QEvent::Type lost : {QEvent::FocusOut, QEvent::UngrabMouse, QEvent::WindowDeactivate}) {
        touches.clear();
        send(QEvent::MouseButtonPress, onScreen(0.5, 0.5));
        if (lost == QEvent::FocusOut) {
            QFocusEvent event(QEvent::FocusOut);
            QCoreApplication::sendEvent(canvas.get(), &event);
        } else {
            QEvent event(lost);
            QCoreApplication::sendEvent(canvas.get(), &event);
        }
        ASSERT_EQ(touches.size(), 2u) << lost;
        EXPECT_EQ(touches[1].first, AndroidTouchAction::up);
        EXPECT_FALSE(canvas->pointer()->isPressed());
        EXPECT_FALSE(stage.stageCamera().isPressing);
    }

    send(QEvent::MouseButtonPress, {100, 100});
    send(QEvent::MouseMove, {150, 100});
    ASSERT_TRUE(canvas->drag());
    canvas->hide();
    EXPECT_FALSE(canvas->drag());
    EXPECT_NEAR(appearance.value().stagePhoneOffset.x, 50.0 / 1000, 1e-9);
}

TEST_F(StageCanvasTest, DraggingTheBackdropMovesThePhoneAndADoubleClickPutsItBack) {
    makeCanvas({1000, 700});
    send(QEvent::MouseButtonPress, {100, 100});
    send(QEvent::MouseMove, {101, 100});  // under the 2-point minimum
    EXPECT_FALSE(canvas->drag());
    send(QEvent::MouseMove, {204, 103});  // 4 and 3 points off the lines: snapped
    ASSERT_TRUE(canvas->drag());
    EXPECT_TRUE(canvas->drag()->snap.isHorizontallyAligned);
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0, 0}));  // stored only at the end
    send(QEvent::MouseButtonRelease, {204, 103}, Qt::NoButton);
    EXPECT_NEAR(appearance.value().stagePhoneOffset.x, 104.0 / 1000, 1e-9);
    EXPECT_EQ(appearance.value().stagePhoneOffset.y, 0);
    EXPECT_TRUE(touches.empty());

    Appearance look = appearance.value();
    look.stagePhoneScale = 0.6;
    appearance.setValue(look);
    send(QEvent::MouseButtonDblClick, {100, 100});
    EXPECT_EQ(appearance.value().stagePhoneOffset, (Point{0, 0}));
    EXPECT_EQ(appearance.value().stagePhoneScale, 0.86);
}

TEST_F(StageCanvasTest, BeforeTheFirstFrameNoTouchIsSentAndNothingIsNotANumber) {
    video = {0, 0};
    makeCanvas({1000, 700});
    click({500, 350});
    for (const auto& [action, point] : touches) {
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
    EXPECT_FALSE(canvas->layout().locatePhonePoint({500, 350}));
}

TEST_F(StageCanvasTest, HoverMovesThePointerAndIsCheckedAgainWhenTheStageMovesUnderIt) {
    makeCanvas({1000, 700});
    send(QEvent::MouseMove, {400, 300}, Qt::NoButton);
    EXPECT_EQ(canvas->pointer()->point.get(), std::optional<Point>(Point{400, 300}));
    canvas->resize(300, 200);
    EXPECT_FALSE(canvas->pointer()->point.get());  // the stage no longer reaches the mouse
}

TEST_F(StageCanvasTest, ShowsTheLooksPictureOnceReadAndNeverALinkedOne) {
    const auto folder = std::filesystem::temp_directory_path() / ("stage-canvas-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(QColor(250, 120, 10));
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "back.png").string())));
    std::filesystem::remove(folder / "linked.png");
    std::filesystem::create_symlink(folder / "back.png", folder / "linked.png");

    makeCanvas({1000, 700});
    for (const char* name : {"linked.png", "back.png"}) {
        Appearance look = appearance.value();
        look.backgroundKind = BackgroundKind::image;
        look.imagePath = (folder / name).string();
        appearance.setValue(look);
        executor.runUntilIdle();
        executor.advance(std::chrono::seconds(1));  // past the picture's fade
        const QColor shown = canvas->grab().toImage().pixelColor(40, 40);
        if (std::string(name) == "linked.png") {
            // Nothing readable: the first gradient preset shows.
            const QColor gradient = meshGradientImage(GradientPreset::preset(0), {1000, 700}).pixelColor(40, 40);
            EXPECT_NEAR(shown.red(), gradient.red(), 6);
            EXPECT_NEAR(shown.green(), gradient.green(), 6);
            EXPECT_NEAR(shown.blue(), gradient.blue(), 6);
        } else
            EXPECT_EQ(shown, QColor(250, 120, 10));
    }
    std::filesystem::remove_all(folder);
}

TEST_F(StageCanvasTest, DrawsTheQuadrantsInsideTheScreenOverTheBackground) {
    makeCanvas({1000, 700});
    const QImage shot = canvas->grab().toImage();
    const auto at = [&](QPointF p) { return shot.pixelColor(p.toPoint()); };
    EXPECT_EQ(at(onScreen(0.25, 0.25)), QColor(255, 0, 0));
    EXPECT_EQ(at(onScreen(0.75, 0.25)), QColor(0, 255, 0));
    EXPECT_EQ(at(onScreen(0.25, 0.75)), QColor(0, 0, 255));
    EXPECT_EQ(at(onScreen(0.75, 0.75)), QColor(255, 255, 255));
    const QColor background = at({40, 40});
    EXPECT_NEAR(background.redF(), 0.2, 1.0 / 255);
    EXPECT_NEAR(background.greenF(), 0.4, 1.0 / 255);
    EXPECT_NEAR(background.blueF(), 0.6, 1.0 / 255);
}

// The phone flies out below the stage when it is hidden and back up when shown, on the
// entrance spring: 1.6 times the camera feel's response, damping 0.8, starting with its
// top 24 points below the stage's bottom.
TEST_F(StageCanvasTest, AHiddenPhoneFliesOutAndAShownOneFliesBackOnTheEntranceSpring) {
    Appearance look = appearance.value();
    look.phoneEntrance = PhoneEntrance::fly;
    appearance.setValue(look);
    makeCanvas({1000, 700});
    const QPointF red = onScreen(0.25, 0.25);
    const QColor background = canvas->grab().toImage().pixelColor(40, 40);
    const auto colourAt = [&](QPointF p) { return canvas->grab().toImage().pixelColor(p.toPoint()); };
    // The first row from the top where the screen's red shows in the red quadrant's column.
    const auto redTop = [&]() -> int {
        const QImage shot = canvas->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            if (shot.pixelColor(int(red.x()), y) == QColor(255, 0, 0))
                return y;
        return -1;
    };
    const double phoneTop = canvas->layout().phoneTopLeft().y;
    const double travel = canvas->layout().stage.height() - phoneTop + 24;
    const int restingTop = redTop();
    ASSERT_NEAR(restingTop, kScreenTop, 3);

    stage.isPhonePresent = false;
    EXPECT_EQ(colourAt(red), QColor(255, 0, 0));  // it leaves from where it was
    executor.advance(3s);
    EXPECT_EQ(colourAt(red), background);

    stage.isPhonePresent = true;
    EXPECT_EQ(redTop(), -1);  // below the stage
    const double response = 1.6 * cameraFeelResponse(look.cameraFeel);
    double elapsed = 0;
    for (const double t : {0.2, 0.35}) {
        executor.advance(std::chrono::duration_cast<std::chrono::milliseconds>(Seconds(t - elapsed)));
        elapsed = t;
        const double offset = (1 - springProgress(t, response, 0.8)) * travel;
        SCOPED_TRACE(t);
        if (restingTop + offset < 700) {
            EXPECT_NEAR(redTop(), restingTop + offset, 1.5);
        }
    }
    executor.advance(3s);
    EXPECT_EQ(redTop(), restingTop);
    EXPECT_EQ(colourAt(red), QColor(255, 0, 0));
}

TEST_F(StageCanvasTest, APinchEndingAlmostAtTheWholeStageSnapsBackToIt) {
    makeCanvas({1000, 700});
    StageCameraController& camera = stage.stageCamera();
    const auto pinchTo = [&](double grown) {
        for (auto [type, value] : {std::pair{Qt::BeginNativeGesture, 0.0}, std::pair{Qt::ZoomNativeGesture, grown},
                                   std::pair{Qt::EndNativeGesture, 0.0}}) {
            QNativeGestureEvent gesture(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(500, 350),
                                        QPointF(500, 350), canvas->mapToGlobal(QPointF(500, 350)), value, QPointF());
            QCoreApplication::sendEvent(canvas.get(), &gesture);
        }
        executor.advance(3s);
        return camera.camera.get().zoom;
    };
    EXPECT_EQ(pinchTo(0.04), 1);
    EXPECT_DOUBLE_EQ(pinchTo(0.05), 1.05);
    EXPECT_FALSE(camera.pinchStartZoom.has_value());

    // Ctrl and the wheel pinch too: a notch in zooms by a tenth.
    QWheelEvent wheel(QPointF(500, 350), canvas->mapToGlobal(QPointF(500, 350)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas.get(), &wheel);
    EXPECT_NEAR(camera.camera.get().zoom, 1.05 * 1.1, 1e-9);
}

// The developer's switch in the settings draws the smart zoom's gravity centre where the
// displayed camera shows it, with a line to the camera's focus; off, nothing is drawn.
TEST_F(StageCanvasTest, TheZoomGravitySwitchMarksTheGravityCentreUnderTheCamera) {
    appearance.update([](Appearance& look) { look.zoomAim = ZoomAim::smart; });
    StageCameraController& camera = stage.stageCamera();
    const auto zoomedIn = [&](bool switchedOn) {
        settings.setBool(StageCanvas::showsZoomGravityKey, switchedOn);
        makeCanvas({1000, 700});
        EXPECT_EQ(canvas->showsZoomGravity(), switchedOn);
        camera.zoomTo(true, 1);
        executor.advance(3s);
        camera.movePointer({0.35, 0.4});
        camera.zoomTo(true, 2);
        executor.advance(3s);
        return canvas->grab().toImage();
    };
    const QImage off = zoomedIn(false);
    const QImage on = zoomedIn(true);
    ASSERT_TRUE(camera.gravityCenter);
    const StageCamera shown = camera.displayed.get();
    const Rect stageRect = canvas->layout().stage;
    // A stage point shows at the stage's middle plus its distance from the focus, zoomed.
    const auto onCanvas = [&](Point p) {
        return QPointF(stageRect.midX() + (p.x - shown.focus.x) * shown.zoom * stageRect.width(),
                       stageRect.midY() + (p.y - shown.focus.y) * shown.zoom * stageRect.height());
    };
    const QPointF marker = onCanvas(*camera.gravityCenter);
    const QPointF focus = onCanvas(shown.focus);
    ASSERT_TRUE(QRectF(0, 0, 1000, 700).contains(marker));
    const auto pixel = [](const QImage& image, QPointF at) {
        return image.pixelColor((at * image.devicePixelRatio()).toPoint());
    };
    const QColor magenta(255, 0, 200);
    EXPECT_EQ(pixel(on, marker), magenta);
    EXPECT_NE(pixel(off, marker), magenta);
    ASSERT_GT(QLineF(marker, focus).length(), 20) << "the camera leans off the gravity centre";
    const QPointF alongLine = (marker + focus) / 2;
    const QColor line = pixel(on, alongLine);
    EXPECT_GT(line.red(), 150);
    EXPECT_LT(line.green(), 110);
    EXPECT_NE(pixel(off, alongLine), line);
}

TEST_F(StageCanvasTest, ThePhonesOwnTouchesLeadThePointerStayOnThePictureAndHoldOffTheMouse) {
    makeCanvas({1000, 700});
    canvas->handlePhoneTouch({PointerEvent::Kind::down, Point{0.5, 0.5}});
    const auto& point = canvas->pointer()->point;
    ASSERT_TRUE(point.get().has_value());
    EXPECT_NEAR(point.get()->x, 500, 0.5);
    EXPECT_NEAR(point.get()->y, 350, 0.5);
    // Held still while the stage is laid out anew, the finger stays on its point of the
    // picture.
    canvas->resize(800, 700);
    canvas->relayout();
    EXPECT_NEAR(point.get()->x, 400, 0.5);
    EXPECT_NEAR(point.get()->y, 350, 0.5);
    canvas->handlePhoneTouch({PointerEvent::Kind::up, Point{0.5, 0.5}});
    canvas->handleHover(QPointF(100, 100));
    EXPECT_NEAR(point.get()->x, 400, 0.5);
    executor.advance(1300ms);
    canvas->handleHover(QPointF(100, 100));
    EXPECT_EQ(point.get(), std::optional(Point{100, 100}));
}

TEST_F(StageCanvasTest, OtherFingersJoinThePointerOnTheInteractiveCanvasOnly) {
    makeCanvas({1000, 700});
    canvas->setOtherFingers({{0.5, 0.5}});
    ASSERT_EQ(canvas->pointer()->fingers.get().size(), 1u);
    EXPECT_NEAR(canvas->pointer()->fingers.get()[0].x, 0.5, 1e-6);
    EXPECT_NEAR(canvas->pointer()->fingers.get()[0].y, 0.5, 1e-6);
    EXPECT_FALSE(canvas->pointer()->isResting.get());

    StageCanvas output(stage, executor,
                       StagePhone{hub,
                                  [this] { return video; },
                                  [this] { return rotation; },
                                  [] { return true; },
                                  [](AndroidTouchAction, Point) {},
                                  {},
                                  {},
                                  {}},
                       true);
    output.resize(1000, 700);
    output.setOtherFingers({{0.5, 0.5}});
    EXPECT_TRUE(output.pointer()->fingers.get().empty());
}

TEST_F(StageCanvasTest, ATurnedStreamShowsTheOldScreenTurningAndThenTheLandscapeLayout) {
    portrait = test::quadrantFrame();
    makeCanvas({1000, 700});
    const auto probe = [&](const QImage& shot, QPointF p) { return shot.pixelColor(p.toPoint()); };

    video = {2400, 1080};
    rotation = ScreenRotation::quarter;
    hub.publish(test::quadrantFrame(2400, 1080), 1);
    // The phone is laid out for landscape at once, but starts turned like the old outline,
    // with the old portrait picture in its screen.
    EXPECT_GT(canvas->layout().phoneSize.width, canvas->layout().phoneSize.height);
    QImage shot = canvas->grab().toImage();
    EXPECT_EQ(probe(shot, onScreen(0.25, 0.25)), QColor(255, 0, 0));
    EXPECT_EQ(probe(shot, onScreen(0.75, 0.25)), QColor(0, 255, 0));
    EXPECT_EQ(probe(shot, onScreen(0.25, 0.75)), QColor(0, 0, 255));
    EXPECT_EQ(probe(shot, onScreen(0.75, 0.75)), QColor(255, 255, 255));

    executor.advance(1s);
    shot = canvas->grab().toImage();
    const StageLayout& layout = canvas->layout();
    const Point topLeft = layout.phoneTopLeft();
    const auto onPicture = [&](double x, double y) {
        return QPointF(topLeft.x + layout.videoRect.minX() + x * layout.videoRect.width(),
                       topLeft.y + layout.videoRect.minY() + y * layout.videoRect.height());
    };
    EXPECT_EQ(probe(shot, onPicture(0.25, 0.25)), QColor(255, 0, 0));
    EXPECT_EQ(probe(shot, onPicture(0.75, 0.25)), QColor(0, 255, 0));
    EXPECT_EQ(probe(shot, onPicture(0.25, 0.75)), QColor(0, 0, 255));
    EXPECT_EQ(probe(shot, onPicture(0.75, 0.75)), QColor(255, 255, 255));
    // Where the portrait phone's top stood, the landscape phone leaves the background.
    const QColor above = probe(shot, onScreen(0.5, 0.02));
    EXPECT_NEAR(above.blueF(), 0.6, 1.0 / 255);
}

}  // namespace
}  // namespace mirovan

namespace mirovan {
namespace {

// The recording's own layout and compositor, independent of the canvas's geometry.
QImage offlinePicture(const Appearance& look, const ResolvedFrame& frame, const BackgroundPictures& pictures,
                      QSize size, const VideoFrameRef& video, std::vector<AmbientOverlay> ambient) {
    const Size videoSize{double(video->width()), double(video->height())};
    const RecordingScene scene =
        RecordingScene::layout(look, frame, {double(size.width()), double(size.height())}, videoSize);
    const auto layers = SceneLayers::build(scene, look, frame, pictures, nullptr, videoSize, 1);
    SceneFrame picture;
    picture.phoneRect = scene.phoneRect;
    picture.ambient = std::move(ambient);
    picture.video = QImage(video->data(), video->width(), video->height(), video->bytesPerRow(),
                           QImage::Format_ARGB32_Premultiplied);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    SceneCompositor().compose(picture, *layers, scene, false, target);
    return target;
}

// The canvas's picture and the offline painter's for the same look and frame differ by
// at most a level on average and eight at any pixel.
// `pictures` are the background pictures the canvas is handed. With `lightAt`, the
// light over the background moves with the clock: the offline picture takes it as it
// stood at each of its frames while the canvas drew, and the closest one counts.
void expectSamePictureAsOffline(StageCanvas& canvas, const Appearance& look, const BackgroundPictures& pictures,
                                const ResolvedFrame& frame, const std::vector<AmbientOverlay>& light,
                                const std::string& label,
                                const std::function<std::vector<AmbientOverlay>(double)>& lightAt = nullptr) {
    const double before = Date::now().secondsSinceReferenceDate;
    const QImage shown = canvas.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const double after = Date::now().secondsSinceReferenceDate;
    std::vector<std::vector<AmbientOverlay>> lights{light};
    if (lightAt) {
        lights.clear();
        // A quarter of a frame apart: under load the canvas's own clock falls anywhere
        // between two frames' times, and half a frame of motion can move an edge by more
        // than the tolerance.
        constexpr double kStep = 1.0 / 240;
        for (double time = before; time < after + kStep; time += kStep)
            lights.push_back(lightAt(std::min(time, after)));
    }
    double mean = 1e9;
    int largest = 1 << 20;
    for (const auto& candidate : lights) {
        const QImage offline = offlinePicture(look, frame, pictures, {400, 300}, test::quadrantFrame(), candidate)
                                   .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), offline.size());
        double total = 0;
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = offline.pixel(x, y);
                for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                    total += std::abs(d);
                    worst = std::max(worst, std::abs(d));
                }
            }
        }
        const double candidateMean = total / (3.0 * shown.width() * shown.height());
        if (candidateMean < mean) {
            mean = candidateMean;
            largest = worst;
        }
    }
    EXPECT_LE(mean, 1.0) << label;
    EXPECT_LE(largest, 8) << label;
}

TEST_F(StageCanvasTest, DrawsTheSamePictureAsTheOfflinePainterForEveryBackgroundAndBezel) {
    for (BackgroundKind kind : {BackgroundKind::color, BackgroundKind::gradient, BackgroundKind::ambient,
                                BackgroundKind::wallpaper, BackgroundKind::motion}) {
        for (double bezel : {0.0, 7.0, 16.0}) {
            Appearance look = appearance.value();
            look.backgroundKind = kind;
            look.gradientIndex = 3;
            look.genericFrame.bezel = bezel;
            look.shadowIntensity = 0.6;
            look.frameSelection = FrameSelection::generic();
            appearance.setValue(look);
            makeCanvas({400, 300});
            // The ambient light's pictures, once its worker has drawn them, go to both.
            std::vector<AmbientOverlay> light;
            if (kind == BackgroundKind::ambient) {
                ASSERT_TRUE(executor.runUntil([&] { return ambient.glowImage() && !ambient.isBusy(); }));
                const AmbientFrame& glow = *ambient.glowImage();
                light.push_back({glow.image, glow.previous, glow.progress(ambient.now()),
                                 canvas->layout().glowRect(look.ambientIntensity), false,
                                 ambient.roleOpacity(AmbientStyle::glow, ambient.now())});
            }
            // The moving background as the stage draws it, at a pixel a point.
            std::function<std::vector<AmbientOverlay>(double)> moving;
            if (kind == BackgroundKind::motion)
                moving = [&](double time) {
                    return liveMotionOverlays(look, *stage.recordingSource().scene(), time, 1);
                };
            expectSamePictureAsOffline(*canvas, look, stage.backgroundPictures().pictures(look),
                                       {ResolvedFrame::Generic{look.genericFrame, std::nullopt}}, light,
                                       std::to_string(static_cast<int>(kind)) + " bezel " + std::to_string(bezel),
                                       moving);
        }
    }
}

TEST_F(StageCanvasTest, DrawsTheSamePictureAsTheOfflinePainterInAnEmulatorSkin) {
    Appearance look = appearance.value();
    look.frameSelection = FrameSelection::skin("pixel_test");
    look.shadowIntensity = 0.6;
    appearance.setValue(look);
    makeCanvas({400, 300});
    // The skin's picture and masks are read in the background; the canvas lays out again
    // when they arrive.
    FrameViewerState viewer;
    viewer.videoSize = video;
    ResolvedFrame frame;
    ASSERT_TRUE(executor.runUntil([&] {
        frame = frames.resolvedFrame(viewer, look);
        const auto* skin = std::get_if<ResolvedFrame::Skin>(&frame.frame);
        return skin && skin->images.masks;
    }));
    executor.runUntilIdle();
    expectSamePictureAsOffline(*canvas, look, stage.backgroundPictures().pictures(look), frame, {}, "skin");
}

// On the "Automatic" frame a phone whose model has a skin is drawn in it, once a
// connection names the model, and the recording's pictures take the same frame.
TEST_F(StageCanvasTest, TheAutomaticFrameDrawsTheSkinOfThePhonesModelLikeTheRecording) {
    Appearance look = appearance.value();
    look.frameSelection = FrameSelection::automatic();
    look.shadowIntensity = 0.6;
    appearance.setValue(look);
    device.videoSize = video;
    makeCanvas({400, 300});
    executor.runUntilIdle();
    expectSamePictureAsOffline(*canvas, look, stage.backgroundPictures().pictures(look),
                               {ResolvedFrame::Generic{look.genericFrame, std::nullopt}}, {}, "no model yet");

    device.deviceModel = std::string("Pixel Test");
    // Only the canvas asks for the skin's picture and masks, read in the background; the
    // new frame springs into place.
    executor.runUntilIdle();
    executor.advance(std::chrono::seconds(1));
    const ResolvedFrame frame = frames.resolvedFrame(frameViewerOf(device), look);
    const auto* skin = std::get_if<ResolvedFrame::Skin>(&frame.frame);
    ASSERT_TRUE(skin && skin->images.masks);
    EXPECT_EQ(skin->skin.id, "pixel_test");
    expectSamePictureAsOffline(*canvas, look, stage.backgroundPictures().pictures(look), frame, {}, "the model's skin");

    const auto scene = stage.recordingSource().scene();
    ASSERT_TRUE(scene);
    const auto recorded = stage.recordingSource().layers(*scene, 1);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->chromeKey.frameName, DeviceSkin::displayName("pixel_test"));
}

// A screenshot is drawn from the same pictures as the stage: the look's own picture, the
// desktop wallpaper and the moving background each reach the saved file.
TEST_F(StageCanvasTest, AScreenshotShowsTheLooksPictureTheWallpaperAndTheMotionBackground) {
    apptest::TemporaryHome home;
    const std::filesystem::path pictures = std::filesystem::path(std::getenv("HOME")) / "Pictures" / "Mirovan";
    const auto screenshot = [&] {
        std::filesystem::remove_all(pictures);
        stage.saveScreenshot();
        EXPECT_FALSE(stage.recorder().failure.get());
        QImage shot;
        if (std::filesystem::exists(pictures))
            for (const auto& entry : std::filesystem::directory_iterator(pictures))
                shot = QImage(QString::fromStdString(entry.path().string()));
        return shot.convertToFormat(QImage::Format_RGB32);
    };
    const auto expectQuarters = [](const QImage& shot, const char* which) {
        ASSERT_FALSE(shot.isNull()) << which;
        const QImage picture = test::quarteredPicture();
        for (const auto& [x, y] : {std::pair{0.05, 0.05}, {0.95, 0.05}, {0.05, 0.95}, {0.95, 0.95}})
            EXPECT_EQ(test::colourAt(shot, x, y), test::colourAt(picture, x, y)) << which << " at " << x << ", " << y;
    };
    Appearance look = appearance.value();
    look.wallpaperBlur = 0;
    look.backgroundKind = BackgroundKind::image;
    look.imagePath = test::saveQuarteredPicture(std::filesystem::path(std::getenv("HOME")) / "Backdrop.png");
    appearance.setValue(look);
    makeCanvas({800, 600});  // the picture's shape: it covers the stage corner to corner
    expectQuarters(screenshot(), "the look's picture");

    wallpaper.image = std::make_shared<const QImage>(test::quarteredPicture());
    wallpaper.isLoaded = true;
    look.backgroundKind = BackgroundKind::wallpaper;
    appearance.setValue(look);
    expectQuarters(screenshot(), "the wallpaper");

    // The moving background is drawn over its preset's base colour.
    look.backgroundKind = BackgroundKind::motion;
    appearance.setValue(look);
    const QImage moving = screenshot();
    ASSERT_FALSE(moving.isNull());
    const RGBAColor base = MotionPreset::preset(look.motionIndex).base;
    int differing = 0;
    for (const auto& [x, y] : {std::pair{0.05, 0.05}, {0.95, 0.05}, {0.05, 0.95}, {0.95, 0.95}}) {
        const QColor seen = test::colourAt(moving, x, y);
        differing += std::abs(seen.redF() - base.red) + std::abs(seen.greenF() - base.green) +
                         std::abs(seen.blueF() - base.blue) >
                     0.05;
    }
    EXPECT_GT(differing, 0) << "only the base colour, without the moving picture";

    // The ambient light around the phone, as the stage shows it, and hidden with the phone.
    look.backgroundKind = BackgroundKind::ambient;
    appearance.setValue(look);
    executor.advance(std::chrono::seconds(1));  // the light samples the picture on its own clock
    ASSERT_TRUE(executor.runUntil([&] { return ambient.glowImage() && !ambient.isBusy(); }));
    const auto scene = stage.recordingSource().scene();
    ASSERT_TRUE(scene);
    PointerMotion motion;
    const auto glowOf = [&]() -> std::optional<AmbientOverlay> {
        for (const AmbientOverlay& overlay : stage.recordingSource().frame(*scene, motion, 0).ambient)
            if (!overlay.fills)
                return overlay;
        return std::nullopt;
    };
    const auto glow = glowOf();
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->image.cacheKey(), ambient.glowImage()->image.cacheKey());
    const Rect expected = canvas->layout().glowRect(look.ambientIntensity);
    EXPECT_NEAR(glow->rect.minX(), expected.minX(), 1e-6);
    EXPECT_NEAR(glow->rect.width(), expected.width(), 1e-6);
    EXPECT_GT(glow->opacity, 0);
    stage.togglePhone();
    ASSERT_TRUE(glowOf());
    EXPECT_EQ(glowOf()->opacity, 0) << "no light without the phone";
}

}  // namespace
}  // namespace mirovan
