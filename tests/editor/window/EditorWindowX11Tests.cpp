#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "editor/model/EditorModel.h"
#include "editor/timeline/EditorTimeline.h"
#include "editor/timeline/TimelineHeader.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "ui/X11TestInput.h"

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

}  // namespace
}  // namespace mirovan
