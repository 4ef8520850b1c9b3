// The document core as the editor's parts see it: the lifetime their timers and tasks
// hold, and the readings made from the document and the playhead.
#include "editor/model/EditorCore.h"

#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"

namespace mirovan {
namespace {

using namespace editortest;

// The core is given only the part's address, so any type will do. The value gives the test
// something to read through a held reference.
struct Part {
    int value = 7;
};

class EditorCoreTest : public ::testing::Test {
protected:
    std::shared_ptr<EditorModel> open() { return EditorModel::open(bundle, EditorServices(main)); }

    // Declared before the bundle, whose initializer needs the folder's path: members are
    // initialized in the order of declaration.
    Folder folder;
    ManualExecutor main;
    ProjectBundle bundle = makeBundle(folder.path(), 10);
};

// The part is on the test's stack and is not owned by the reference. What a successful lock shares
// is the lifetime of the editor.
TEST_F(EditorCoreTest, APartRefKeepsTheEditorWhileHeldAndGivesNothingOnceItIsGone) {
    auto model = open();
    Part part;
    const EditorCore& core = *model;
    const EditorPartRef<Part> ref = core.weak(&part);
    std::weak_ptr<EditorModel> watch = model;
    {
        const std::shared_ptr<Part> held = ref.lock();
        ASSERT_EQ(held.get(), &part);
        // Drops the test's own reference, which leaves `held` as the last one until the block
        // ends.
        model.reset();
        EXPECT_FALSE(watch.expired()) << "a held part keeps its editor";
        EXPECT_EQ(held->value, 7);
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(ref.lock(), nullptr);
    EXPECT_EQ(EditorPartRef<Part>().lock(), nullptr);
}

TEST_F(EditorCoreTest, AMasksTimeIsThePlayheadsRecordingTimeKeptWithinTheMask) {
    auto model = open();
    const auto slice = [](double start, double end, double speed) {
        ClipSlice s;
        s.start = start;
        s.end = end;
        s.speed = speed;
        return s;
    };
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.slices = {slice(0, 4, 1), slice(6, 10, 2)}; });
    MaskRegion mask;
    mask.start = 2;
    mask.end = 8;
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks = {mask}; });
    const EditorCore& core = *model;
    ASSERT_TRUE(core.storedMask(mask.id));
    EXPECT_FALSE(core.storedMask(Uuid::random()));
    // The first slice lasts 4 seconds; the second has 4 seconds of recording at double speed, so
    // 2.
    EXPECT_DOUBLE_EQ(core.outputDuration(), 6);
    // At playhead 4.5 the second slice has run for 0.5 seconds, which is recording time 6 + 0.5 *
    // 2 = 7. At 5.5 it is 9, past the mask's end, so the mask time is 8; at 1 it is raised to the
    // mask's start, 2.
    struct Case {
        double playhead, sourceTime, maskTime;
    };
    // The second slice plays twice as fast, from recording second 6.
    for (const Case& c : {Case{1, 1, 2}, Case{3, 3, 3}, Case{4.5, 7, 7}, Case{5.5, 9, 8}}) {
        model->setPlayhead(c.playhead);
        EXPECT_DOUBLE_EQ(core.playheadSourceTime(), c.sourceTime) << c.playhead;
        EXPECT_DOUBLE_EQ(core.maskTime(mask), c.maskTime) << c.playhead;
    }
}

}  // namespace
}  // namespace mirovan
