/*
 * Drives the editor's view inside a whole window on a 10 second project. Key events, actions and
 * clicks go in at the widgets, and the result is read back from the model's edits, playhead and
 * selection or from the widgets themselves. The height of the timeline depends on the lanes, the
 * window and a stored setting, and its spring is stepped by advancing the fixture's manual
 * executor, so a test can look at it halfway.
 */
#include "editor/window/EditorView.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "editor/model/EditorModel.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/window/EditorLayout.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "editor/window/TransportControl.h"

namespace mirovan {
namespace {

class EditorViewTest : public ::testing::Test, protected editortest::WindowFixture {
protected:
    EditorViewTest() : bundle(editortest::makeBundle(folder.path(), 10)), window(services(), bundle.url()) {
        window.resize(1320, 880);
        window.show();
    }
    EditorModel& editor() { return *window.model(); }
    EditorView& view() { return *window.view(); }

    // A key as X delivers it: the key, its X11 key code and the text it types.
    void press(QWidget* target, int key, std::uint32_t code, const QString& text,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The code goes in as the native scan code, while the native virtual key and modifiers
        // stay 0. sendEvent delivers before it returns, so the edit can be checked on the next
        // line.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, code, 0, 0, text);
        QApplication::sendEvent(target, &event);
    }

    // Must stay ahead of the window: members are built in this order, and the window opens
    // bundle.url(). The base fixture is built earlier still, so folder and services() are ready
    // for both.
    ProjectBundle bundle;
    EditorWindow window;
};

TEST_F(EditorViewTest, KeysReachTheMapUnlessATextFieldHasTheKeyboard) {
    editor().setPlayhead(4);
    press(&view(), Qt::Key_C, 54, "c");
    EXPECT_EQ(editor().edits().slices.size(), 2u);
    // Key and text say Y, but code 52 is also the one sent with Shift+Z below. A zoom appears only
    // if the map goes by the position of the key and not by its letter.
    press(&view(), Qt::Key_Y, 52, "y");  // the US Z position on a German keyboard
    EXPECT_EQ(editor().edits().zooms.size(), 1u);
    // With Ctrl held, D types the control character 4 and no letter. The zoom just added is
    // duplicated, so the count goes from 1 to 2.
    press(&view(), Qt::Key_D, 40, "\x04", Qt::ControlModifier);
    EXPECT_EQ(editor().edits().zooms.size(), 2u);
    editor().view.timelineZoom.set(3);
    press(&view(), Qt::Key_Z, 52, "Z", Qt::ShiftModifier);
    EXPECT_EQ(editor().view.timelineZoom.get(), 1);

    auto* caption = new QLineEdit(&view());
    caption->show();
    QApplication::setActiveWindow(&window);
    caption->setFocus();
    if (QApplication::focusWidget() != caption)
        GTEST_SKIP() << "no keyboard focus on this platform";
    press(caption, Qt::Key_C, 54, "c");
    // Still the 2 slices from the first C; a third would mean that the key typed into the caption
    // had split the recording as well.
    EXPECT_EQ(editor().edits().slices.size(), 2u) << "typing never reaches the map";
    EXPECT_EQ(caption->text(), "c");
}

TEST_F(EditorViewTest, DeleteRemovesTheSelection) {
    // Adding a zoom also selects it, so Delete has a selection to act on without a click first.
    editor().zooms().addZoomAtPlayhead();
    press(&view(), Qt::Key_Delete, 119, QString());
    EXPECT_TRUE(editor().edits().zooms.empty());
}

TEST_F(EditorViewTest, UndoAndRedoFollowTheHistory) {
    EXPECT_FALSE(view().undoAction()->isEnabled());
    EXPECT_FALSE(view().redoAction()->isEnabled());
    editor().editMotionBlur(true);
    EXPECT_TRUE(view().undoAction()->isEnabled());
    view().undoAction()->trigger();
    EXPECT_FALSE(editor().edits().motionBlur);
    EXPECT_TRUE(view().redoAction()->isEnabled());
    view().exportAction()->trigger();
    EXPECT_TRUE(editor().view.isExportRequested.get());
    view().inspectorAction()->trigger();
    EXPECT_FALSE(view().inspectorColumn()->isVisible());
}

TEST_F(EditorViewTest, TheExportButtonStandsOutInTheAccentColour) {
    const auto button = [&](QAction* action) {
        return qobject_cast<QToolButton*>(view().toolbar().widgetForAction(action));
    };
    ASSERT_NE(button(view().exportAction()), nullptr);
    EXPECT_EQ(button(view().exportAction())->toolTip(), QStringLiteral("Export the video (Ctrl+E)"));
    // The share of a button's pixels drawn in the accent colour.
    const auto accentShare = [&](QToolButton* tool) {
        const QImage picture = tool->grab().toImage();
        const QColor accent = tool->palette().color(QPalette::Highlight);
        int near = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // The three channel differences are added up and must stay under 60: a pixel that
                // is off by 20, 20 and 19 counts as accent, one that is off by 20 in all three
                // does not.
                const QColor c = picture.pixelColor(x, y);
                near += std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                            std::abs(c.blue() - accent.blue()) <
                        60;
            }
        // Divided by the size of the grabbed picture, not of the button, because a grab on a
        // scaled display has more pixels than the widget has points.
        return double(near) / (picture.width() * picture.height());
    };
    EXPECT_GT(accentShare(button(view().exportAction())), 0.5) << "the button's face is the accent";
    EXPECT_LT(accentShare(button(view().undoAction())), 0.1) << "only Export stands out";
}

TEST_F(EditorViewTest, TheTimelineTakesTheStoredHeightWithinTheWindow) {
    const double natural = view().timeline().fitHeight() + EditorLayout::kTimelineChrome;
    // The same rule as in timelineHeight: the lanes get their natural height unless that would
    // leave the preview less than 200 points.
    EXPECT_EQ(view().timeline().height(), int(std::lround(std::min(natural, view().height() - 200.0))));
    settings.setDouble(EditorLayout::kTimelineHeightKey, 150);
    // One pixel taller than the 880 set in the constructor, because a resize to the same size
    // brings no resize event and the new setting has to be picked up by a layout.
    window.resize(1320, 881);
    QApplication::processEvents();
    EXPECT_EQ(view().timeline().height(), 150);
    window.resize(900, 620);
    settings.setDouble(EditorLayout::kTimelineHeightKey, 5000);
    window.resize(900, 621);
    QApplication::processEvents();
    // An upper bound and not an exact height: with 5000 stored, either the lanes' own height or
    // the preview's 200 points may be the tighter limit.
    EXPECT_LE(view().timeline().height(), view().height() - 200);
}

TEST_F(EditorViewTest, AMaskLaneSpringsTheTimelineToItsNewHeight) {
    // Tall enough that the 200 points kept for the preview do not cut the timeline short, so it
    // can reach its natural height with the mask lane added.
    window.resize(1320, 1600);
    // Moves the manual clock on and lets Qt lay out before it reads the height. With 0 seconds it
    // reads the present height without moving the spring.
    const auto shownAfter = [&](double seconds) {
        executor.advance(Seconds(seconds));
        QApplication::processEvents();
        return view().timeline().height();
    };
    const int before = shownAfter(0);
    MaskRegion mask;
    mask.end = 5;
    mask.rect = {{0.2, 0.2}, {0.3, 0.3}};
    editor().edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    const int natural = int(std::lround(view().timeline().fitHeight() + EditorLayout::kTimelineChrome));
    // Heights are whole numbers here, so the lane has to add more than 2 points to leave room for
    // a midway height strictly between the old and the new one.
    ASSERT_GT(natural, before + 2) << "a mask brings its lane";
    EXPECT_EQ(shownAfter(0), before) << "the spring sets off from the old height";
    const int midway = shownAfter(0.1);
    EXPECT_GT(midway, before);
    EXPECT_LT(midway, natural);
    EXPECT_EQ(shownAfter(2), natural);

    editor().undo();
    EXPECT_GT(shownAfter(0.05), before) << "taking the mask away springs back as well";
    EXPECT_EQ(shownAfter(2), before);
}

TEST_F(EditorViewTest, TheTransportFollowsThePlayhead) {
    TransportControl& transport = view().transport();
    // At the very start there is nothing to go back to, so the button is off until the playhead
    // moves.
    EXPECT_FALSE(transport.startButton()->isEnabled());
    EXPECT_EQ(transport.readout()->text(), "0:00.0 / 0:10.0");
    editor().setPlayhead(4.2);
    EXPECT_TRUE(transport.startButton()->isEnabled());
    EXPECT_EQ(transport.readout()->text(), "0:04.2 / 0:10.0");
    transport.startButton()->click();
    EXPECT_EQ(editor().playhead().get(), 0);
    EXPECT_EQ(transport.playButton()->toolTip(), "Play (Space)");
}

TEST_F(EditorViewTest, AClickAroundThePreviewClearsTheSelection) {
    editor().zooms().addZoomAtPlayhead();
    ASSERT_TRUE(editor().selection().get());
    QWidget* area = view().previewArea();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), area->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &click);
    EXPECT_FALSE(editor().selection().get());
}

}  // namespace
}  // namespace mirovan
