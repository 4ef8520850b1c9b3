/*
 * Selects three zooms at once and presses the pane's Duplicate and Delete buttons, reading the
 * stored edits after each press.
 */
#include "editor/inspector/MultiSelectionInspector.h"

#include <gtest/gtest.h>

#include "editor/inspector/BlockInspectorFixture.h"
#include "editor/inspector/InspectorRoute.h"

namespace mirovan {
namespace {

using namespace inspectortest;

class MultiSelectionInspectorTest : public BlockInspectorFixture {};

TEST_F(MultiSelectionInspectorTest, SeveralBlocksAreCountedDuplicatedAndDeletedTogether) {
    ZoomBlock a, b, c;
    a.start = 2, a.end = 4, b.start = 8, b.end = 9, c.start = 20, c.end = 21;
    change([&](ProjectEdits& e) { e.zooms = {a, b, c}; });
    model->setSelection(EditorSelection::zoom(a.id));
    model->selecting().setExtraSelection({b.id, c.id});
    auto& pane = shown<MultiSelectionInspector>();
    EXPECT_EQ(title(), "3 Items");
    button(&pane, "Duplicate")->click();
    settle();
    EXPECT_EQ(model->edits().zooms.size(), 6u);
    // A single undo must take back all three copies: the delete below removes three zooms and
    // expects none to be left.
    model->undo();
    model->setSelection(EditorSelection::zoom(a.id));
    model->selecting().setExtraSelection({b.id, c.id});
    settle();
    // The button is looked up in the inspector's current content, since `pane` was fetched before
    // the duplicate and the undo.
    button(inspector->content(), "Delete 3 Items")->click();
    settle();
    EXPECT_TRUE(model->edits().zooms.empty());
    EXPECT_FALSE(model->selection().get().has_value());
    EXPECT_EQ(inspector->route().view, InspectorRoute::View::tab);
}

}  // namespace
}  // namespace mirovan
