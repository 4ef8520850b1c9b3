#include "editor/preview/EditorPreview.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include "editor/preview/AspectMorphView.h"
#include "editor/preview/CaptionEditField.h"
#include "editor/preview/CaptionOverlay.h"
#include "editor/preview/FramingBox.h"
#include "editor/preview/PreviewZoomBadge.h"
#include "editor/preview/TakeRecordingOverlay.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/TimelineHeader.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowX11Fixture.h"
#include "media/scene/paint/StageBackgroundContent.h"
#include "ui/StageBackgroundView.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;
using x11test::xdotool;

// The preview's overlays driven by real pointer and wheel events through XTEST, under
// Xvfb with the xcb platform.
class EditorPreviewX11Test : public editortest::EditorWindowX11Fixture {
protected:
    void SetUp() override {
        EditorWindowX11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The renderer is built on the editor's workers.
        ASSERT_TRUE(pump([&] { return editor().placement().has_value(); }));
    }

    // Runs the editor's own queue beside the event loop until `done` holds.
    bool pump(const std::function<bool()>& done) {
        return x11test::pumpUntil([&] {
            executor.runUntilIdle();
            return done();
        });
    }
    EditorPreview& preview() { return window->view()->preview(); }

    // Lets the event loop and the editor's queue take in what was sent.
    void settle() {
        x11test::pumpUntil(
            [&] {
                executor.runUntilIdle();
                return false;
            },
            std::chrono::milliseconds(60));
    }
    // A change of the document can lay the window out again a moment later (lanes, the
    // inspector), so positions are read only once `widget` has stopped moving.
    void waitUntilStill(const QWidget* widget) {
        QRect last;
        for (int tries = 0; tries < 50; ++tries) {
            settle();
            const QRect now(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            if (now == last)
                return;
            last = now;
        }
    }
    static QString number(double value) { return QString::number(static_cast<int>(std::lround(value))); }
    void moveTo(const QWidget* widget, QPointF at) {
        const QPoint global = widget->mapToGlobal(at.toPoint());
        xdotool({"mousemove", "--sync", number(global.x()), number(global.y())});
    }
    // A press, moves in steps and a release, as a hand drags; `during` looks on before the release.
    void drag(const QWidget* widget, QPointF from, QPointF to, const std::function<void()>& during = {}) {
        moveTo(widget, from);
        xdotool({"mousedown", "1"});
        for (int step = 1; step <= 6; ++step) {
            moveTo(widget, from + (to - from) * step / 6.0);
            settle();
        }
        if (during)
            during();
        xdotool({"mouseup", "1"});
    }
};

// A picture of the whole window: the preview shows the look's background at its own
// colour, undimmed while nothing is selected, above the timeline.
TEST_F(EditorPreviewX11Test, TheWholeWindowShowsTheLooksColourInThePreviewAboveTheTimeline) {
    editor().look().update([](Appearance& look) {
        look.backgroundKind = BackgroundKind::color;
        look.color = {0.2, 0.4, 0.6, 1};
    });
    waitUntilStill(&preview());
    const QRectF frame = preview().frameRect();
    const QPoint beside = preview().mapToGlobal(QPointF(frame.left() + 8, frame.center().y()).toPoint());
    const auto pixelBeside = [&] {
        return window->screen()->grabWindow(0, beside.x(), beside.y(), 1, 1).toImage().pixel(0, 0);
    };
    // The preview draws the new look's layers a moment later, on the editor's clock.
    const QColor look(51, 102, 153);
    pump([&] {
        executor.advance(std::chrono::milliseconds(50));
        const QRgb pixel = pixelBeside();
        return std::abs(qRed(pixel) - look.red()) <= 3 && std::abs(qGreen(pixel) - look.green()) <= 3 &&
               std::abs(qBlue(pixel) - look.blue()) <= 3;
    });
    const QRgb pixel = pixelBeside();
    EXPECT_NEAR(qRed(pixel), look.red(), 3);
    EXPECT_NEAR(qGreen(pixel), look.green(), 3);
    EXPECT_NEAR(qBlue(pixel), look.blue(), 3);
    const auto shot = std::filesystem::temp_directory_path() / "mirovan-editor-window.png";
    window->screen()->grabWindow(0).copy(window->frameGeometry()).save(QString::fromStdString(shot.string()));
    RecordProperty("screenshot", shot.string());
    const QWidget& timeline = window->view()->timeline();
    EXPECT_TRUE(timeline.isVisible());
    EXPECT_GE(timeline.mapToGlobal(QPoint(0, 0)).y(), preview().mapToGlobal(frame.bottomLeft().toPoint()).y());
}

TEST_F(EditorPreviewX11Test, DraggingAZoomCornerReframesItInOneUndoStepThatClosingSaves) {
    editor().setPlayhead(2);
    editor().zooms().addZoomAtPlayhead();
    const ZoomBlock before = *editor().zooms().selectedZoom();
    FramingBox* box = preview().framingBox();
    ASSERT_TRUE(pump([&] { return box->isVisible(); }));
    waitUntilStill(box);
    const std::size_t steps = editor().history().undoStack.size();
    const QRectF frame = box->frameRect();
    // Just inside the corner, where the handle is.
    const QPointF corner = frame.bottomRight() - QPointF(2, 2);
    drag(box, corner, corner - QPointF(frame.width() / 4, frame.height() / 4));
    ASSERT_TRUE(pump([&] { return editor().history().undoStack.size() == steps + 1; }));
    const ZoomBlock after = *editor().zooms().selectedZoom();
    EXPECT_GT(after.zoom, before.zoom);
    EXPECT_TRUE(after.isManual);
    EXPECT_NE(after.target, before.target);
    settle();
    EXPECT_EQ(editor().history().undoStack.size(), steps + 1) << "the whole drag is one step";

    const std::filesystem::path project = window->model()->bundle().url() / "project.json";
    window->close();
    ASSERT_TRUE(pump([&] { return window->model()->isClosed(); }));
    EXPECT_NE(editortest::readText(project).find("\"isManual\":true"), std::string::npos);
}

TEST_F(EditorPreviewX11Test, ACaptionDraggedToTheMiddleIsCentredWithTheGuide) {
    CaptionLine line;
    line.start = 0;
    line.end = 5;
    line.text = "Tap the button to begin";
    editor().edit(std::nullopt, [&](ProjectEdits& edits) {
        edits.captions = {line};
        edits.captionStyle.horizontal = 0.3;
    });
    editor().setPlayhead(1);
    CaptionOverlay* caption = preview().captionOverlay();
    ASSERT_TRUE(pump([&] { return caption->captionBox().has_value(); })) << "the renderer lays the caption out";
    waitUntilStill(caption);
    const std::size_t steps = editor().history().undoStack.size();
    const QPointF from = caption->captionBox()->center();
    const QPointF to = from + QPointF(0.2 * caption->width() + 1, 0);
    bool guideShown = false;
    double horizontalWhileDragging = 0;
    drag(caption, from, to, [&] {
        pump([&] { return caption->showsCentreGuide(); });
        guideShown = caption->showsCentreGuide();
        horizontalWhileDragging = editor().edits().captionStyle.horizontal;
    });
    EXPECT_TRUE(guideShown);
    EXPECT_EQ(horizontalWhileDragging, 0.5);
    ASSERT_TRUE(pump([&] { return !caption->showsCentreGuide(); }));
    EXPECT_EQ(editor().edits().captionStyle.horizontal, 0.5);
    EXPECT_EQ(editor().history().undoStack.size(), steps + 1);
}

TEST_F(EditorPreviewX11Test, CtrlWheelMagnifiesWithItsBadgeAndTheWheelThenPans) {
    waitUntilStill(&preview());
    const QPointF centre = preview().rect().center();
    moveTo(&preview(), centre + QPointF(100, 0));
    // Button 4 is the wheel turned away from the user.
    xdotool({"keydown", "ctrl", "click", "--repeat", "4", "--delay", "30", "4", "keyup", "ctrl"});
    ASSERT_TRUE(pump([&] { return preview().magnification() > 1.4; }));
    EXPECT_NEAR(preview().magnification(), 1.4641, 1e-9);
    EXPECT_FALSE(preview().zoomBadge()->isHidden());
    EXPECT_EQ(preview().zoomBadge()->text(), QStringLiteral("146%"));
    EXPECT_EQ(preview().zoomBadge()->toolTip(), QStringLiteral("Fit the whole frame"));
    // On its capsule in the top-trailing corner, 12 points in.
    const QRect badge = preview().zoomBadge()->geometry();
    EXPECT_EQ(badge.top(), 12);
    EXPECT_EQ(preview().width() - badge.right() - 1, 12);
    settle();
    const QPoint edge = preview().zoomBadge()->mapToGlobal(QPoint(badge.width() / 2, 1));
    const QPoint text = preview().zoomBadge()->mapToGlobal(QPoint(badge.width() - 14, badge.height() / 2));
    const QImage screen = window->screen()->grabWindow(0).toImage();
    EXPECT_NE(screen.pixel(edge), screen.pixel(text)) << "a capsule holding its percentage";
    const Point before = preview().pan();
    xdotool({"click", "5"});
    EXPECT_TRUE(pump([&] { return preview().pan() != before; })) << "the plain wheel pans a magnified frame";
    EXPECT_NEAR(preview().magnification(), 1.4641, 1e-9);
}

// A double click opens the caption's field in place; typed words wrap onto more lines
// (at most four) while the field stays centred on the caption, and Return commits them.
TEST_F(EditorPreviewX11Test, TheCaptionFieldWrapsTypedWordsOntoUpToFourCenteredLines) {
    CaptionLine line;
    line.start = 0;
    line.end = 5;
    line.text = "Tap";
    editor().edit(std::nullopt, [&](ProjectEdits& edits) { edits.captions = {line}; });
    editor().setPlayhead(1);
    CaptionOverlay* caption = preview().captionOverlay();
    ASSERT_TRUE(pump([&] { return caption->captionBox().has_value(); }));
    waitUntilStill(caption);
    const QPointF centre = caption->captionBox()->center();
    moveTo(caption, centre);
    xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(pump([&] { return caption->editField() && caption->editField()->hasFocus(); }));
    CaptionEditField* field = caption->editField();
    settle();
    EXPECT_EQ(field->lineCount(), 1);
    EXPECT_GE(field->width(), 220) << "a short caption still gets a field 220 points wide";
    const int oneLine = field->height();

    xdotool({"type", "--delay", "5", " the blue button at the bottom of the screen to begin"});
    ASSERT_TRUE(pump([&] { return field->text().endsWith(QStringLiteral("begin")); }));
    settle();
    EXPECT_GT(field->lineCount(), 1);
    EXPECT_GT(field->height(), oneLine) << "the field grows with the wrapped lines";
    EXPECT_NEAR(field->geometry().center().y(), centre.y(), 1.5) << "it grows round the caption's centre";
    // The field's dark fill behind the text, not the picture.
    const QPoint inside = field->mapToGlobal(QPoint(4, field->height() / 2));
    const QRgb fill = window->screen()->grabWindow(0, inside.x(), inside.y(), 1, 1).toImage().pixel(0, 0);
    EXPECT_LT(qRed(fill) + qGreen(fill) + qBlue(fill), 3 * 90);

    const QString longer = QStringLiteral(" and then wait for the phone to show the list of every song it holds");
    xdotool({"type", "--delay", "5", longer});
    ASSERT_TRUE(pump([&] { return field->text().endsWith(QStringLiteral("holds")); }));
    settle();
    const double lineHeight = QFontMetricsF(field->font()).lineSpacing();
    EXPECT_GT(field->lineCount(), CaptionEditField::kMaxLines);
    EXPECT_LE(field->height(), std::ceil(CaptionEditField::kMaxLines * lineHeight) + 12) << "four lines at most";

    xdotool({"key", "Return"});
    ASSERT_TRUE(pump([&] { return !editor().view.editingCaption.get(); }));
    EXPECT_EQ(editor().edits().captions[0].text,
              "Tap the blue button at the bottom of the screen to begin" + longer.toStdString());
}

// A recording camera take shows the camera's live picture inside its red-outlined bubble.
TEST_F(EditorPreviewX11Test, ARecordingTakeShowsTheCamerasLivePictureInItsBubble) {
    // A camera whose every picture is magenta.
    struct MagentaCamera final : TakeRecorder {
        std::vector<std::string> start(const std::string&, bool) override { return {}; }
        double startedAt() const override { return 0; }
        Task<Recording> finish() override { co_return Recording{}; }
        VideoFrameRef latestPicture() const override {
            std::vector<uint8_t> pixels(64 * 48 * 4);
            for (std::size_t i = 0; i < pixels.size(); i += 4) {
                pixels[i] = 255;  // blue
                pixels[i + 2] = 255;  // red
                pixels[i + 3] = 255;
            }
            return std::make_shared<VideoFrame>(64, 48, 64 * 4, std::move(pixels));
        }
    };
    const std::filesystem::path bundle = window->model()->bundle().url();
    window->close();
    window.reset();
    EditorWindow::Services withCamera = services();
    withCamera.makeTakeRecorder = [](const ProjectBundle&) { return std::make_unique<MagentaCamera>(); };
    window = std::make_unique<EditorWindow>(withCamera, bundle);
    window->resize(1320, 880);
    window->move(0, 0);
    window->show();
    ASSERT_TRUE(pump([&] { return editor().placement().has_value(); }));
    editor().edit(std::nullopt, [](ProjectEdits& edits) { edits.webcam.isVisible = true; });
    TakeRecordingOverlay* take = preview().takeOverlay();
    editor().takes().startTake();
    ASSERT_TRUE(pump([&] { return editor().takes().takeState().get().phase == TakeState::Phase::countingDown; }));
    waitUntilStill(take);
    const auto pixelAt = [&](QPointF at) {
        const QPoint global = take->mapToGlobal(at.toPoint());
        return window->screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixel(0, 0);
    };
    const auto isMagenta = [](QRgb pixel) { return qRed(pixel) > 230 && qGreen(pixel) < 30 && qBlue(pixel) > 230; };
    ASSERT_FALSE(take->bubbleRect().isEmpty());
    EXPECT_FALSE(isMagenta(pixelAt(take->bubbleRect().center()))) << "no picture before the camera runs";
    executor.advance(std::chrono::seconds(3));
    ASSERT_TRUE(pump([&] { return editor().takes().takeState().get().phase == TakeState::Phase::recording; }));
    QRgb inside = 0;
    EXPECT_TRUE(pump([&] {
        inside = pixelAt(take->bubbleRect().center());
        return isMagenta(inside);
    })) << "the bubble shows the camera: "
        << std::hex << inside;
    // Beside the bubble the preview shows through.
    EXPECT_FALSE(isMagenta(pixelAt(take->bubbleRect().topLeft() - QPointF(12, 12))));
    editor().takes().startTake();  // stop
    pump([&] { return editor().takes().takeState().get().phase == TakeState::Phase::idle; });
}

// The `bubble` shape's outline moves with time: during the countdown its pixels change
// from one moment to the next, while a circle stands still and is not redrawn.
TEST_F(EditorPreviewX11Test, ABubbleShapedTakeOutlineMovesDuringTheCountdownAndACircleRests) {
    editor().edit(std::nullopt, [](ProjectEdits& edits) {
        edits.webcam.isVisible = true;
        edits.webcam.shape = WebcamShape::bubble;
    });
    TakeRecordingOverlay* take = preview().takeOverlay();
    editor().takes().startTake();
    ASSERT_TRUE(pump([&] { return editor().takes().takeState().get().phase == TakeState::Phase::countingDown; }));
    waitUntilStill(take);
    ASSERT_FALSE(take->bubbleRect().isEmpty());
    const auto bubbleOnScreen = [&] {
        const QRect area(take->mapToGlobal(take->bubbleRect().topLeft().toPoint()), take->bubbleRect().size().toSize());
        return window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    };
    const QImage first = bubbleOnScreen();
    EXPECT_TRUE(pump([&] { return bubbleOnScreen() != first; })) << "the outline stands still";
    EXPECT_EQ(take->frameInterval(), 16);

    editor().edit(std::nullopt, [](ProjectEdits& edits) { edits.webcam.shape = WebcamShape::circle; });
    settle();
    EXPECT_EQ(take->frameInterval(), 0) << "a circle is redrawn on every frame";
    editor().takes().startTake();  // stop
    pump([&] { return editor().takes().takeState().get().phase == TakeState::Phase::idle; });
}

// Changing the canvas to portrait: the frame springs to its new shape while the stage
// background and the phone, drawn alone at its new place, stand in for the old picture;
// once a picture of the new shape is on show they give way.
TEST_F(EditorPreviewX11Test, ANewCanvasShapeMorphsTheFrameWithThePhoneAtItsNewPlace) {
    editor().look().update([](Appearance& look) {
        look.backgroundKind = BackgroundKind::color;
        look.color = {0.2, 0.4, 0.6, 1};
    });
    waitUntilStill(&preview());
    pump([&] {
        executor.advance(std::chrono::milliseconds(50));
        return editor().stillPreview().previewAspect().get().has_value();
    });
    const double before = preview().frameRect().width() / preview().frameRect().height();
    editor().editAspect(CanvasAspect::portrait);
    AspectMorphView* morph = preview().morphView();
    ASSERT_TRUE(preview().isMorphing());
    EXPECT_TRUE(morph->isVisible()) << "the morph view comes at once";
    ASSERT_TRUE(morph->phone().has_value()) << "the phone drawn alone at the playhead";
    EXPECT_FALSE(morph->phone()->image.isNull());

    // Midway the frame's shape lies between the two, and the phone stands where the
    // frame's shape puts it.
    std::vector<double> shapes;
    bool sawPhone = false;
    x11test::pumpUntil(
        [&] {
            const QRectF frame = preview().frameRect();
            shapes.push_back(frame.width() / frame.height());
            if (!sawPhone && morph->isVisible() && !morph->phoneFrame().isEmpty()) {
                const QRectF phone = morph->phoneFrame();
                const QPoint centre = morph->mapToGlobal(phone.center().toPoint());
                const QPoint corner = morph->mapToGlobal(QPoint(6, morph->height() / 2));
                const QImage screen = window->screen()->grabWindow(0).toImage();
                const QRgb ground = screen.pixel(corner);
                sawPhone = std::abs(qRed(ground) - 51) <= 4 && std::abs(qBlue(ground) - 153) <= 4 &&
                           screen.pixel(centre) != ground;
            }
            return !preview().isMorphing();
        },
        std::chrono::seconds(3));
    ASSERT_FALSE(preview().isMorphing());
    EXPECT_TRUE(sawPhone) << "the background with the phone over it";
    EXPECT_TRUE(std::any_of(shapes.begin(), shapes.end(), [&](double shape) {
        return shape < before - 0.05 && shape > 9.0 / 16 + 0.05;
    })) << "the frame passes through the shapes between";
    EXPECT_NEAR(preview().frameRect().width() / preview().frameRect().height(), 9.0 / 16, 0.01);
    // The renderer draws the new shape a moment later; then the morph view is gone.
    EXPECT_TRUE(pump([&] {
        executor.advance(std::chrono::milliseconds(50));
        return morph->isHidden();
    }));
    EXPECT_NEAR(*editor().stillPreview().previewAspect().get(), 9.0 / 16, 0.02);
}

// The morph's background is the look's own, drawn at the frame's new size: a gradient
// laid out afresh for the portrait frame, not the landscape picture stretched over it.
TEST_F(EditorPreviewX11Test, TheMorphDrawsTheLooksBackgroundAtTheFramesNewSize) {
    Appearance look = editor().edits().look;
    look.backgroundKind = BackgroundKind::gradient;
    look.gradientIndex = 3;
    editor().look().update([&](Appearance& edited) { edited = look; });
    waitUntilStill(&preview());
    pump([&] {
        executor.advance(std::chrono::milliseconds(50));
        return editor().stillPreview().previewAspect().get().has_value();
    });
    editor().editAspect(CanvasAspect::portrait);
    AspectMorphView* morph = preview().morphView();
    ASSERT_TRUE(morph->isVisible());
    // Without the editor's queue no picture of the new shape comes, so the morph stays
    // once the spring has settled.
    ASSERT_TRUE(x11test::pumpUntil([&] { return !preview().isMorphing(); }, std::chrono::seconds(3)));
    settle();
    ASSERT_TRUE(morph->isVisible()) << "it waits for a picture of the new shape";
    EXPECT_EQ(morph->background().look(), editor().edits().look);

    QImage expected(morph->size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&expected);
        StageBackgroundContent(editor().edits().look, {}).paint(painter, QRectF(expected.rect()));
    }
    const QImage screen = window->screen()->grabWindow(0).toImage();
    const QRectF phone = morph->phoneFrame();
    ASSERT_FALSE(phone.isEmpty()) << "the phone stands over the background";
    ASSERT_TRUE(morph->phone());
    int compared = 0;
    // The phone picture's margin is clear: the background shows there, round the phone.
    const QImage& picture = morph->phone()->image;
    const auto coversBackground = [&](QPoint at) {
        const QPointF inPicture = (QPointF(at) - phone.topLeft()) * (picture.width() / phone.width());
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint p = inPicture.toPoint() + QPoint(dx, dy);
                if (picture.rect().contains(p) && qAlpha(picture.pixel(p)) > 0)
                    return true;
            }
        return false;
    };
    // Round the phone, clear of the frame's rounded corners.
    const QRectF inside = QRectF(morph->rect()).adjusted(3, 3, -3, -3);
    for (int gx = 0; gx <= 24; ++gx)
        for (int gy = 0; gy <= 36; ++gy) {
            const QPoint at =
                (inside.topLeft() + QPointF(inside.width() * gx / 24, inside.height() * gy / 36)).toPoint();
            const bool corner =
                (at.x() < 20 || at.x() > morph->width() - 20) && (at.y() < 20 || at.y() > morph->height() - 20);
            if (corner || coversBackground(at))
                continue;
            const QRgb shown = screen.pixel(morph->mapToGlobal(at));
            const QRgb drawn = expected.pixel(at);
            EXPECT_NEAR(qRed(shown), qRed(drawn), 4) << at.x() << "," << at.y();
            EXPECT_NEAR(qGreen(shown), qGreen(drawn), 4) << at.x() << "," << at.y();
            EXPECT_NEAR(qBlue(shown), qBlue(drawn), 4) << at.x() << "," << at.y();
            ++compared;
        }
    EXPECT_GT(compared, 20) << "points of background round the phone";
    const auto shot = std::filesystem::temp_directory_path() / "mirovan-aspect-morph.png";
    screen.copy(QRect(morph->mapToGlobal(QPoint(0, 0)), morph->size())).save(QString::fromStdString(shot.string()));
    RecordProperty("screenshot", shot.string());

    // Once the picture of the new shape is on show, the morph fades out.
    EXPECT_TRUE(pump([&] {
        executor.advance(std::chrono::milliseconds(50));
        return morph->isHidden();
    }));
}

