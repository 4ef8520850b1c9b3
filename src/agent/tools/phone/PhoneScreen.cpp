// Looking at the phone's screen: signatures, the layout dump, text reading and the waits.
#include <chrono>

#include "agent/tools/phone/LayoutHierarchy.h"
#include "agent/tools/phone/PhoneTools.h"
#include "platform/core/Sleep.h"

namespace mirovan {
namespace {

constexpr Seconds kTextPollInterval{0.45};
constexpr Seconds kSettleSampleInterval{0.15};
constexpr double kCalmThreshold = 0.004;
// Calm pairs needed in a row. At 0.15 s a sample, five of them mean the picture held still for at
// least 0.75 s.
constexpr int kCalmRun = 5;

}  // namespace

std::optional<FrameSignature> PhoneTools::currentSignature() const {
    const auto frame = m_host.latestFrame();
    if (!frame)
        return std::nullopt;
    return FrameSignature::make(frame->pixels);
}

Task<std::optional<std::vector<UIElement>>> PhoneTools::dumpLayout() {
    const std::optional<std::string> output = co_await m_host.dumpLayout();
    if (!output)
        co_return std::nullopt;
    // Runs on a worker and reads `output` by reference. That holds because the coroutine stays
    // suspended, with its locals alive, until the awaited call returns.
    auto parse = [&output]() -> std::optional<std::vector<UIElement>> {
        const auto document = layoutDocument(*output);
        if (!document)
            return std::nullopt;
        return parseHierarchy(*document);
    };
    co_return co_await runBlocking(m_host.workers(), parse);
}

Task<std::vector<UIElement>> PhoneTools::readFrameText() {
    const auto frame = m_host.latestFrame();
    if (!frame)
        co_return std::vector<UIElement>{};
    co_return co_await m_host.readText(*frame, m_host.videoSize());
}

Task<ScreenReading> PhoneTools::readScreen() {
    if (m_host.inputCapabilities().readsScreenLayout) {
        auto layout = co_await dumpLayout();
        // An empty layout counts as no layout, so a screen whose dump lists no elements still gets
        // a text recognition pass.
        if (layout && !layout->empty())
            co_return ScreenReading{std::move(*layout), ScreenReading::fromLayout};
    }
    std::vector<UIElement> recognized = co_await readFrameText();
    co_return ScreenReading{std::move(recognized), ScreenReading::fromText};
}

Task<bool> PhoneTools::waitForText(std::string text, bool gone, Seconds timeout) {
    const SteadyTime deadline = m_main.now() + std::chrono::duration_cast<SteadyTime::duration>(timeout);
    while (true) {
        const ScreenReading reading = co_await readScreen();
        const bool shown = !findElements(reading.elements, text).empty();
        // One test serves both directions: with `gone` false it holds once the text is found, with
        // `gone` true once it is missing.
        if (shown != gone)
            co_return true;
        co_await sleepFor(m_main, kTextPollInterval);
        // Checked after the reading and the sleep, so even a zero timeout gets one look at the
        // screen. A slow reading can carry the call past the deadline.
        if (m_main.now() >= deadline)
            co_return false;
    }
}

Task<bool> PhoneTools::waitForSettle(Seconds timeout) {
    const SteadyTime deadline = m_main.now() + std::chrono::duration_cast<SteadyTime::duration>(timeout);
    if (m_main.now() >= deadline)
        co_return false;
    std::optional<FrameSignature> previous = currentSignature();
    int calm = 0;
    while (true) {
        co_await sleepFor(m_main, kSettleSampleInterval);
        if (m_main.now() >= deadline)
            co_return false;
        std::optional<FrameSignature> current = currentSignature();
        // A missing frame or a changed picture size, as after a rotation, cannot be compared and
        // restarts the calm run like a visible change.
        const bool comparable = previous && current && previous->pixels.size() == current->pixels.size();
        if (comparable && FrameSignature::distance(*previous, *current) < kCalmThreshold) {
            // The deadline is tested before the sample is judged, so a timeout of 0.6 s ends at
            // the fourth sleep and can't reach five calm pairs.
            if (++calm >= kCalmRun)
                co_return true;
        } else {
            calm = 0;
        }
        // Each sample is compared with the one just before it, not with the first, so movement
        // slow enough to stay under the threshold per step counts as calm.
        previous = std::move(current);
    }
}

}  // namespace mirovan
