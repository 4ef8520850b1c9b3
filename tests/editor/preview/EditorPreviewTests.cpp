/*
 * Drives the editor's preview and its overlays in a real EditorWindow with hand-made Qt events.
 * The fixture shows the window and waits for a placement, since frames and caption boxes are laid
 * out from it. Each test then puts the document in a known state, sends wheel or mouse events
 * straight to a widget, and reads the result from the preview, the edits and the undo stack.
 * Events are delivered synchronously, so most checks follow at once; only the animated reset needs
 * the event loop pumped.
 */
#include "editor/preview/EditorPreview.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

#include "editor/model/EditorModel.h"
#include "editor/preview/CaptionEditField.h"
#include "editor/preview/CaptionOverlay.h"
#include "editor/preview/FramingBox.h"
#include "editor/preview/PreviewZoomBadge.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "fakes/X11TestInput.h"

namespace mirovan {
namespace {

class EditorPreviewTest : public ::testing::Test, protected editortest::WindowFixture {
protected:
    EditorPreviewTest() : bundle(editortest::makeBundle(folder.path(), 10)), window(services(), bundle.url()) {
        window.resize(1320, 880);
        window.show();
        // The renderer is built on the editor's workers.
        executor.runUntil([&] { return editor().placement().has_value(); });
    }
    EditorModel& editor() { return *window.model(); }
    EditorPreview& preview() { return window.view()->preview(); }

    // The pixel delta stays empty and there is no scroll phase, as with a notched mouse wheel, so
    // the preview has only the angle to go by; 120 is one notch.
    void wheel(QWidget* target, QPointF at, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(target, &event);
    }
    void mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Qt reports the buttons still held after the event, so a release carries none while a
        // press and a drag move carry the left one.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(target, &event);
    }
    // A press, moves in steps and a release, as a hand drags.
    void drag(QWidget* target, QPointF from, QPointF to) {
        mouse(target, QEvent::MouseButtonPress, from);
        // The fourth move already lands on `to`, so the release adds no distance of its own.
        for (int step = 1; step <= 4; ++step)
            mouse(target, QEvent::MouseMove, from + (to - from) * step / 4.0);
        mouse(target, QEvent::MouseButtonRelease, to);
    }

    // The bundle has to stay declared before the window: members are built in this order, and the
    // window opens bundle.url().
    ProjectBundle bundle;
    EditorWindow window;
};

TEST_F(EditorPreviewTest, CtrlWheelMagnifiesAtThePointerAndTheWheelThenPans) {
    ASSERT_TRUE(preview().scrollMonitor().isInstalled());
    const QPointF centre = preview().rect().center();
    QEnterEvent enter(centre, centre, preview().mapToGlobal(centre));
    // The preview takes the wheel only while the pointer is over it. sendEvent moves no real
    // pointer, so the enter and leave events are sent by hand.
    QApplication::sendEvent(&preview(), &enter);
    wheel(&preview(), centre, {0, 120});
    EXPECT_EQ(preview().magnification(), 1) << "the plain wheel leaves a whole frame alone";
    // Four notches at 1.1 each make 1.1^4 = 1.4641, which the badge rounds to 146%.
    wheel(&preview(), centre + QPointF(100, 0), {0, 120 * 4}, Qt::ControlModifier);
    EXPECT_NEAR(preview().magnification(), 1.4641, 1e-9);
    EXPECT_FALSE(preview().zoomBadge()->isHidden());
    EXPECT_EQ(preview().zoomBadge()->text(), QStringLiteral("146%"));
    const Point before = preview().pan();
    wheel(&preview(), centre, {0, -120});
    EXPECT_NE(preview().pan(), before);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&preview(), &leave);
    const Point hovered = preview().pan();
    wheel(&preview(), centre, {0, 120});
    EXPECT_EQ(preview().pan(), hovered) << "once the pointer has left, the wheel is the window's again";
    QApplication::sendEvent(&preview(), &enter);
    // The reset springs back to the whole frame while the badge fades out.
    const double magnified = preview().magnification();
    preview().zoomBadge()->click();
    // Both flags latch with |= because the states they look for last only a few frames. The
    // margins keep the resting values out: neither the starting magnification nor 1 counts as
    // between.
    bool between = false, fading = false;
    EXPECT_TRUE(x11test::pumpUntil([&] {
        between |= preview().magnification() > 1.0001 && preview().magnification() < magnified - 0.01;
        fading |= !preview().zoomBadge()->isHidden() && preview().zoomBadge()->opacity() > 0.01 &&
                  preview().zoomBadge()->opacity() < 0.99;
        // The spring and the fade are separate animations, so the wait goes on until both have
        // ended.
        return preview().pan() == Point{0, 0} && preview().zoomBadge()->isHidden();
    }));
    EXPECT_TRUE(between) << "the magnification springs back, not jumps";
    EXPECT_TRUE(fading) << "the badge fades out";
    EXPECT_EQ(preview().pan(), (Point{0, 0}));
    window.hide();
    EXPECT_FALSE(preview().scrollMonitor().isInstalled()) << "the wheel monitor goes with the preview";
}

