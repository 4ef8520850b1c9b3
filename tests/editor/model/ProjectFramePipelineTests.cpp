#include "editor/model/ProjectFramePipeline.h"

#include <gtest/gtest.h>

#include "media/scene/BackgroundPictureSource.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/SkinMaskStore.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

// A recording whose stage cannot be laid out (no placement was recorded) has no renderer,
// so the preview never asks a player to draw it.
TEST(ProjectFramePipeline, HasARendererOnlyWhenTheStageCanBeLaidOut) {
    ManualExecutor main;
    DeviceFrameService frames{main, main, {}, SkinMaskStore({})};
    BackgroundPictureSource backdrop([] { return WallpaperPicture{}; });
    ProjectContent content;
    content.meta.videoSize = {320, 640};
    content.meta.duration = 4;

    ProjectFramePipeline unplaced(content, frames, backdrop);
    unplaced.rebuild(ProjectEdits{}, 1, false);
    EXPECT_FALSE(unplaced.hasRenderer());
    EXPECT_FALSE(unplaced.placement());

    content.meta.placement = {{1000, 600}, {{400, 50}, {200, 400}}};
    ProjectFramePipeline placed(content, frames, backdrop);
    EXPECT_FALSE(placed.hasRenderer()) << "nothing built yet";
    placed.rebuild(ProjectEdits{}, 1, false);
    EXPECT_TRUE(placed.hasRenderer());
    EXPECT_TRUE(placed.placement());
}

// The framed phone for the editor's morph: the renderer's phone picture, and the share of
// its width and height the clear margin round the phone takes on each side.
TEST(ProjectFramePipeline, ThePhoneImageCarriesItsMarginsShares) {
    ManualExecutor main;
    DeviceFrameService frames{main, main, {}, SkinMaskStore({})};
    BackgroundPictureSource backdrop([] { return WallpaperPicture{}; });
    ProjectContent content;
    content.meta.videoSize = {320, 640};
    content.meta.duration = 4;
    content.meta.placement = {{1000, 600}, {{400, 50}, {200, 400}}};
    ProjectFramePipeline pipeline(content, frames, backdrop);
    EXPECT_FALSE(pipeline.phoneImage(std::nullopt, 1)) << "no renderer yet";
    pipeline.rebuild(ProjectEdits{}, 1, false);
    QImage screen(320, 640, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::red);
    const auto phone = pipeline.phoneImage(screen, 1);
    ASSERT_TRUE(phone);
    EXPECT_FALSE(phone->image.isNull());
    EXPECT_GT(phone->insetX, 0);
    EXPECT_LT(phone->insetX, 0.5);
    EXPECT_GT(phone->insetY, 0);
    // The margin is the same in points either way: its shares stand as the framed sides.
    const double framedWidth = phone->image.width(), framedHeight = phone->image.height();
    EXPECT_NEAR(phone->insetX * framedWidth, phone->insetY * framedHeight, 2.0);
    // The screen's picture is in the middle of it.
    const QRgb middle = phone->image.pixel(phone->image.width() / 2, phone->image.height() / 2);
    EXPECT_GT(qRed(middle), 200);
    EXPECT_LT(qGreen(middle), 60);
}

}  // namespace
}  // namespace mirovan
