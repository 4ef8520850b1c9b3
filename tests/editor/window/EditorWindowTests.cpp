#include "editor/window/EditorWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/AnalyticsService.h"
#include "app/AppTestSupport.h"
#include "app/WallpaperProvider.h"
#include "media/project/OpenEditors.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "model/look/AppearanceSettings.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

TEST(EditorWindowTests, IsRefusedWithoutAnExportFinishedHandler) {
    apptest::ensureApplication();
    ManualExecutor executor;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    OpenEditors openEditors;
    DeviceFrameService frames{executor, executor, {}, SkinMaskStore({})};
    WallpaperProvider wallpaper;
    AppearanceSettings appearance{Appearance{}, [](const Appearance&) {}};

    EXPECT_THROW(EditorWindow(EditorWindow::Services{openEditors, frames, wallpaper, appearance, analytics, nullptr},
                              "/p/a.mirovan"),
                 std::invalid_argument);
}

}  // namespace
}  // namespace mirovan
