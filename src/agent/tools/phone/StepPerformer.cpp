// Carrying one take step out on the phone, for the action tools and the replay alike.
#include <algorithm>
#include <cmath>

#include "agent/tools/phone/PhoneTools.h"
#include "platform/core/Sleep.h"

namespace mirovan {
namespace {

// The shortest time a finger stays down: hold raises any smaller request to it, so a step with 0
// or 20 ms still presses for 70 ms.
constexpr int64_t kShortestHoldMilliseconds = 70;
constexpr int64_t kSwipeTickMilliseconds = 16;
constexpr int64_t kShortSwipeMilliseconds = 48;
constexpr Seconds kReplayedWaitLimit{20};
constexpr Seconds kReactionWait{0.7};
constexpr double kNoReaction = 0.004;

Seconds milliseconds(int64_t count) { return Seconds(static_cast<double>(count) / 1000); }

}  // namespace

void PhoneTools::touch(TouchPhase phase, Point point) { m_host.sendTouch(phase, point); }

// Sends down, waits, then sends up. The wait can end in a cancel, which is caught only to lift the
// finger and is then passed on, so the caller still sees the cancel.
Task<void> PhoneTools::hold(Point point, int64_t holdMilliseconds) {
    touch(TouchPhase::down, point);
    try {
        co_await sleepFor(m_main, milliseconds(std::max(holdMilliseconds, kShortestHoldMilliseconds)));
    } catch (const CancelledError&) {
        touch(TouchPhase::up, point);  // a started touch is always lifted
        throw;
    }
    touch(TouchPhase::up, point);
}

// Splits the swipe into moves one tick apart. A duration of 160 ms gives 10 moves; 100 ms gives 6,
// taking 96 ms; below 48 ms there are still 2 moves, so the finger passes through a midpoint
// before it arrives.
Task<void> PhoneTools::swipeAlong(Point from, Point to, int64_t duration) {
    touch(TouchPhase::down, from);
    const int64_t moves = duration < kShortSwipeMilliseconds ? 2 : duration / kSwipeTickMilliseconds;
    for (int64_t i = 1; i <= moves; ++i) {
        // A started swipe runs to its end, so the phone never sees a finger stop halfway.
        co_await sleepThroughCancel(m_main, milliseconds(kSwipeTickMilliseconds));
        const double part = static_cast<double>(i) / static_cast<double>(moves);
        // The last move uses the target itself rather than the computed sum, so rounding in the
        // fractions cannot leave the finger beside the point where it is lifted.
        touch(TouchPhase::move,
              i == moves ? to : Point{from.x + part * (to.x - from.x), from.y + part * (to.y - from.y)});
    }
    touch(TouchPhase::up, to);
}

// The step is taken by value, so it lives in the coroutine's frame and the pointers from get_if
// stay valid across every co_await below.
Task<void> PhoneTools::perform(TakeStep step) {
    if (const auto* tap = std::get_if<TakeStep::Tap>(&step.action)) {
        co_await hold(tap->point, tap->holdMilliseconds);
    } else if (const auto* swipe = std::get_if<TakeStep::Swipe>(&step.action)) {
        co_await swipeAlong(swipe->from, swipe->to, swipe->milliseconds);
    } else if (const auto* type = std::get_if<TakeStep::Type>(&step.action)) {
        m_host.addKeystroke();
        co_await m_host.typeText(type->text);
        m_host.addKeystroke();
    } else if (const auto* press = std::get_if<TakeStep::Press>(&step.action)) {
        m_host.addKeystroke();
        m_host.pressKey(press->key);
    } else if (const auto* waitFor = std::get_if<TakeStep::WaitFor>(&step.action)) {
        co_await waitForText(waitFor->text, false, kReplayedWaitLimit);
    } else if (std::holds_alternative<TakeStep::Mark>(step.action)) {
        m_host.flagMoment();
    } else if (const auto* tapText = std::get_if<TakeStep::TapText>(&step.action)) {
        // The label is looked up anew on the current screen, so a button that has moved since the
        // take is tapped at its new place. The stored point serves only when the lookup finds
        // nothing.
        std::optional<UIElement> element = co_await findText(tapText->text, tapText->index);
        if (element)
            co_await tapElement(std::move(*element), kShortestHoldMilliseconds);
        else
            co_await hold(tapText->fallback, kShortestHoldMilliseconds);
    }
}

Task<std::optional<UIElement>> PhoneTools::findText(std::string text, int64_t index) {
    // The index counts from 1: 3 becomes position 2, while 0 and negative values mean the first
    // match. The clamp comes before the subtraction, because the unsigned position would otherwise
    // wrap around.
    const size_t position = static_cast<size_t>(std::max<int64_t>(index, 1)) - 1;
    const ScreenReading reading = co_await readScreen();
    const auto matches = findElements(reading.elements, text);
    if (position < matches.size())
        co_return matches[position];
    // This reading already came from the picture, so a second recognition is skipped.
    if (reading.source == ScreenReading::fromText)
        co_return std::nullopt;
    // The layout had too few: the picture may show more (a label drawn, not laid out).
    const auto recognized = findElements(co_await readFrameText(), text);
    // The index counts afresh among the recognized labels. With index 2 and a single layout match,
    // the second recognized match is taken, not the first.
    if (position < recognized.size())
        co_return recognized[position];
    co_return std::nullopt;
}

Task<Point> PhoneTools::tapElement(UIElement element, int64_t holdMilliseconds) {
    // Taken before the touch, since it is the picture the later check compares against.
    const std::optional<FrameSignature> before = currentSignature();
    const Point center = element.roundedCenter();
    co_await hold(center, holdMilliseconds);
    // Only labels read off the picture get a second try. Layout elements, and taps with no earlier
    // frame to compare, end with the centre.
    if (element.className != UIElement::recognizedTextClass || !before)
        co_return center;
    co_await sleepThroughCancel(m_main, kReactionWait);  // a cancelled wait does not skip the check
    const std::optional<FrameSignature> after = currentSignature();
    if (!after || FrameSignature::distance(*before, *after) >= kNoReaction)
        co_return center;
    // A caption under an icon often takes no taps: try the icon above it once.
    const double y = std::max(0.0, element.bounds.minY() - 2 * element.bounds.size.height);
    const Point fallback{center.x, std::round(y)};
    co_await hold(fallback, holdMilliseconds);
    co_return fallback;
}

}  // namespace mirovan
