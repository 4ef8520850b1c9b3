#include <gtest/gtest.h>

#include "model/project/edit/EditHistory.h"

namespace mirovan {
namespace {

using History = EditHistory<int>;

TEST(EditHistoryTest, SameKeyChangesUnderSixTenthsCoalesce) {
    History history;
    history.record(1, "move-A", 10.0);  // a fresh history never coalesces
    history.record(2, "move-A", 10.5);
    history.record(3, "move-A", 11.0);  // 0.5 s after the last one, not the first
    EXPECT_EQ(history.undoStack, (std::vector<int>{1}));
    history.record(4, "move-A", 11.7);
    EXPECT_EQ(history.undoStack, (std::vector<int>{1, 4}));
    history.record(5, "trim-A", 11.8);
    history.record(6, std::nullopt, 11.81);
    history.record(7, std::nullopt, 11.82);
    EXPECT_EQ(history.undoStack, (std::vector<int>{1, 4, 5, 6, 7}));
}

TEST(EditHistoryTest, KeepsTheNewestTwoHundredSnapshots) {
    History history;
    for (int i = 1; i <= 205; ++i)
        history.record(i, std::nullopt, i);
    ASSERT_EQ(history.undoStack.size(), 200u);
    EXPECT_EQ(history.undoStack.front(), 6);
    EXPECT_EQ(history.undoStack.back(), 205);
}

TEST(EditHistoryTest, UndoAndRedo) {
    History history;
    EXPECT_EQ(history.undo(0), std::nullopt);
    history.record(1, "move", 10.0);
    EXPECT_EQ(history.undo(2), 1);  // the document before the change
    EXPECT_EQ(history.redoStack, (std::vector<int>{2}));
    EXPECT_EQ(history.undo(1), std::nullopt);
    EXPECT_EQ(history.redoStack, (std::vector<int>{2}));

    EXPECT_EQ(history.redo(1), 2);
    EXPECT_EQ(history.undoStack, (std::vector<int>{1}));
    EXPECT_EQ(history.redo(2), std::nullopt);

    // After an undo the same key starts a new step, and recording drops the redo stack.
    EXPECT_EQ(history.undo(2), 1);
    history.record(1, "move", 10.1);
    EXPECT_EQ(history.undoStack, (std::vector<int>{1}));
    EXPECT_TRUE(history.redoStack.empty());
    EXPECT_FALSE(history.canRedo());
}

}  // namespace
}  // namespace mirovan
