/*
 * Applies and undoes a display override as coroutines queued on the phone's gate. Applying reads
 * the present size and density, works out the target, saves the first original and only then sends
 * commands; restoring replays the saved original. The store is the memory shared between the two.
 */
#include "device/android/ScreenProfileController.h"

namespace mirovan {

namespace {

Task<bool> restoreNow(PhoneChannel channel, DisplayOverrideOriginalsStore store) {
    const auto saved = store.read();
    if (!saved)
        co_return true;
    const bool confirmed = co_await runOnPhone(channel, DisplayOverride::commands(*saved));
    store.clear();
    co_return confirmed;
}

Task<void> applyNow(PhoneChannel channel, DisplayOverrideOriginalsStore store, ScreenProfile profile) {
    const ShellCommand readSize{"wm", "size"}, readDensity{"wm", "density"};
    const auto sizeOutput = co_await readFromPhone(channel, readSize);
    if (!sizeOutput)
        co_return;
    const auto densityOutput = co_await readFromPhone(channel, readDensity);
    if (!densityOutput)
        co_return;
    const auto reading = DisplayOverride::parse(*sizeOutput, *densityOutput);
    if (!reading)
        co_return;
    // No target means the profile asks for no override, so the saved original goes back.
    // restoreNow is called directly because this already runs inside the gate.
    const auto target = displayOverride(profile, *reading);
    if (!target) {
        co_await restoreNow(channel, store);
        co_return;
    }
    // Only the first change saves. Going from one profile to a second would otherwise record the
    // first profile's override as the original. Saving comes before the commands, so the original
    // is on record once the phone changes.
    if (!store.read())
        store.write(reading->current);
    co_await runOnPhone(channel, DisplayOverride::commands(*target));
}

}  // namespace

ScreenProfileController::ScreenProfileController(PhoneChannel channel, SettingsStore& settings)
    : m_channel(channel), m_store(settings, channel.serial) {}

Task<void> ScreenProfileController::apply(ScreenProfile profile) const {
    // Captures copies rather than `this`, and applyNow takes its arguments by value, so the
    // running coroutine does not depend on the controller.
    auto operation = [channel = m_channel, store = m_store, profile] { return applyNow(channel, store, profile); };
    return m_channel.gate.run(operation);
}

Task<bool> ScreenProfileController::restore() const {
    auto operation = [channel = m_channel, store = m_store] { return restoreNow(channel, store); };
    return m_channel.gate.run(operation);
}

std::optional<DisplayOverride> ScreenProfileController::loadOriginal() const { return m_store.read(); }

void ScreenProfileController::saveOriginal(const std::optional<DisplayOverride>& original) {
    m_store.write(original);
}

}  // namespace mirovan
