/*
 * Exercises the race between a piece of work and a two-second limit, where whichever comes first
 * triggers the single reply. A manual executor moves the clock, so the limit is tested without
 * real waiting.
 */
#include "app/TerminateReply.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Completion.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

Task<void> waitFor(Completion<void> done) {
    co_await done.wait();
}

Task<void> failAtOnce() {
    throw std::runtime_error("the phone did not answer");
    // Never reached, but it makes this function a coroutine, so the exception ends up in the task
    // instead of escaping from the call.
    co_return;
}

TEST(TerminateReplyTests, AnswersWhenTheWorkFinishesFirstAndOnlyOnce) {
    ManualExecutor executor;
    Completion<void> restored;
    int replies = 0;
    TerminateReply reply(executor, waitFor(restored), Seconds(2), [&] { ++replies; });
    executor.advance(Seconds(0.5));
    EXPECT_EQ(replies, 0);
    restored.setValue();
    executor.runUntilIdle();
    EXPECT_EQ(replies, 1);
    // Takes the clock to 5.5 s, past the limit, which must not reply again.
    executor.advance(Seconds(5));
    EXPECT_EQ(replies, 1);
}

TEST(TerminateReplyTests, AnswersAfterTwoSecondsWhenTheWorkHangs) {
    ManualExecutor executor;
    Completion<void> never;
    int replies = 0;
    TerminateReply reply(executor, waitFor(never), Seconds(2), [&] { ++replies; });
    executor.advance(Seconds(1.999));
    EXPECT_EQ(replies, 0);
    executor.advance(Seconds(0.001));
    EXPECT_EQ(replies, 1);
    never.setValue();  // finishing late does not answer again
    executor.advance(Seconds(1));
    EXPECT_EQ(replies, 1);
}

TEST(TerminateReplyTests, AFailedRestoreStillAnswersAtOnce) {
    ManualExecutor executor;
    int replies = 0;
    TerminateReply reply(executor, failAtOnce(), Seconds(2), [&] { ++replies; });
    // The clock is never advanced, so the reply comes from the failure and not the limit.
    executor.runUntilIdle();
    EXPECT_EQ(replies, 1);
}

TEST(TerminateReplyTests, ADroppedReplyNeverAnswers) {
    ManualExecutor executor;
    Completion<void> restored;
    int replies = 0;
    auto reply = std::make_unique<TerminateReply>(executor, waitFor(restored), Seconds(2),
                                                  [&] { ++replies; });
    executor.runUntilIdle();
    // Dropped while both triggers are still pending; the steps below then fire each of them.
    reply.reset();
    restored.setValue();
    executor.advance(Seconds(3));
    EXPECT_EQ(replies, 0);
}

}  // namespace
}  // namespace mirovan
