/*
 * Sends real X input to a focused editor window through xdotool and grabs the screen to see what
 * was drawn. Input arrives some time after it is sent, so the tests pump events until the effect
 * shows before they go on. The executor is still the fixture's manual one, so a test that needs
 * preview frames has to run it while it pumps.
 */
#include "editor/window/EditorWindow.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/TimelineHeader.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowX11Fixture.h"

namespace mirovan {
namespace {

using x11test::pumpUntil;
using x11test::xdotool;

// Runs under Xvfb with the xcb platform (its own CTest entry): real X key events, read
// by their key codes, reach the editor's key map.
class EditorWindowX11Test : public editortest::EditorWindowX11Fixture {};

TEST_F(EditorWindowX11Test, RealKeysDriveTheEditor) {
    editor().setPlayhead(4);
    key("c", [&] { return editor().edits().slices.size() == 2; });
    key("z", [&] { return editor().edits().zooms.size() == 1; });
    key("ctrl+d", [&] { return editor().edits().zooms.size() == 2; });
    editor().view.timelineZoom.set(4);
    key("shift+z", [&] { return editor().view.timelineZoom.get() == 1; });
    key("End", [&] { return editor().playhead().get() == 10; });
    // One second back from the end, 10 to 9, compared with a small tolerance because the playhead
    // is a floating point number.
    key("shift+Left", [&] { return std::abs(editor().playhead().get() - 9) < 1e-9; });

    // A clicked button keeps no keys: Space still plays.
    QPushButton* split = window->view()->timeline().header().button(QStringLiteral("split"));
    ASSERT_NE(split, nullptr);
    // xdotool moves the pointer in screen coordinates, so the button's centre is mapped to the
    // screen first.
    const QPoint centre = split->mapToGlobal(split->rect().center());
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    // The playhead is at 9, inside the second slice from 4 to 10, so this split makes three.
    ASSERT_TRUE(pumpUntil([&] { return editor().edits().slices.size() == 3; }));
    editor().setPlayhead(1);
    key("space", [&] { return editor().playback().isPlaying().get(); });
    key("space", [&] { return !editor().playback().isPlaying().get(); });
}

TEST_F(EditorWindowX11Test, KeysTypedIntoAFieldNeverReachTheMap) {
    auto* field = new QLineEdit(window->view());
    field->move(40, 40);
    field->show();
    field->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == field; }));
    // Each of these keys is in the map: c splits, z adds a zoom and space plays. The three checks
    // below look for exactly these effects.
    xdotool({"type", "cz "});
    // Waits until the last key has arrived; checked earlier, the map would look untouched just
    // because nothing had been typed yet.
    ASSERT_TRUE(pumpUntil([&] { return field->text() == "cz "; }));
    EXPECT_EQ(editor().edits().slices.size(), 1u);
    EXPECT_TRUE(editor().edits().zooms.empty());
    EXPECT_FALSE(editor().playback().isPlaying().get());
}

// The share of black pixels in a part of the screen, as the user sees it.
double blackShare(const QRect& area) {
    // Window 0 stands for the whole screen, so the area is in screen coordinates and shows what is
    // really on display.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                     area.height()).toImage();
    // The mask below leaves out the alpha byte, so 0xff000000 counts as black and 0xff010101 does
    // not.
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            black += (shot.pixel(x, y) & 0xffffff) == 0;
    // A failed grab counts as fully black, so it fails the checks below and is not taken for a
    // drawn window.
    return shot.isNull() ? 1.0 : double(black) / (shot.width() * shot.height());
}

TEST_F(EditorWindowX11Test, MenusAndDialogsOpenedWhileAnEditorIsOpenAreDrawn) {
    // The editor shows its first frame and plays a moment, as a user's would.
    ASSERT_TRUE(pumpUntil([&] {
        executor.runUntilIdle();
        return editor().placement().has_value();
    }));
    editor().playback().play();
    // The condition is never true, so this simply pumps for 800 ms, running the executor each time
    // so that playback gets its frames.
    pumpUntil([&] {
        executor.runUntilIdle();
        return false;
    }, std::chrono::milliseconds(800));
    QMenu menu;
    for (const char* item : {"Welcome to Mirovan", "Set Up Phone…", "Report a Bug…", "What's New"})
        menu.addAction(QString::fromUtf8(item));
    menu.popup(QPoint(200, 200));
    ASSERT_TRUE(pumpUntil([&] { return menu.windowHandle() && menu.windowHandle()->isExposed(); }));
    // Exposed means that the window may be drawn, not that it has been, so the menu gets another
    // 300 ms to paint before the grab.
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

}  // namespace
}  // namespace mirovan