// A window lying over the preview gets the wheel turned over it; the preview under it
// neither pans nor magnifies.
TEST_F(EditorPreviewX11Test, AWheelOverAWindowCoveringThePreviewLeavesThePreviewAlone) {
    waitUntilStill(&preview());
    const QPointF centre = preview().rect().center();
    moveTo(&preview(), centre);
    xdotool({"keydown", "ctrl", "click", "--repeat", "4", "--delay", "30", "4", "keyup", "ctrl"});
    ASSERT_TRUE(pump([&] { return preview().magnification() > 1.4; }));

    struct WheelCounter : QWidget {
        int wheels = 0;
        void wheelEvent(QWheelEvent* event) override {
            ++wheels;
            event->accept();
        }
    } cover;
    cover.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover.setGeometry(QRect(preview().mapToGlobal(centre.toPoint()) - QPoint(100, 100), QSize(200, 200)));
    cover.show();
    ASSERT_TRUE(pump([&] { return cover.windowHandle() && cover.windowHandle()->isExposed(); }));
    moveTo(&preview(), centre + QPointF(5, 5));
    settle();
    const Point pan = preview().pan();
    const double magnification = preview().magnification();
    xdotool({"click", "5"});
    ASSERT_TRUE(pump([&] { return cover.wheels >= 1; })) << "the covering window gets its wheel";
    xdotool({"keydown", "ctrl", "click", "4", "keyup", "ctrl"});
    ASSERT_TRUE(pump([&] { return cover.wheels >= 2; }));
    settle();
    EXPECT_EQ(preview().pan(), pan);
    EXPECT_EQ(preview().magnification(), magnification);

    cover.hide();
    moveTo(&preview(), centre);
    settle();
    xdotool({"click", "5"});
    EXPECT_TRUE(pump([&] { return preview().pan() != pan; })) << "uncovered, the wheel pans again";
}

}  // namespace
}  // namespace mirovan
