// The brush tools shown over the preview during a pick.
#include "editor/preview/MaskPickingTools.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "editor/model/MaskEditingSupport.h"
#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

using namespace editortest;

class MaskPickingToolsTest : public ::testing::Test, protected MaskEditing {
protected:
    void SetUp() override { apptest::ensureApplication(); }
};

TEST_F(MaskPickingToolsTest, BrushesToggleAndStartOverEmptiesThePrompt) {
    auto model = open();
    model->setPlayhead(5);
    model->masks().addMaskAtPlayhead(MaskStyle::blur);
    MaskPickingTools tools(*model);
    tools.refresh();
    EXPECT_TRUE(tools.addBrush()->isVisibleTo(&tools));
    EXPECT_TRUE(tools.removeBrush()->isVisibleTo(&tools));

    tools.addBrush()->click();
    tools.refresh();
    EXPECT_EQ(model->picking().maskPicking().get()->brush, MaskPickingBrush::add);
    EXPECT_TRUE(tools.addBrush()->isChecked());
    tools.addBrush()->click();  // the chosen brush again: back to plain picking
    tools.refresh();
    EXPECT_EQ(model->picking().maskPicking().get()->brush, MaskPickingBrush::pick);
    EXPECT_FALSE(tools.addBrush()->isChecked());

    // A band alone leaves only Start Over; a click on top brings the brushes back.
    model->picking().pickInBox({{0.2, 0.2}, {0.4, 0.3}}, false, false);
    main.runUntilIdle();
    tools.refresh();
    EXPECT_FALSE(tools.addBrush()->isVisibleTo(&tools));
    EXPECT_FALSE(tools.removeBrush()->isVisibleTo(&tools));
    EXPECT_TRUE(tools.startOver()->isVisibleTo(&tools));
    model->picking().pickAtPoint({0.3, 0.3}, true, false);
    main.runUntilIdle();
    tools.refresh();
    EXPECT_TRUE(tools.addBrush()->isVisibleTo(&tools));

    tools.startOver()->click();
    tools.refresh();
    const MaskPicking& pick = *model->picking().maskPicking().get();
    EXPECT_FALSE(pick.prompt.box);
    EXPECT_TRUE(pick.prompt.clicks.empty());
    EXPECT_EQ(pick.prompt.time, 5);
    EXPECT_FALSE(pick.isWorking);

    // Text picks add lines but never remove them.
    model->picking().setPickingMode(MaskPickingMode::text);
    tools.refresh();
    EXPECT_TRUE(tools.addBrush()->isVisibleTo(&tools));
    EXPECT_FALSE(tools.removeBrush()->isVisibleTo(&tools));
}

}  // namespace
}  // namespace mirovan
