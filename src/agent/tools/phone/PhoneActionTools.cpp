// The tools that act on the phone: tap, tap_text, swipe, type_text, press, wait, wait_for.
#include <algorithm>
#include <chrono>
#include <fmt/format.h>

#include "agent/server/ToolArguments.h"
#include "agent/tools/phone/PhoneGuard.h"
#include "agent/tools/phone/PhoneTools.h"
#include "model/text/UnicodeText.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Numeric.h"
#include "platform/core/Sleep.h"
#include "platform/core/TextScanning.h"

namespace mirovan {
namespace {

// The same values as the defaults in TakeStep::Tap and TakeStep::Swipe.
constexpr int64_t kDefaultHoldMilliseconds = 70;
constexpr int64_t kDefaultSwipeMilliseconds = 400;
constexpr int64_t kShortestSwipeMilliseconds = 50;
// Holds and swipes are bounded like `wait`, so that one call cannot keep a finger down
// or the gate closed for long.
constexpr int64_t kLongestTouchMilliseconds = 10000;
// Characters as a person counts them (a flag is one); the answer names the limit.
constexpr size_t kLongestTypedText = 2000;
// Written out by hand for the message, so it has to change together with kLongestTypedText.
constexpr std::string_view kLongestTypedTextWords = "2,000";

// For the wording of answers only; the steps keep the points as screenPoint gave them.
int64_t wholePixels(double value) { return saturatingCast<int64_t>(value); }

// Sets the upper bound for holds and swipes: 25000 becomes 10000, and a missing value becomes the
// fallback. The lower bound of a swipe is added in swipe itself.
int64_t touchMilliseconds(const JSONValue& arguments, std::string_view key, int64_t fallback) {
    return std::min(integerArgument(arguments, key).value_or(fallback), kLongestTouchMilliseconds);
}

Seconds elapsedSince(SteadyTime start, SteadyTime now) { return std::chrono::duration_cast<Seconds>(now - start); }

}  // namespace

Task<MCPToolResult> PhoneTools::tap(JSONValue arguments) {
    const auto point = screenPoint(arguments, "x", "y");
    if (!point)
        co_return MCPToolResult::error("x and y are required, in device pixels within the screen.");
    if (auto refusal = tapRefusal(m_host.inputCapabilities()))
        co_return std::move(*refusal);
    const int64_t holdMs = touchMilliseconds(arguments, "hold_ms", kDefaultHoldMilliseconds);
    TakeStep step{TakeStep::Tap{*point, holdMs}};
    // The step is performed first and recorded after, so it is written down only once perform has
    // completed. swipe, typeText and press keep the same order, and each hands the very same step
    // to both calls.
    co_await perform(step);
    recordStep(step);
    co_return MCPToolResult::text(fmt::format("Tapped {},{}.", wholePixels(point->x), wholePixels(point->y)));
}

Task<MCPToolResult> PhoneTools::tapText(JSONValue arguments) {
    const std::optional<std::string> text = stringArgument(arguments, "text");
    // Blanks alone count as no text, since they name no label to look for.
    if (!text || trimmedBlanks(*text).empty())
        co_return MCPToolResult::error("text is required.");
    if (auto refusal = tapRefusal(m_host.inputCapabilities()))
        co_return std::move(*refusal);
    // The index is 1-based, so 0 and negative numbers are raised to 1, the first match.
    const int64_t index = std::max<int64_t>(integerArgument(arguments, "index").value_or(1), 1);
    std::optional<UIElement> element = co_await findText(*text, index);
    if (!element)
        co_return MCPToolResult::error("No element shows \"" + escapedScreenText(*text) +
                                       "\". Call ui_elements or screenshot to see what is on screen.");
    const int64_t holdMs = touchMilliseconds(arguments, "hold_ms", kDefaultHoldMilliseconds);
    // tapElement reports the point it really tapped, which need not be the element's centre. That
    // point is used twice below: as the fallback of the recorded step, and to tell whether the
    // answer must mention a second place.
    const Point tapped = co_await tapElement(*element, holdMs);
    recordStep(TakeStep{TakeStep::TapText{*text, index, tapped}});
    std::string answer = "Tapped " + element->summaryLine() + ".";
    // Compared with the rounded centre, because a tap on the label itself lands there. If the two
    // differ, the agent is told where the tap went, so that it does not take the label's position
    // for the one that worked.
    if (tapped != element->roundedCenter())
        answer += fmt::format(" The label did not react, so Mirovan tapped the icon above it at {},{}.",
                              wholePixels(tapped.x), wholePixels(tapped.y));
    co_return MCPToolResult::text(std::move(answer));
}

Task<MCPToolResult> PhoneTools::swipe(JSONValue arguments) {
    const auto from = screenPoint(arguments, "from_x", "from_y");
    const auto to = screenPoint(arguments, "to_x", "to_y");
    if (!from || !to)
        co_return MCPToolResult::error("from_x, from_y, to_x and to_y are required, in device pixels within the screen.");
    if (auto refusal = tapRefusal(m_host.inputCapabilities()))
        co_return std::move(*refusal);
    // The upper bound is applied first and the lower one after: 10 gives 50, 400 stays 400 and
    // 60000 gives 10000.
    const int64_t duration = std::max(touchMilliseconds(arguments, "duration_ms", kDefaultSwipeMilliseconds),
                                      kShortestSwipeMilliseconds);
    TakeStep step{TakeStep::Swipe{*from, *to, duration}};
    co_await perform(step);
    recordStep(step);
    co_return MCPToolResult::text(fmt::format("Swiped from {},{} to {},{}.", wholePixels(from->x),
                                              wholePixels(from->y), wholePixels(to->x), wholePixels(to->y)));
}

Task<MCPToolResult> PhoneTools::typeText(JSONValue arguments) {
    const std::optional<std::string> text = stringArgument(arguments, "text");
    // Only an empty text is refused here. Unlike in tapText, blanks are valid input, so a single
    // space can be typed.
    if (!text || text->empty())
        co_return MCPToolResult::error("text is required.");
    // Counted once for both the limit and the answer, so the two agree: 2000 characters pass, 2001
    // are refused with that number.
    const size_t length = graphemeCount(*text);
    if (length > kLongestTypedText)
        co_return MCPToolResult::error(fmt::format(
            "text is too long: type at most {} characters per call; this one has {}.", kLongestTypedTextWords, length));
    const InputCapabilities capabilities = m_host.inputCapabilities();
    if (auto refusal = phoneGuard(capabilities, capabilities.canType, "This phone does not accept typing."))
        co_return std::move(*refusal);
    TakeStep step{TakeStep::Type{*text}};
    co_await perform(step);
    recordStep(step);
    co_return MCPToolResult::text(fmt::format("Typed {} characters.", length));
}

Task<MCPToolResult> PhoneTools::press(JSONValue arguments) {
    const InputCapabilities capabilities = m_host.inputCapabilities();
    // phoneKeyNamed matches exact lower-case words, so the argument is lowered first and "Home"
    // works like "home".
    const auto key = phoneKeyNamed(asciiLowerCased(stringArgument(arguments, "key").value_or("")));
    // Knowing the word is not enough, the phone must also offer the key. "spotlight" on an Android
    // phone is a known key but not in its list, so it falls through to the error that names the
    // usable ones.
    if (key && std::find(capabilities.keys.begin(), capabilities.keys.end(), *key) != capabilities.keys.end()) {
        TakeStep step{TakeStep::Press{*key}};
        co_await perform(step);
        recordStep(step);
        co_return MCPToolResult::text(fmt::format("Pressed {}.", phoneKeyName(*key)));
    }
    if (!capabilities.keys.empty()) {
        std::vector<std::string_view> names;
        for (const PhoneKey k : capabilities.keys)
            names.push_back(phoneKeyName(k));
        co_return MCPToolResult::error(fmt::format("key must be one of: {}.", fmt::join(names, ", ")));
    }
    // Reached only when the phone offers no keys at all. Passing false makes phoneGuard return a
    // refusal every time, which is why its result can be dereferenced without a test.
    co_return *phoneGuard(capabilities, false, "This phone has no keys to press.");
}

Task<MCPToolResult> PhoneTools::wait(JSONValue arguments) {
    // The answer reports the clamped value, so a request for 30 seconds waits 10 and says so. No
    // phone is needed, and no step is recorded.
    const double seconds = std::clamp(numberArgument(arguments, "seconds").value_or(1.0), 0.0, 10.0);
    co_await sleepThroughCancel(m_main, Seconds(seconds));  // a cancelled wait answers at once
    co_return MCPToolResult::text("Waited " + formatFixed(seconds, 1) + " s.");
}

Task<MCPToolResult> PhoneTools::waitFor(JSONValue arguments) {
    if (!m_host.connectionState().isStreaming())
        co_return MCPToolResult::error("No phone is connected.");
    // Without a number the limit is 8 seconds; 0 is raised to 0.5 and 60 is lowered to 20.
    const Seconds timeout(std::clamp(numberArgument(arguments, "timeout").value_or(8.0), 0.5, 20.0));
    const std::optional<std::string> text = stringArgument(arguments, "text");
    // Taken from the same clock as the later readings, so that the reported times are real
    // differences.
    const SteadyTime start = m_main.now();
    // Without a text to look for, the tool waits for the screen to come to rest instead, and
    // `gone` is not read.
    if (!text || trimmedBlanks(*text).empty()) {
        const bool settled = co_await waitForSettle(timeout);
        const std::string took = formatFixed(elapsedSince(start, m_main.now()).count(), 1);
        // A screen that keeps moving is an ordinary answer, not an error, because a playing video
        // may never settle. A text that misses its timeout is an error further down.
        co_return MCPToolResult::text(settled ? "The screen settled after " + took + " s."
                                              : "The screen was still moving after " + took +
                                                    " s (a video or animation may be playing).");
    }
    const bool gone = flagArgument(arguments, "gone").value_or(false);
    const bool happened = co_await waitForText(*text, gone, timeout);
    const std::string took = formatFixed(elapsedSince(start, m_main.now()).count(), 1);
    const std::string quoted = "\"" + escapedScreenText(*text) + "\"";
    if (!happened)
        co_return MCPToolResult::error(quoted + (gone ? " did not disappear within " : " did not appear within ") +
                                       took + " s. Check the screen with screenshot.");
    // Returns before the recording below: TakeStep::WaitFor holds only a text and has no way to
    // say that it should disappear.
    if (gone)
        co_return MCPToolResult::text(quoted + " disappeared after " + took + " s.");
    recordStep(TakeStep{TakeStep::WaitFor{*text}});
    co_return MCPToolResult::text(quoted + " appeared after " + took + " s.");
}

}  // namespace mirovan
