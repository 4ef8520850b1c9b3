#include "editor/model/ProjectFramePipeline.h"

#include <gtest/gtest.h>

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
    ProjectContent content;
    content.meta.videoSize = {320, 640};
    content.meta.duration = 4;

    ProjectFramePipeline unplaced(content, frames);
    unplaced.rebuild(ProjectEdits{}, 1, false);
    EXPECT_FALSE(unplaced.hasRenderer());
    EXPECT_FALSE(unplaced.placement());

    content.meta.placement = {{1000, 600}, {{400, 50}, {200, 400}}};
    ProjectFramePipeline placed(content, frames);
    EXPECT_FALSE(placed.hasRenderer()) << "nothing built yet";
    placed.rebuild(ProjectEdits{}, 1, false);
    EXPECT_TRUE(placed.hasRenderer());
    EXPECT_TRUE(placed.placement());
}

}  // namespace
}  // namespace mirovan
