#include "app/InferenceGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace mirovan {
namespace {

TEST(InferenceGateTests, AFollowStepWaitsWhileAPickHoldsATurnAndAStopEndsTheWait) {
    InferenceGate gate;
    std::atomic<int> steps{0};
    std::optional<InferenceGate::PickTurn> pick;
    pick.emplace(gate);
    std::jthread follow([&](std::stop_token stop) {
        for (int i = 0; i < 3; ++i) {
            gate.yieldToPicks(stop);
            ++steps;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(steps.load(), 0);
    pick.reset();  // the pick's networks are done: the follow goes on
    follow.join();
    EXPECT_EQ(steps.load(), 3);

    InferenceGate::PickTurn held(gate);
    std::jthread stopped([&](std::stop_token stop) { gate.yieldToPicks(stop); });
    stopped.request_stop();
    stopped.join();  // ends although the pick still holds its turn
    EXPECT_EQ(gate.picksHolding(), 1);
}

}  // namespace
}  // namespace mirovan
