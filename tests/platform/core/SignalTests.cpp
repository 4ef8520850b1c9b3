/*
 * Checks signals, whose subscribers are called for as long as their Connection lasts, and two
 * value holders that notify on change. Subscribers append to a list, so both the order of calls
 * and any missing call show up in the comparison. The hardest case changes the subscriptions, and
 * even destroys the signal, from inside a running notification. Observed reports changes alone,
 * while Published also hands over the current value on subscribing.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Signal.h"

namespace mirovan {
namespace {

TEST(Signal, CallsSubscribersInOrderUntilTheirConnectionEnds) {
    Signal<int, std::string> signal;
    std::vector<std::string> heard;
    Connection first = signal.connect([&](int number, const std::string& text) {
        heard.push_back("first " + std::to_string(number) + text);
    });
    {
        // The connection ends with this block, so the second notification reaches the first
        // subscriber alone.
        Connection second = signal.connect([&](int number, const std::string&) {
            heard.push_back("second " + std::to_string(number));
        });
        signal.notify(1, "a");
    }
    signal.notify(2, "b");
    first.disconnect();
    signal.notify(3, "c");
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1a", "second 1", "first 2b"}));
    EXPECT_FALSE(signal.hasSubscribers());
}

TEST(Signal, SubscribersMayDisconnectConnectOrDestroyTheSignalDuringANotification) {
    auto signal = std::make_unique<Signal<>>();
    std::vector<std::string> heard;
    Connection self, other, late;
    self = signal->connect([&] {
        heard.push_back("self");
        // Ends the subscription of the very function that is running, which must still be able to
        // finish its remaining lines and use its captures.
        self.disconnect();
        other.disconnect();  // not yet called in this round: must not be called now
        late = signal->connect([&] { heard.push_back("late"); });
    });
    other = signal->connect([&] { heard.push_back("other"); });
    signal->notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
    // self and other are gone by now; late, connected during the previous round, is heard from
    // this one on.
    signal->notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "late"}));

    // A subscriber that destroys the signal, and connections that outlive it.
    Connection destroyer = signal->connect([&] { signal.reset(); });
    Connection after = signal->connect([&] { heard.push_back("after"); });
    signal->notify();
    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(heard.back(), "after");  // the round that began still reaches everyone
    // Disconnecting after the signal is gone must do no harm; the connection named after does the
    // same when it goes out of scope.
    late.disconnect();
    destroyer.disconnect();
}

TEST(Observed, NotifiesOnlyOnARealChange) {
    Observed<std::string> name("phone");
    std::vector<std::string> changes;
    Connection connection = name.observe([&](const std::string& value) {
        EXPECT_EQ(name.get(), value);  // the new value is in place when subscribers hear
        changes.push_back(value);
    });
    EXPECT_FALSE(name.set("phone"));
    EXPECT_TRUE(name.set("tablet"));
    // Assignment follows the same rule as set: the value is already tablet, so no change is
    // recorded.
    name = "tablet";
    name = "phone";
    EXPECT_EQ(changes, (std::vector<std::string>{"tablet", "phone"}));
}

TEST(Published, GivesTheCurrentValueOnSubscribingThenEachChange) {
    Published<int> zoom(1);
    std::vector<int> values;
    Connection connection = zoom.subscribe([&](const int& value) { values.push_back(value); });
    // Subscribing has already delivered the 1, and assigning an equal value adds no second one.
    zoom = 1;
    zoom = 2;
    connection.disconnect();
    zoom = 3;
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace mirovan
