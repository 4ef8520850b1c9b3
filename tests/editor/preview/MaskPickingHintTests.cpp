// The hint shown over the preview during a pick.
#include "editor/preview/MaskPickingHint.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "fakes/TestApplication.h"

namespace mirovan {
namespace {

// Starts from a default pick and lets the caller set only the fields that matter, so what a case
// leaves out rests on the defaults of MaskPicking.
MaskPicking pickWith(const std::function<void(MaskPicking&)>& change) {
    MaskPicking pick;
    change(pick);
    return pick;
}

// The two values sit on either side of the threshold: a single 128 among 127s already counts as a
// selection, while 127 throughout counts as none even though the vector isn't empty.
std::vector<std::uint8_t> selected(bool any) {
    std::vector<std::uint8_t> bytes(MaskPicking::kSide * MaskPicking::kSide, 127);
    if (any)
        bytes[40] = 128;
    return bytes;
}

// The rows also settle which state wins: preparing replaces the "Finding it" text while working,
// and a chosen brush replaces the "Looks right?" and "Fix it" prompts.
TEST(MaskPickingHint, TellsWhatToDoNextForEveryKindOfPick) {
    struct Case {
        std::function<void(MaskPicking&)> change;
        bool preparing;
        std::string text;
    };
    // 32 characters is the longest name quoted whole. One more is cut to 31 plus the ellipsis, so
    // the shortened name is 32 long again.
    const std::string name32(32, 'n'), name33 = std::string(32, 'n') + "!";
    // 34 bytes in UTF-8 and 33 code points, but 32 visible characters, so counting either of the
    // others would cut it.
    const std::string accented32 = std::string(31, 'n') + "e\u0301";
    const std::vector<Case> cases = {
        {[](MaskPicking&) {}, false, "Click an object, or drag over an area"},
        {[](MaskPicking& p) { p.isWorking = true; }, false, "Finding it\u2026"},
        {[](MaskPicking& p) { p.isWorking = true; }, true, "Preparing smart masks\u2026"},
        {[](MaskPicking& p) { p.failure = "Smart masks couldn't load."; }, false, "Smart masks couldn't load."},
        {[](MaskPicking& p) { p.selection = selected(true); }, false, "Looks right? Press Done"},
        {[](MaskPicking& p) { p.selection = selected(true), p.brush = MaskPickingBrush::remove; }, false,
         "Click or drag over what to leave out"},
        {[](MaskPicking& p) { p.isFix = true, p.selection = selected(true); }, false,
         "Fix it with Add or Remove, then Apply Fix"},
        {[](MaskPicking& p) { p.isFix = true, p.selection = selected(true), p.brush = MaskPickingBrush::add; }, false,
         "Click or drag over what's missing"},
        // Bytes under 128 pick nothing.
        {[](MaskPicking& p) { p.isFix = true, p.selection = selected(false), p.hidesTowardStart = false; }, false,
         "Nothing selected: Hide turns the mask off from here to its end"},
        {[](MaskPicking& p) { p.isFix = true; }, false,
         "Nothing selected: Hide turns the mask off from here to its start"},
        {[](MaskPicking& p) { p.mode = MaskPickingMode::text; }, false, "Click a line of text, or drag over several"},
        {[](MaskPicking& p) { p.mode = MaskPickingMode::text, p.isWorking = true; }, false, "Reading the text\u2026"},
        {[&](MaskPicking& p) { p.mode = MaskPickingMode::text, p.textTarget = name32; }, false,
         "\u201C" + name32 + "\u201D \u00B7 Add picks another line"},
        {[&](MaskPicking& p) { p.mode = MaskPickingMode::text, p.textTarget = name33; }, false,
         "\u201C" + std::string(31, 'n') + "\u2026\u201D \u00B7 Add picks another line"},
        // Characters as the user sees them: an accent joined to its letter counts once.
        {[&](MaskPicking& p) { p.mode = MaskPickingMode::text, p.textTarget = accented32; }, false,
         "\u201C" + accented32 + "\u201D \u00B7 Add picks another line"},
    };
    // The row index goes into the failure message, since the rows have no names.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(MaskPickingHint::hintText(pickWith(cases[i].change), cases[i].preparing), cases[i].text) << i;
}

TEST(MaskPickingHint, OnlyAFailureTakesClicksAndOffersTryAgain) {
    // Qt allows a widget to be built only once an application object exists.
    apptest::ensureApplication();
    int retries = 0;
    MaskPickingHint hint([&] { ++retries; });
    hint.setPicking(pickWith([](MaskPicking& p) { p.isWorking = true; }), false);
    EXPECT_TRUE(hint.showsSpinner());
    // The hint itself is never shown, so isVisible() would be false regardless; isVisibleTo()
    // tells whether the button would appear along with its parent.
    EXPECT_FALSE(hint.tryAgain()->isVisibleTo(&hint));
    // With this attribute set, clicks pass through to whatever lies beneath the hint.
    EXPECT_TRUE(hint.testAttribute(Qt::WA_TransparentForMouseEvents));

    // Reuses the same hint, so the spinner and the click-through attribute from the working state
    // have to be undone, not merely left unset.
    hint.setPicking(pickWith([](MaskPicking& p) { p.failure = "Couldn't find anything there."; }), false);
    EXPECT_FALSE(hint.showsSpinner());
    EXPECT_EQ(hint.text(), "Couldn't find anything there.");
    // Stops the test if the button isn't offered, as the click and the count below would then
    // prove nothing.
    ASSERT_TRUE(hint.tryAgain()->isVisibleTo(&hint));
    EXPECT_FALSE(hint.testAttribute(Qt::WA_TransparentForMouseEvents));
    hint.tryAgain()->click();
    EXPECT_EQ(retries, 1);
}

}  // namespace
}  // namespace mirovan
