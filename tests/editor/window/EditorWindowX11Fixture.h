#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QGuiApplication>
#include <QWindow>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "fakes/X11TestInput.h"

namespace mirovan::editortest {

// An editor window on a 10 s recording, shown and focused on the X display, for tests
// that drive it with real X input.
class EditorWindowX11Fixture : public ::testing::Test, protected WindowFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        window = std::make_unique<EditorWindow>(services(), makeBundle(folder.path(), 10).url());
        window->resize(1320, 880);
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(x11test::pumpUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
        x11test::xdotool({"windowfocus", "--sync", QString::number(window->winId())});
        ASSERT_TRUE(x11test::pumpUntil([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    }

    // Presses a key and waits until the editor shows its effect.
    void key(const QString& name, const std::function<bool()>& effect) {
        x11test::xdotool({"key", name});
        EXPECT_TRUE(x11test::pumpUntil(effect)) << name.toStdString();
    }
    EditorModel& editor() { return *window->model(); }

    std::unique_ptr<EditorWindow> window;
};

}  // namespace mirovan::editortest
