#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/preview/CaptionOverlay.h"
#include "editor/preview/EditorPreview.h"
#include "editor/preview/FramingBox.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/TimelineHeader.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "fakes/X11TestInput.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;
using x11test::xdotool;

// Runs under Xvfb with the xcb platform (its own CTest entry): real X key events, read
// by their key codes, reach the editor's key map.
class EditorWindowX11Test : public ::testing::Test, protected editortest::WindowFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        window = std::make_unique<EditorWindow>(services(), editortest::makeBundle(folder.path(), 10).url());
        window->resize(1320, 880);
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(pumpUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        xdotool({"windowfocus", "--sync", QString::number(window->winId())});
        ASSERT_TRUE(pumpUntil([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    }

    // Presses a key and waits until the editor shows its effect.
    void key(const QString& name, const std::function<bool()>& effect) {
        xdotool({"key", name});
        EXPECT_TRUE(pumpUntil(effect)) << name.toStdString();
    }
    EditorModel& editor() { return *window->model(); }

    std::unique_ptr<EditorWindow> window;
};

TEST_F(EditorWindowX11Test, RealKeysDriveTheEditor) {
    editor().setPlayhead(4);
    key("c", [&] { return editor().edits().slices.size() == 2; });
    key("z", [&] { return editor().edits().zooms.size() == 1; });
    key("ctrl+d", [&] { return editor().edits().zooms.size() == 2; });
    editor().timelineZoom.set(4);
    key("shift+z", [&] { return editor().timelineZoom.get() == 1; });
    key("End", [&] { return editor().playhead().get() == 10; });
    key("shift+Left", [&] { return std::abs(editor().playhead().get() - 9) < 1e-9; });

    // A clicked button keeps no keys: Space still plays.
    QPushButton* split = window->view()->timeline().header().button(QStringLiteral("split"));
    ASSERT_NE(split, nullptr);
    const QPoint centre = split->mapToGlobal(split->rect().center());
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    ASSERT_TRUE(pumpUntil([&] { return editor().edits().slices.size() == 3; }));
    editor().setPlayhead(1);
    key("space", [&] { return editor().isPlaying().get(); });
    key("space", [&] { return !editor().isPlaying().get(); });
}

TEST_F(EditorWindowX11Test, KeysTypedIntoAFieldNeverReachTheMap) {
    auto* field = new QLineEdit(window->view());
    field->move(40, 40);
    field->show();
    field->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == field; }));
    xdotool({"type", "cz "});
    ASSERT_TRUE(pumpUntil([&] { return field->text() == "cz "; }));
    EXPECT_EQ(editor().edits().slices.size(), 1u);
    EXPECT_TRUE(editor().edits().zooms.empty());
    EXPECT_FALSE(editor().isPlaying().get());
}

// The share of black pixels in a part of the screen, as the user sees it.
double blackShare(const QRect& area) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                     area.height()).toImage();
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            black += (shot.pixel(x, y) & 0xffffff) == 0;
    return shot.isNull() ? 1.0 : double(black) / (shot.width() * shot.height());
}

TEST_F(EditorWindowX11Test, MenusAndDialogsOpenedWhileAnEditorIsOpenAreDrawn) {
    // The editor shows its first frame and plays a moment, as a user's would.
    ASSERT_TRUE(pumpUntil([&] {
        executor.runUntilIdle();
        return editor().placement().has_value();
    }));
    editor().play();
    pumpUntil([&] {
        executor.runUntilIdle();
        return false;
    }, std::chrono::milliseconds(800));
    QMenu menu;
    for (const char* item : {"Welcome to Mirovan", "Set Up Phone…", "Report a Bug…", "What's New"})
        menu.addAction(QString::fromUtf8(item));
    menu.popup(QPoint(200, 200));
    ASSERT_TRUE(pumpUntil([&] { return menu.windowHandle() && menu.windowHandle()->isExposed(); }));
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_LT(blackShare(QRect(menu.pos(), menu.size())), 0.5);
    menu.close();

    QDialog dialog;
    dialog.setWindowTitle("Export Video");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton("Export", &dialog));
    dialog.resize(320, 200);
    dialog.move(300, 300);
    dialog.show();
    ASSERT_TRUE(pumpUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }));
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_LT(blackShare(QRect(dialog.pos(), dialog.size())), 0.5);
}

// The preview's overlays driven by real pointer and wheel events through XTEST, under
// Xvfb with the xcb platform.
class EditorPreviewX11Test : public EditorWindowX11Test {
protected:
    void SetUp() override {
        EditorWindowX11Test::SetUp();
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
        x11test::pumpUntil([&] {
            executor.runUntilIdle();
            return false;
        }, std::chrono::milliseconds(60));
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
    const auto pixelBeside = [&] { return window->screen()->grabWindow(0, beside.x(), beside.y(), 1, 1).toImage().pixel(0, 0); };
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
    editor().addZoomAtPlayhead();
    const ZoomBlock before = *editor().selectedZoom();
    FramingBox* box = preview().framingBox();
    ASSERT_TRUE(pump([&] { return box->isVisible(); }));
    waitUntilStill(box);
    const std::size_t steps = editor().history().undoStack.size();
    const QRectF frame = box->frameRect();
    // Just inside the corner, where the handle is.
    const QPointF corner = frame.bottomRight() - QPointF(2, 2);
    drag(box, corner, corner - QPointF(frame.width() / 4, frame.height() / 4));
    ASSERT_TRUE(pump([&] { return editor().history().undoStack.size() == steps + 1; }));
    const ZoomBlock after = *editor().selectedZoom();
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
    const Point before = preview().pan();
    xdotool({"click", "5"});
    EXPECT_TRUE(pump([&] { return preview().pan() != before; })) << "the plain wheel pans a magnified frame";
    EXPECT_NEAR(preview().magnification(), 1.4641, 1e-9);
}

}  // namespace
}  // namespace mirovan
