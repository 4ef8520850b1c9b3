/*
 * Changes and restores run as coroutines inside the phone's gate, each with its own copies of the
 * channel, store and override. The store ties them together: an entry there means the override has
 * been changed and holds what to put back, possibly "no value". Group restores differ only in the
 * predicate that picks ids. The plain accessors and command builders use the store directly,
 * without the gate.
 */
#include "device/android/DeviceOverrideController.h"

namespace mirovan {

namespace {

// Takes the stored text as readAll() gives it, so it must pass through unmarked() before
// restore(). An id that matches no override yields no commands.
ShellCommandList restoreCommandsFor(const std::string& id, const std::string& stored) {
    if (const auto override = DeviceOverride::forID(id))
        return override->restore(DeviceOverrideStore::unmarked(stored));
    return {};
}

Task<void> setNow(PhoneChannel channel, DeviceOverrideStore store, DeviceOverride override, std::string value) {
    std::optional<std::string> original;
    // True when the override can be put back without knowing the earlier value, because restoring
    // "no value" still gives commands.
    const bool undoable = !override.restore(std::nullopt).empty();
    // An existing entry is kept as it is: by now the phone may hold a value we set, and reading
    // again would save that as the original.
    if (store.contains(override.id)) {
        original = store.value(override.id);
    } else {
        const auto output = co_await readFromPhone(channel, override.read);
        if (output)
            original = override.parse(*output);
        // A failed read or parse is still recorded for an undoable override, as an entry without a
        // value, so that a later restore finds it. For one that is not undoable nothing is saved,
        // and the next check leaves the phone unchanged.
        if (original || undoable)
            store.save(override.id, original);
    }
    if (!original && !undoable)
        co_return;
    co_await runOnPhone(channel, override.apply(value));
}

Task<void> restoreOneNow(PhoneChannel channel, DeviceOverrideStore store, DeviceOverride override) {
    if (!store.contains(override.id))
        co_return;
    co_await runOnPhone(channel, override.restore(store.value(override.id)));
    // Forgotten whatever the outcome of the command, so the next set() reads the phone's value
    // afresh.
    store.forget(override.id);
}

// Collects the commands of all matching overrides first, so the phone gets them in one run and one
// result covers the group.
Task<bool> restoreNow(PhoneChannel channel, DeviceOverrideStore store, bool (*handles)(const std::string& id)) {
    ShellCommandList commands;
    std::vector<std::string> handled;
    for (const auto& [id, stored] : store.readAll()) {
        if (!handles(id))
            continue;
        for (auto& command : restoreCommandsFor(id, stored))
            commands.push_back(std::move(command));
        // Ids without commands are listed too, so their entries are also dropped below.
        handled.push_back(id);
    }
    const bool confirmed = co_await runOnPhone(channel, commands);
    for (const auto& id : handled)
        store.forget(id);
    co_return confirmed;
}

bool isAny(const std::string&) { return true; }

bool isAppLanguage(const std::string& id) { return id.starts_with(kAppLocalePrefix); }

bool isBattery(const std::string& id) { return id == "battery" || id == "batterySaver"; }

// Covers both battery ids as well, so restorePhoneStates() includes all that restoreBattery()
// does.
bool isPhoneState(const std::string& id) {
    return id == "battery" || id == "batterySaver" || id == "mobileData" || id == "wifi";
}

}  // namespace

DeviceOverrideController::DeviceOverrideController(PhoneChannel channel, SettingsStore& settings)
    : m_channel(channel), m_store(settings, channel.serial) {}

Task<void> DeviceOverrideController::set(DeviceOverride override, std::optional<std::string> value) const {
    if (!value) {
        auto operation = [channel = m_channel, store = m_store, override = std::move(override)] {
            return restoreOneNow(channel, store, override);
        };
        return m_channel.gate.run(operation);
    }
    auto operation = [channel = m_channel, store = m_store, override = std::move(override), value = *value] {
        return setNow(channel, store, override, value);
    };
    return m_channel.gate.run(operation);
}

Task<bool> DeviceOverrideController::restoreGroup(bool (*handles)(const std::string& id)) const {
    auto operation = [channel = m_channel, store = m_store, handles] { return restoreNow(channel, store, handles); };
    return m_channel.gate.run(operation);
}

Task<bool> DeviceOverrideController::restoreAll() const { return restoreGroup(isAny); }

Task<bool> DeviceOverrideController::restoreAppLanguages() const { return restoreGroup(isAppLanguage); }

Task<bool> DeviceOverrideController::restorePhoneStates() const { return restoreGroup(isPhoneState); }

Task<bool> DeviceOverrideController::restoreBattery() const { return restoreGroup(isBattery); }

ShellCommandList DeviceOverrideController::restoreCommands() const {
    ShellCommandList commands;
    for (auto& list : restoreCommandsByOverride())
        for (auto& command : list)
            commands.push_back(std::move(command));
    return commands;
}

// Overrides whose restore gives no commands are left out, so each list returned has at least one.
std::vector<ShellCommandList> DeviceOverrideController::restoreCommandsByOverride() const {
    std::vector<ShellCommandList> lists;
    for (const auto& [id, stored] : m_store.readAll())
        if (auto commands = restoreCommandsFor(id, stored); !commands.empty())
            lists.push_back(std::move(commands));
    return lists;
}

SavedValues DeviceOverrideController::loadOriginals() const { return m_store.readAll(); }

void DeviceOverrideController::saveOriginal(const std::optional<std::string>& value, const std::string& id) {
    m_store.save(id, value);
}

std::optional<std::string> DeviceOverrideController::originalValue(const std::string& id) const {
    return m_store.value(id);
}

void DeviceOverrideController::forgetOriginal(const std::string& id) { m_store.forget(id); }

}  // namespace mirovan
