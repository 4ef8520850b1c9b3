// The look holder the inspector writes to: its writes as edits keyed by the fields they
// change, and a new holder when the look changes another way.
#include "editor/model/EditorLookHolder.h"

#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

class EditorLookHolderTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open() { return EditorModel::open(bundle, EditorServices(main)); }

    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle = makeBundle(folder.path());
};

TEST_F(EditorLookHolderTest, ALookChangeRaisesOnlyTheLookRevisionAndCoalescesByChangedFields) {
    auto model = open();
    const int firstHolder = model->lookHolder().count();
    Appearance look = model->edits().look;
    look.shadowIntensity = 0.3;
    model->look().setValue(look);
    EXPECT_EQ(model->lookRevision().get(), 1);
    EXPECT_EQ(model->editsRevision().get(), 0);
    EXPECT_EQ(model->history().lastKey, "look.shadowIntensity");
    look.shadowIntensity = 0.2;
    model->look().setValue(look);
    EXPECT_EQ(model->history().undoStack.size(), 1u);
    look.wallpaperBlur = 4;
    model->look().setValue(look);
    EXPECT_EQ(model->history().undoStack.size(), 2u);
    // The holder's own writes keep it.
    EXPECT_EQ(model->lookHolder().count(), firstHolder);
    // Undo brings a new holder with the older look; the inspector sees it.
    model->undo();
    EXPECT_EQ(model->look().value().wallpaperBlur, 0);
    EXPECT_EQ(model->lookHolder().count(), firstHolder + 1);
}

TEST_F(EditorLookHolderTest, OnlyALookChangedElsewhereBringsANewHolder) {
    auto model = open();
    AppearanceSettings& old = model->look();
    Appearance look = model->edits().look;
    look.shadowIntensity = 0.3;
    model->editAspect(CanvasAspect::square);  // not the look: the holder stays
    EXPECT_EQ(&model->look(), &old);
    model->lookHolder().editLook(std::nullopt, look);  // the look, not through the holder
    ASSERT_NE(&model->look(), &old);
    EXPECT_EQ(model->look().value().shadowIntensity, 0.3);
}

}  // namespace
}  // namespace mirovan
