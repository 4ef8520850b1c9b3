#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include <chrono>
#include <filesystem>

#include "app/AppFixtures.h"
#include "fakes/X11TestInput.h"
#include "stage/window/StageView.h"
#include "ui/ChildrenOfType.h"
#include "welcome/WelcomeView.h"

namespace mirovan::apptest {

// The program without a phone on a real X display, its guide seen and its stage window
// active; the phone-setup window the stage offers is closed.
class StageProgramX11Fixture : public ::testing::Test, protected ProgramFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        settings.setBool(WelcomeView::kSeenKey, true);
        AppModel::Platform services = platform();
        if (!projectsFolder.empty())
            services.projectsFolder = projectsFolder;
        start(std::move(services));
        app->launch({});
        stage = app->window("stage");
        ASSERT_NE(stage, nullptr);
        view = childOfType<StageView>(stage);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(x11test::pumpUntil([&] { return stage->isActiveWindow(); }));
        if (QWidget* setup = app->window("phone-setup"))
            setup->close();
        stage->activateWindow();
        ASSERT_TRUE(x11test::pumpUntil([&] { return stage->isActiveWindow(); }));
    }

    // Gives `window` the keyboard, with the X server's help when Qt's request is not enough
    // (there is no window manager).
    static void focus(QWidget& window) {
        window.activateWindow();
        if (!x11test::pumpUntil([&] { return window.isActiveWindow(); }, std::chrono::seconds(2)))
            x11test::xdotool({"windowfocus", "--sync", QString::number(window.winId())});
        ASSERT_TRUE(x11test::pumpUntil([&] { return window.isActiveWindow(); }));
    }

    // Where the program keeps its projects, when a test sets one before SetUp.
    std::filesystem::path projectsFolder;
    QWidget* stage = nullptr;
    StageView* view = nullptr;
};

}  // namespace mirovan::apptest
