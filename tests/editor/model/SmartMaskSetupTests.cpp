/*
 * Exercises the setup used when the smart mask models can't be downloaded, then the wording of the
 * failures. Installing takes the phase from idle to failed before the call returns, and cancelling
 * brings it back to idle.
 */
#include "editor/model/SmartMaskSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace mirovan {
namespace {

TEST(SmartMaskSetupTest, UnavailableModelsAreNotInstalledAndADownloadSaysWhy) {
    UnavailableSmartMaskSetup setup;
    EXPECT_FALSE(setup.isInstalled().get());
    EXPECT_EQ(setup.phase().get().kind, SmartMaskSetupPhase::Kind::idle);
    EXPECT_EQ(formatFileSize(setup.expectedBytes()), "52.1 MB");
    setup.install(false);
    const SmartMaskSetupPhase& phase = setup.phase().get();
    // The sentence is read through the phase's failure, so a wrong kind has to stop the test here.
    ASSERT_EQ(phase.kind, SmartMaskSetupPhase::Kind::failed);
    EXPECT_EQ(phase.failure->sentence(), "The smart mask download isn't available right now. Try again later.");
    setup.cancel();
    EXPECT_EQ(setup.phase().get().kind, SmartMaskSetupPhase::Kind::idle);
    // Sizes use decimal units, so 1'230'000'000 bytes read as 1.23 GB; a size of 0 drops the
    // amount from the sentence.
    const std::vector<std::pair<SmartMaskDownloadFailure, std::string>> sentences{
        {{SmartMaskDownloadFailure::Kind::noRoom, 1'230'000'000},
         "Not enough free space. Installing needs 1.23 GB free. Free up some space and try again."},
        {{SmartMaskDownloadFailure::Kind::noRoom, 0},
         "Not enough free space on this computer. Free up some space and try again."},
        {{SmartMaskDownloadFailure::Kind::offline}, "You're offline. Connect to the internet and try again."},
    };
    for (const auto& [failure, sentence] : sentences)
        EXPECT_EQ(failure.sentence(), sentence);
}

}  // namespace
}  // namespace mirovan