// The shade around a framing box darkens the preview only while the box is up.
TEST_F(EditorPreviewTest, TheFramingShadeShowsOnlyWithItsBox) {
    FramingBox* box = preview().framingBox();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->shade().isVisible()) << "nothing selected, yet the preview is shaded";
    editor().setPlayhead(2);
    // Adding a zoom also selects it, and that selection is what brings up the box.
    editor().zooms().addZoomAtPlayhead();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->shade().isVisible());
    editor().setSelection(std::nullopt);
    EXPECT_FALSE(box->shade().isVisible());
}

TEST_F(EditorPreviewTest, DraggingAZoomCornerReframesItInOneUndoStep) {
    editor().setPlayhead(2);
    editor().zooms().addZoomAtPlayhead();
    // This is a copy, so the drag can't change the values it is compared with.
    const ZoomBlock before = *editor().zooms().selectedZoom();
    FramingBox* box = preview().framingBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->setup().locksAspect);
    // Counted after the zoom was added, so that adding it doesn't pass for the drag's step.
    const std::size_t steps = editor().history().undoStack.size();
    const QRectF frame = box->frameRect();
    // Equal fractions of width and height keep the pointer on the frame's diagonal, in line with
    // the locked aspect. A frame pulled in by a quarter covers less of the picture, which means a
    // higher zoom.
    drag(box, frame.bottomRight(), frame.bottomRight() - QPointF(frame.width() / 4, frame.height() / 4));
    const ZoomBlock after = *editor().zooms().selectedZoom();
    EXPECT_GT(after.zoom, before.zoom);
    EXPECT_TRUE(after.isManual);
    EXPECT_NE(after.target, before.target);
    EXPECT_EQ(editor().history().undoStack.size(), steps + 1);
    // A click beside the frame passes through and, on no mask, clears the selection.
    mouse(box, QEvent::MouseButtonPress, {2, 2});
    // sendEvent does no hit testing, so the test itself hands the release to the preview under the
    // box.
    mouse(&preview(), QEvent::MouseButtonRelease, preview().frameRect().topLeft() + QPointF(2, 2));
    EXPECT_FALSE(editor().selection().get());
    EXPECT_FALSE(box->isVisible());
}

TEST_F(EditorPreviewTest, AMaskFrameMovesItsRectangle) {
    editor().setPlayhead(1);
    editor().masks().addMaskAtPlayhead(MaskStyle::pixelate);
    FramingBox* box = preview().framingBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->setup().title, QStringLiteral("Pixelate"));
    const Rect before = editor().edits().masks[0].rect;
    const QRectF frame = box->frameRect();
    drag(box, frame.center(), frame.center() + QPointF(0, -frame.height()));
    const Rect after = editor().edits().masks[0].rect;
    EXPECT_LT(after.minY(), before.minY());
    // An unchanged width tells a move from a resize.
    EXPECT_NEAR(after.width(), before.width(), 1e-6);
}

TEST_F(EditorPreviewTest, DraggingTheCaptionToTheMiddleCentresItWithTheGuide) {
    CaptionLine line;
    line.start = 0;
    line.end = 5;
    line.text = "Tap the button to begin";
    editor().edit(std::nullopt, [&](ProjectEdits& edits) {
        edits.captions = {line};
        edits.captionStyle.horizontal = 0.3;
    });
    // The playhead has to lie within the line's 0 to 5 s, or there is no caption to lay out.
    editor().setPlayhead(1);
    CaptionOverlay* caption = preview().captionOverlay();
    const auto box = caption->captionBox();
    ASSERT_TRUE(box) << "the renderer lays the caption out";
    const std::size_t steps = editor().history().undoStack.size();
    const QPointF from = box->center();
    // From 0.3, a move of 0.2 of the width reaches 0.5, and the extra pixel goes past it. On a
    // 1000 pixel overlay that is 0.501, so an exact 0.5 shows that the caption snapped.
    const QPointF to = from + QPointF(0.2 * caption->width() + 1, 0);
    // The steps are written out instead of calling drag(), because the guide has to be seen before
    // the release.
    mouse(caption, QEvent::MouseButtonPress, from);
    for (int step = 1; step <= 4; ++step)
        mouse(caption, QEvent::MouseMove, from + (to - from) * step / 4.0);
    // The button is still down here, so the drag writes to the edits as it goes, yet it must end
    // as one undo step.
    EXPECT_EQ(editor().edits().captionStyle.horizontal, 0.5);
    EXPECT_TRUE(caption->showsCentreGuide());
    mouse(caption, QEvent::MouseButtonRelease, to);
    EXPECT_FALSE(caption->showsCentreGuide());
    EXPECT_EQ(editor().history().undoStack.size(), steps + 1);
    EXPECT_FALSE(editor().selection().get()) << "a drag does not select";

    // A double click edits in place; Return commits the words.
    mouse(caption, QEvent::MouseButtonDblClick, caption->captionBox()->center());
    // The field exists only while a caption is being edited, so a null pointer has to stop the
    // test before it is used.
    ASSERT_NE(caption->editField(), nullptr);
    EXPECT_EQ(caption->editField()->text(), QStringLiteral("Tap the button to begin"));
    caption->editField()->setText(QStringLiteral("Tap Start"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes straight to the field, so the test doesn't depend on the window having keyboard
    // focus.
    QApplication::sendEvent(caption->editField(), &enter);
    EXPECT_EQ(editor().edits().captions[0].text, "Tap Start");
    EXPECT_FALSE(editor().view.editingCaption.get());
}

}  // namespace
}  // namespace mirovan
