/*
 * Queues each change or restore in the phone's gate as a coroutine that owns copies of the channel
 * and store, so it does not depend on the controller staying alive. The saved scales link the two:
 * applying a speed writes them if absent, and a restore sends them back and clears them.
 */
#include "device/android/AnimationScaleController.h"

#include "model/phone/PhoneTweaks.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

// The saved scales are cleared even when the phone did not confirm; the result is the caller's
// only sign of that.
Task<bool> restoreNow(PhoneChannel channel, AnimationScaleOriginalsStore store) {
    const auto saved = store.read();
    if (!saved)
        co_return true;
    const bool confirmed = co_await runOnPhone(channel, animationRestoreCommands(*saved));
    store.clear();
    co_return confirmed;
}

Task<SavedValues> readScales(PhoneChannel channel) {
    SavedValues scales;
    for (auto key : kAnimationScaleKeys) {
        const ShellCommand read{"settings", "get", "global", std::string(key)};
        const auto output = co_await readFromPhone(channel, read);
        if (!output)
            continue;
        const auto value = trimmedWhitespace(*output);
        // The settings command prints "null" for a key that is not set. Such a key, like one that
        // could not be read, is left out of the map.
        if (!value.empty() && value != "null")
            scales[std::string(key)] = std::string(value);
    }
    co_return scales;
}

Task<void> applyNow(PhoneChannel channel, AnimationScaleOriginalsStore store, AnimationSpeed speed) {
    if (speed == AnimationSpeed::normal) {
        co_await restoreNow(channel, store);
        co_return;
    }
    // Scales are read only while none are saved. Otherwise going from one speed to another would
    // record our own value as the phone's. They are stored before the commands that change them
    // run.
    if (!store.read()) {
        const auto scales = co_await readScales(channel);
        store.write(scales);
    }
    co_await runOnPhone(channel, animationSettingsCommands(speed));
}

}  // namespace

AnimationScaleController::AnimationScaleController(PhoneChannel channel, SettingsStore& settings)
    : m_channel(channel), m_store(settings, channel.serial) {}

Task<void> AnimationScaleController::apply(AnimationSpeed speed) const {
    auto operation = [channel = m_channel, store = m_store, speed] { return applyNow(channel, store, speed); };
    return m_channel.gate.run(operation);
}

Task<bool> AnimationScaleController::restore() const {
    auto operation = [channel = m_channel, store = m_store] { return restoreNow(channel, store); };
    return m_channel.gate.run(operation);
}

ShellCommandList AnimationScaleController::restoreCommands() const {
    const auto saved = m_store.read();
    return saved ? animationRestoreCommands(*saved) : ShellCommandList{};
}

}  // namespace mirovan
