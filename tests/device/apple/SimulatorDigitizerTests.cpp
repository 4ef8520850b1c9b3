/*
 * Tests sending touches, buttons and keys to a simulator over a fake connection, on a clock the
 * test moves by hand. After connect(), each delivery carries its arrival time, so minimum hold
 * times can be checked to the millisecond. Other cases check what happens before a connection
 * exists and how connecting gives up when the service is absent or never answers. Real worker
 * threads take part, so the failure test waits for a condition before it moves the clock.
 */
#include <gtest/gtest.h>

#include "device/apple/AppleTestSupport.h"
#include "device/apple/FakeAppleDevices.h"
#include "device/apple/SimulatorDigitizer.h"
#include "device/apple/SimulatorError.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

using namespace std::chrono_literals;
using Event = SimulatorDigitizer::EventType;

// The digitizer is constructed with the executor, the workers and the service, so these must stay
// declared above it.
class Digitizer : public ::testing::Test {
protected:
    void connect() {
        test::finish(m_main, m_digitizer.connect(m_device));
        m_connection = m_service.made.back();
        // Taken after connecting, so any time spent on the connection does not show in arrivals().
        m_start = m_main.now();
    }
    // Milliseconds after the test's start at which each message arrived.
    std::vector<long> arrivals() const {
        std::vector<long> out;
        for (const auto& delivery : m_connection->delivered)
            out.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(delivery.time - m_start).count());
        return out;
    }
    const HIDTouchPayload& touch(std::size_t i) const {
        // Throws when there is no message i or when it is not a touch, so a wrong order of
        // messages fails the test clearly.
        return std::get<HIDTouchPayload>(m_connection->delivered.at(i).message.payload);
    }

    ManualExecutor m_main;
    ThreadPool m_workers{1};
    test::FakeHIDService m_service{m_main};
    std::shared_ptr<SimulatorDeviceObject> m_device = std::make_shared<test::FakeDeviceObject>();
    SimulatorDigitizer m_digitizer{m_main, m_workers, m_service};
    std::shared_ptr<test::FakeHIDConnection> m_connection;
    SteadyTime m_start;
};

TEST_F(Digitizer, TouchDownsAreTaggedWithTheirEdge) {
    // In the corner (0.01, 0.99) the bottom edge wins over the left one. Points outside the screen
    // are tagged too: (-0.2, 1.3) counts as bottom.
    const std::pair<Point, SimulatorEdge> cases[] = {
        {{0.5, 0.99}, SimulatorEdge::bottom}, {{0.01, 0.99}, SimulatorEdge::bottom}, {{0.01, 0.5}, SimulatorEdge::left},
        {{0.99, 0.5}, SimulatorEdge::right},  {{0.5, 0.01}, SimulatorEdge::top},     {{0.5, 0.5}, SimulatorEdge::none},
        {{-0.2, 1.3}, SimulatorEdge::bottom},
    };
    for (const auto& [point, edge] : cases)
        EXPECT_EQ(SimulatorDigitizer::edgeOf(point), edge) << point.x << "," << point.y;
}

TEST_F(Digitizer, ATouchKeepsItsEdgeAndIsClamped) {
    connect();
    m_digitizer.sendTouch(Event::down, {-0.2, 1.3});
    // The middle of the screen has no edge of its own, yet this move keeps the 3 given by the down
    // event; otherwise a swipe from the bottom would lose its meaning halfway.
    m_digitizer.sendTouch(Event::move, {0.5, 0.5});
    m_digitizer.sendTouch(Event::up, {0.5, 0.4});
    // With a second finger no edge is set, although x = 0.01 alone would count as left.
    m_digitizer.sendTouch(Event::down, {0.01, 0.5}, Point{0.6, 0.5});
    m_main.advance(1s);
    ASSERT_EQ(m_connection->delivered.size(), 4u);
    EXPECT_EQ(m_connection->delivered[0].message.messageType(), "IndigoDigitizerEvent");
    EXPECT_FALSE(m_connection->delivered[0].message.isBarrier);
    // The point is clamped into the screen, from (-0.2, 1.3) to (0, 1), while the edge still comes
    // out as bottom.
    EXPECT_EQ(touch(0), (HIDTouchPayload{{0, 1}, std::nullopt, 0, 3, 0}));
    EXPECT_EQ(touch(1).edge, 3u);
    EXPECT_EQ(touch(2), (HIDTouchPayload{{0.5, 0.4}, std::nullopt, 2, 3, 0}));
    EXPECT_EQ(touch(3), (HIDTouchPayload{{0.01, 0.5}, Point{0.6, 0.5}, 0, 0, 0}));
}

TEST_F(Digitizer, AQuickTapLastsSixtyMillisecondsAndNothingOvertakesIt) {
    connect();
    m_digitizer.sendTouch(Event::down, {0.5, 0.5});
    m_main.advance(10ms);
    m_digitizer.sendTouch(Event::up, {0.5, 0.5});
    m_digitizer.sendTouch(Event::down, {0.4, 0.4});  // a second tap right after
    m_digitizer.sendTouch(Event::move, {0.4, 0.5});  // while its down still waits
    m_digitizer.sendTouch(Event::up, {0.4, 0.5});
    m_main.advance(1s);
    // The first up is asked for at 10 ms but held until 60. The second down waits behind it and
    // arrives at 60, so its own up may not come before 60 + 60 = 120.
    EXPECT_EQ(arrivals(), (std::vector<long>{0, 60, 60, 60, 120}));
    EXPECT_EQ(touch(1).eventType, 2u);
    EXPECT_EQ(touch(2).eventType, 0u);
    EXPECT_EQ(touch(3).eventType, 1u);
}

