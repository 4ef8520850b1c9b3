#pragma once

#include "device/android/OriginalsStores.h"
#include "device/android/PhoneChannel.h"
#include "model/phone/ScreenProfile.h"

namespace mirovan {

// Makes the phone lay out like a larger phone, foldable or tablet through a display size
// and density override, saving the overrides the phone had before the first change;
// `native` puts them back. Runs through the phone's gate.
class ScreenProfileController {
public:
    ScreenProfileController(PhoneChannel channel, SettingsStore& settings);

    // When the phone's size or density cannot be read, nothing is changed or saved: a
    // guessed original would later "restore" the phone to a wrong value.
    Task<void> apply(ScreenProfile profile) const;
    // True when the phone confirmed the restore (or nothing was saved).
    Task<bool> restore() const;
    std::optional<DisplayOverride> loadOriginal() const;
    void saveOriginal(const std::optional<DisplayOverride>& original);

private:
    PhoneChannel m_channel;
    DisplayOverrideOriginalsStore m_store;
};

}  // namespace mirovan
