#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "model/phone/DisplayOverride.h"
#include "platform/core/SettingsStore.h"

namespace mirovan {

// A phone's own values from before a demo changed them, kept in the user's settings per
// adb serial so that a restore still works after the program ended without one. Each
// store keeps one JSON text under its prefix followed by the serial. Nothing is held in
// memory; an unreadable value counts as nothing saved.
using SavedValues = std::map<std::string, std::string>;

// The three global animation scales by setting name; a name without a value is absent.
class AnimationScaleOriginalsStore {
public:
    AnimationScaleOriginalsStore(SettingsStore& settings, std::string serial);
    std::optional<SavedValues> read() const;
    void write(const SavedValues& values);
    void clear();

private:
    SettingsStore& m_settings;
    std::string m_key;
};

// Values by override id; a setting that had no value is kept as the unset marker.
class DeviceOverrideStore {
public:
    DeviceOverrideStore(SettingsStore& settings, std::string serial);
    // Marker values included; empty when nothing is saved.
    SavedValues readAll() const;
    void save(const std::string& id, const std::optional<std::string>& value);
    // Nothing when the id has no entry or had no value.
    std::optional<std::string> value(const std::string& id) const;
    bool contains(const std::string& id) const;
    // An empty dictionary stays stored when the last entry goes.
    void forget(const std::string& id);

    // "No value before the change", distinct from every text the phone prints.
    static constexpr std::string_view kUnsetMarker{"\0unset", 6};
    // The saved value, or nothing for the marker.
    static std::optional<std::string> unmarked(const std::string& stored);

private:
    SettingsStore& m_settings;
    std::string m_key;
};

// The display size and density overrides the phone had.
class DisplayOverrideOriginalsStore {
public:
    DisplayOverrideOriginalsStore(SettingsStore& settings, std::string serial);
    std::optional<DisplayOverride> read() const;
    // Nothing removes the entry.
    void write(const std::optional<DisplayOverride>& original);
    void clear();

private:
    SettingsStore& m_settings;
    std::string m_key;
};

}  // namespace mirovan