TEST_F(Digitizer, ButtonsAreHeldSixtyMillisecondsKeysNot) {
    connect();
    m_digitizer.sendButton(SimulatorButton::home, true);
    m_main.advance(10ms);
    m_digitizer.sendButton(SimulatorButton::home, false);
    m_main.advance(190ms);
    m_digitizer.sendButton(SimulatorButton::action, true);
    m_main.advance(200ms);
    m_digitizer.sendButton(SimulatorButton::action, false);
    m_digitizer.sendKey(4, true);
    m_digitizer.sendKey(4, false);
    m_main.advance(1s);
    // Home is released after 10 ms and held to 60. Action is released after 200 ms, long past the
    // minimum, so its release goes out at once at 400, and the key's down and up follow in the
    // same instant.
    EXPECT_EQ(arrivals(), (std::vector<long>{0, 60, 200, 400, 400, 400}));
    const auto& messages = m_connection->delivered;
    // In the last number 1 is pressed and 2 is released, for buttons and keys alike.
    EXPECT_EQ(messages[0].message, (HIDMessage{HIDButtonPayload{12, 64, 1}, false}));
    EXPECT_EQ(messages[1].message, (HIDMessage{HIDButtonPayload{12, 64, 2}, false}));
    EXPECT_EQ(messages[2].message, (HIDMessage{HIDButtonPayload{11, 45, 1}, false}));
    EXPECT_EQ(messages[4].message, (HIDMessage{HIDKeyboardPayload{4, 1}, false}));
    EXPECT_EQ(messages[4].message.messageType(), "IndigoKeyboardButtonEvent");
    EXPECT_EQ(messages[5].message, (HIDMessage{HIDKeyboardPayload{4, 2}, false}));
}

TEST_F(Digitizer, WithoutAConnectionNothingIsSentNorTimed) {
    m_digitizer.sendTouch(Event::down, {0.5, 0.99});
    m_digitizer.sendButton(SimulatorButton::home, true);
    m_digitizer.sendKey(4, true);
    m_main.advance(1s);
    // Input without a connection leaves no timer behind that could fire later.
    EXPECT_EQ(m_main.pendingDelayedCalls(), 0u);
    connect();  // no earlier press holds back the first one
    m_digitizer.sendTouch(Event::down, {0.5, 0.5});
    m_digitizer.sendTouch(Event::up, {0.5, 0.5});
    m_main.advance(1s);
    EXPECT_EQ(arrivals(), (std::vector<long>{0, 60}));
    // The earlier down at the bottom edge was dropped, so its edge must not carry over to this
    // touch.
    EXPECT_EQ(touch(0).edge, 0u);
}

TEST_F(Digitizer, ConnectingProbesWithABarrier) {
    connect();
    // The probe is marked as a barrier, unlike the input messages, and is a release of key 0, so
    // it presses nothing.
    EXPECT_EQ(HIDMessage::probe(), (HIDMessage{HIDKeyboardPayload{0, 2}, true}));
    EXPECT_EQ(m_connection->probes, 1);
    EXPECT_TRUE(m_digitizer.isConnected());
    m_digitizer.disconnect();
    EXPECT_TRUE(m_connection->cancelled);
    EXPECT_FALSE(m_digitizer.isConnected());
}

// Each attempt is ended by a watchdog after 5 seconds, with pauses of 2 seconds between attempts:
// 4 × 5 + 3 × 2 = 26 seconds on the test's clock.
TEST_F(Digitizer, ASilentSimulatorFailsAfterFourBoundedAttempts) {
    m_service.answers = false;
    test::TaskOutcome<void> outcome;
    const SteadyTime start = m_main.now();
    TaskHandle handle = test::start(m_main, m_digitizer.connect(m_device), outcome);
    for (std::size_t attempt = 1; attempt <= 4; ++attempt) {
        // The clock may move only once this attempt's probe is out; moved earlier, it would run
        // ahead of the watchdog and the sums below would not hold.
        ASSERT_TRUE(m_main.runUntil([&] { return m_service.made.size() == attempt && m_service.made.back()->probes == 1; }));
        m_main.advance(4900ms);
        EXPECT_FALSE(m_service.made.back()->cancelled);
        m_main.advance(100ms);  // the watchdog cancels the connection, which ends the probe
        EXPECT_TRUE(m_service.made.back()->cancelled);
        if (attempt < 4) {
            // Waits until the pause before the next attempt is registered as the single pending
            // timer. Advancing sooner would use up the two seconds before the pause had begun.
            ASSERT_TRUE(m_main.runUntil([&] { return m_main.pendingDelayedCalls() == 1; }));
            m_main.advance(2s);
        }
    }
    ASSERT_TRUE(m_main.runUntil([&] { return outcome.done; }));
    EXPECT_EQ(m_main.now() - start, std::chrono::seconds(26));
    ASSERT_TRUE(outcome.error);
    try {
        std::rethrow_exception(outcome.error);
    } catch (const SimulatorError& error) {
        EXPECT_EQ(error.kind(), SimulatorError::Kind::inputUnavailable);
    }
    EXPECT_FALSE(m_digitizer.isConnected());
}

TEST_F(Digitizer, NoServiceMeansInputUnavailable) {
    m_service.connects = false;
    test::TaskOutcome<void> outcome;
    TaskHandle handle = test::start(m_main, m_digitizer.connect(m_device), outcome);
    // Longer than three pauses of two seconds, so all four attempts fit in; no watchdog time is
    // needed because no connection is ever made.
    m_main.advance(10s);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(m_service.attempts, 4);
    EXPECT_TRUE(outcome.error);
}

}  // namespace
}  // namespace mirovan
