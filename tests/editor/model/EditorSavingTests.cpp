// Saving the document after changes and at closing, and the copy a failed close leaves.
#include "editor/model/EditorSaving.h"

#include <gtest/gtest.h>

#include "editor/model/EditorModel.h"
#include "editor/model/EditorTestSupport.h"
#include "editor/model/SavedDocumentSupport.h"
#include "platform/core/JsonDocument.h"

namespace mirovan {
namespace {

using namespace editortest;

// Edits a project through an open EditorModel on a hand-advanced clock, then compares the model
// with project.json on disk. An edit only schedules a save: the tests advance the clock until it
// falls due, or close the model, which writes a pending save at once. Failures come from making
// the bundle's folder read-only, and they show in saveError() and in the outcome of close(). A
// close that can't save is refused, unless it is given a folder to leave a recovery copy in.
class EditorSavingTest : public SavedDocumentTest {};

TEST_F(EditorSavingTest, ADocumentThatCannotBeSetAsideIsNeitherMovedNorWrittenOver) {
    writeText(file("project.json"), "{broken");
    // The folder must be read-only before open(), because a document that can't be read is set
    // aside while opening.
    ReadOnlyFolder readOnly(bundle.url());
    if (!readOnly.applied)
        GTEST_SKIP() << "cannot make a folder read-only here";
    auto model = open();
    // From here the folder can be written again, so the unchanged file below shows that the model
    // itself holds back, not that the folder stops it.
    readOnly.release();
    ASSERT_TRUE(model->saving().saveError().get());
    EXPECT_EQ(*model->saving().saveError().get(),
              "Changes can't be saved to Demo. Its project.json can't be read and couldn't be set aside, so it is "
              "left as it was.");
    model->editMotionBlur(true);
    main.advance(Seconds(2));
    EXPECT_EQ(readText(file("project.json")), "{broken");
    // Closing keeps the changes only as a recovery copy, never over the unreadable file.
    EXPECT_FALSE(model->close().closed);
    // The refused close left the model open with its changes, so the same model can be closed
    // again, now with a folder for the copy.
    const auto outcome = model->close(folder.path() / "Recovered");
    ASSERT_TRUE(outcome.closed);
    ASSERT_TRUE(outcome.recoveryCopy);
    EXPECT_TRUE(decodeJson<ProjectEdits>(parseJson(readText(*outcome.recoveryCopy))).motionBlur);
    EXPECT_EQ(readText(file("project.json")), "{broken");
}

TEST_F(EditorSavingTest, ABurstOfEditsIsSavedOnce) {
    auto model = open();
    for (int i = 0; i < 10; ++i) {
        model->editRemoveFlag(i);
        main.advance(Seconds(0.1));
    }
    // Ten edits 0.1 s apart span a whole second, and none of them has caused a write yet.
    EXPECT_EQ(watch.count("project.json"), 0);
    settleSave(*model);
    main.advance(Seconds(5));
    // With no delayed call left, no second save can still come, so the count of one is final.
    EXPECT_EQ(main.pendingDelayedCalls(), 0u);
    EXPECT_EQ(watch.count("project.json"), 1);
    EXPECT_EQ(saved(), model->edits());
    // The single write holds the whole burst: flags 0 to 9, ten in all.
    EXPECT_EQ(saved().removedFlags.size(), 10u);
}

TEST_F(EditorSavingTest, ClosingWithASavePendingWritesOnceAtOnce) {
    auto model = open();
    model->editMotionBlur(true);
    // Too short for the delayed save to run, as the burst above shows, so the edit is still
    // unsaved when close() is called.
    main.advance(Seconds(0.1));
    EXPECT_TRUE(model->close().closed);
    EXPECT_EQ(watch.count("project.json"), 1);
    EXPECT_TRUE(saved().motionBlur);
    main.advance(Seconds(5));
    // The count is a running total, so the same 1 after five more seconds means that the delayed
    // save didn't write again after the close.
    EXPECT_EQ(watch.count("project.json"), 1);
}

TEST_F(EditorSavingTest, NothingChangesTheDocumentAfterClosing) {
    auto model = open();
    ASSERT_TRUE(model->close().closed);
    const ProjectEdits before = model->edits();
    model->editMotionBlur(true);
    // Empty edits would differ from the open document, so an accepted replacement would show in
    // the comparison.
    model->applyEdits(ProjectEdits{});
    model->undo();
    EXPECT_EQ(model->edits(), before);
    EXPECT_FALSE(model->saving().hasPendingSave());
}

TEST_F(EditorSavingTest, AFailedSaveSaysSoAndTheNextSuccessfulOneClearsIt) {
    auto model = open();
    ReadOnlyFolder readOnly(bundle.url());
    if (!readOnly.applied)
        GTEST_SKIP() << "cannot make a folder read-only here";
    model->editMotionBlur(true);
    main.advance(Seconds(EditorSaving::kSaveDelay));
    ASSERT_TRUE(main.runUntil([&] { return model->saving().saveError().get().has_value(); }));
    // Finding the text at position 0 makes this a prefix check; the reason that follows it is left
    // open.
    EXPECT_EQ(model->saving().saveError().get()->rfind("Changes can't be saved to Demo. ", 0), 0u)
        << *model->saving().saveError().get();
    readOnly.release();
    // Releasing the folder doesn't clear the error by itself here: a new edit starts another save,
    // and its success does.
    model->editMotionBlur(false);
    main.advance(Seconds(EditorSaving::kSaveDelay));
    ASSERT_TRUE(main.runUntil([&] { return !model->saving().saveError().get(); }));
    EXPECT_FALSE(saved().motionBlur);
}

TEST_F(EditorSavingTest, AFailedSaveAtClosingKeepsTheEditorOpenOrWritesARecoveryCopy) {
    auto model = open();
    model->editMotionBlur(true);
    // Made read-only after open() and the edit, so that only the save at closing meets the
    // failure.
    ReadOnlyFolder readOnly(bundle.url());
    if (!readOnly.applied)
        GTEST_SKIP() << "cannot make a folder read-only here";
    const auto refused = model->close();
    EXPECT_FALSE(refused.closed);
    EXPECT_FALSE(model->isClosed());
    ASSERT_TRUE(model->saving().saveError().get());
    const auto recovered = model->close(folder.path() / "Recovered");
    EXPECT_TRUE(recovered.closed);
    ASSERT_TRUE(recovered.recoveryCopy);
    // After the recovery, the sentence also has to name the path of the copy, so the user can find
    // it.
    EXPECT_NE(model->saving().saveError().get()->find(recovered.recoveryCopy->string()), std::string::npos);
    EXPECT_TRUE(decodeJson<ProjectEdits>(parseJson(readText(*recovered.recoveryCopy))).motionBlur);
}

// The window shows the sentence on each change of it: after a dismissal, the same
// failure again must bring it back.
TEST_F(EditorSavingTest, ADismissedSaveErrorComesBackWithTheNextFailure) {
    auto model = open();
    ReadOnlyFolder readOnly(bundle.url());
    if (!readOnly.applied)
        GTEST_SKIP() << "cannot make a folder read-only here";
    std::vector<std::optional<std::string>> told;
    using Error = Observed<std::optional<std::string>>;
    // saveError() is read here as const, and the cast gives observe() the mutable object it is
    // called on.
    Connection watchError =
        const_cast<Error&>(model->saving().saveError()).observe([&](const std::optional<std::string>& error) {
            told.push_back(error);
        });
    model->editMotionBlur(true);
    main.advance(Seconds(EditorSaving::kSaveDelay));
    ASSERT_TRUE(main.runUntil([&] { return model->saving().saveError().get().has_value(); }));
    const std::string first = *model->saving().saveError().get();
    model->saving().dismissSaveError();
    EXPECT_FALSE(model->saving().saveError().get());
    model->editMotionBlur(false);
    main.advance(Seconds(EditorSaving::kSaveDelay));
    ASSERT_TRUE(main.runUntil([&] { return model->saving().saveError().get().has_value(); }));
    EXPECT_EQ(*model->saving().saveError().get(), first);
    // The calls are the failure, the dismissal and the second failure; the empty value from before
    // the first failure isn't reported.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], first);
    EXPECT_FALSE(told[1]);
    EXPECT_EQ(told[2], first);
}

}  // namespace
}  // namespace mirovan
