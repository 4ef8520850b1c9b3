/*
 * Checks the updater service against a fake update framework that counts the calls it gets. The
 * tests fire the framework's signal or report through the service's probe, run the manual executor
 * so that queued work happens at a known moment, and then compare the counters or the appcast
 * value. The last test covers parseBuildNumber, a plain function, with a table of texts.
 */
#include "app/UpdaterService.h"

#include <gtest/gtest.h>

#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

// Stands in for the update framework and counts each request. A test announces that checking is
// possible by firing canCheck, the same signal that canCheckChanged() hands to the service.
struct FakeUpdateController : UpdateController {
    int started = 0;
    int checks = 0;
    int backgroundChecks = 0;
    Signal<bool> canCheck;
    void start() override { ++started; }
    void checkForUpdates() override { ++checks; }
    void checkInBackground() override { ++backgroundChecks; }
    Signal<bool>& canCheckChanged() override { return canCheck; }
};

// For the "public-key" row the framework is started once, the first checkForUpdates() is held
// back, and the second one gets through, so checks goes from 0 to 1.
TEST(UpdaterServiceTest, OnlyASigningKeyStartsTheFrameworkAndChecksWaitUntilItCan) {
    const struct {
        const char* key;
        bool available;
        int started;
        int checksOnceItCan;
    } cases[] = {{"", false, 0, 0}, {"public-key", true, 1, 1}};
    for (const auto& example : cases) {
        ManualExecutor main;
        auto controller = std::make_unique<FakeUpdateController>();
        // Taken before the move, since the service owns the controller afterwards. The reference
        // stays good while updater lives.
        FakeUpdateController& fake = *controller;
        UpdaterService updater(main, std::move(controller), example.key);
        EXPECT_EQ(updater.isAvailable, example.available) << example.key;
        EXPECT_EQ(fake.started, example.started) << example.key;
        updater.checkForUpdates();
        EXPECT_EQ(fake.checks, 0) << "disabled until the framework reports it can check";
        fake.canCheck.notify(true);
        // Work queued on the executor happens only when it is run, so this has to come between the
        // signal and the second check.
        main.runUntilIdle();
        updater.checkForUpdates();
        EXPECT_EQ(fake.checks, example.checksOnceItCan) << example.key;
    }
    // The program itself runs without any update framework.
    ManualExecutor main;
    EXPECT_FALSE(UpdaterService(main, nullptr, "key").isAvailable);
}

TEST(UpdaterServiceTest, WithoutASigningKeyTheLookupFailsOnce) {
    ManualExecutor main;
    UpdaterService updater(main, std::make_unique<FakeUpdateController>(), "");
    int changes = 0;
    // Two lookups, one change: the second failure leaves the value as it is, and observers hear
    // nothing more.
    const Connection watch = updater.appcast.observe([&](const auto&) { ++changes; });
    updater.lookUpAppcast();
    updater.lookUpAppcast();
    EXPECT_EQ(updater.appcast.get(), AppcastLookup::failed());
    EXPECT_EQ(changes, 1);
}

TEST(UpdaterServiceTest, LookupResultsMergeAsTheyShould) {
    ManualExecutor main;
    auto controller = std::make_unique<FakeUpdateController>();
    FakeUpdateController& fake = *controller;
    UpdaterService updater(main, std::move(controller), "public-key");
    updater.lookUpAppcast();
    updater.lookUpAppcast();
    // The second lookup came while the first was still unanswered, so it started no second
    // background check.
    EXPECT_EQ(fake.backgroundChecks, 1);
    // No update, then a cycle that failed: the known answer stays.
    updater.probe().foundNoUpdate();
    updater.probe().finishedCycle(std::string("offline"));
    main.runUntilIdle();
    // An empty newest() is an answer in itself, that no update was found, and differs from
    // failed() and unknown().
    EXPECT_EQ(updater.appcast.get(), AppcastLookup::newest(std::nullopt));
    // The build arrives as text and is stored as a number, so "1203" becomes 1203 and replaces the
    // earlier answer.
    updater.probe().foundUpdate("1203");
    updater.probe().finishedCycle(std::nullopt);
    main.runUntilIdle();
    EXPECT_EQ(updater.appcast.get(), AppcastLookup::newest(1203));
    // An unknown result carries no answer, so it must not wipe out the build already known.
    updater.receive(AppcastLookup::unknown());
    EXPECT_EQ(updater.appcast.get(), AppcastLookup::newest(1203));
}

// The whole text has to be a number: "1.2" gives nothing rather than 1, and a leading space or a
// second sign is refused. The last text has 20 digits, more than the 19 of the largest int64_t,
// and gives nothing instead of a wrapped value.
TEST(UpdaterServiceTest, BuildNumbersAreSignedDecimalIntegersOnly) {
    const struct {
        const char* text;
        std::optional<int64_t> build;
    } cases[] = {{"1203", 1203}, {"+7", 7},   {"-3", -3},   {"1.2", std::nullopt}, {"", std::nullopt},
                 {"+", std::nullopt}, {"+-1", std::nullopt}, {" 5", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto& example : cases)
        EXPECT_EQ(parseBuildNumber(example.text), example.build) << example.text;
}

}  // namespace
}  // namespace mirovan
