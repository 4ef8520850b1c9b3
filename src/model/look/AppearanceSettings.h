#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "model/look/Appearance.h"
#include "model/look/LookFilePicture.h"
#include "platform/core/Signal.h"

namespace mirovan {

struct LookPreset;

// The observable holder of the current stage look. Every write hands the whole look to
// the save function (the application's deferred save, or an editor's own recorder).
// Main thread only.
class AppearanceSettings {
public:
    using Save = std::function<void(const Appearance&)>;

    AppearanceSettings(Appearance initial, Save save);

    const Appearance& value() const { return m_value; }

    // Observers hear only of a real change; the look is saved either way.
    void setValue(Appearance look);
    // Changes fields in place: observers are always told and the look is saved.
    void update(const std::function<void(Appearance&)>& change);

    // Called with the new look after each notifying write (after the save).
    [[nodiscard]] Connection observe(std::function<void(const Appearance&)> onChange) {
        return m_changed.connect(std::move(onChange));
    }

    // Writes the look's preset part to a look file. Silent on failure: returns whether
    // the file was written.
    static bool exportLook(const Appearance& look, const std::filesystem::path& file);
    // Reads a look file; nothing when it cannot be read or is no valid preset.
    static std::optional<LookPreset> importLook(const std::filesystem::path& file);
    // What applying a look file did: whether the file was a look and is now applied, and
    // why the background picture it names was not taken, when it was not.
    struct AppliedLookFile {
        bool applied = false;
        std::optional<std::string> pictureRefusal;
    };
    // Applies a look file's preset to the current look (normalized, through setValue).
    // The background picture it names is taken only from where `pictures` allows;
    // otherwise the look keeps its own picture. Changes nothing when the file is unusable.
    AppliedLookFile applyLookFile(const std::filesystem::path& file, const LookFilePictures& pictures);

private:
    Appearance m_value;
    Save m_save;
    Signal<Appearance> m_changed;
};

// The look fields that also change the connected phone: each setter stores the wish in
// the look (saving it) and then hands the same value to the device, which applies it.
// `Device` is the device viewer model (or a test double) with the five setters below.
template <class Device>
struct AndroidDeviceSettings {
    AppearanceSettings& appearance;
    Device& device;

    bool cleanStatusBar() const { return appearance.value().cleanStatusBar; }
    void setCleanStatusBar(bool on) {
        appearance.update([on](Appearance& look) { look.cleanStatusBar = on; });
        device.setWantsCleanStatusBar(on);
    }

    StatusBarClock statusBarClock() const { return appearance.value().statusBarClock; }
    void setStatusBarClock(StatusBarClock clock) {
        appearance.update([clock](Appearance& look) { look.statusBarClock = clock; });
        device.setWantsStatusBarClock(clock);
    }

    PhoneTweaks phoneTweaks() const { return appearance.value().phoneTweaks; }
    void setPhoneTweaks(const PhoneTweaks& tweaks) {
        appearance.update([&tweaks](Appearance& look) { look.phoneTweaks = tweaks; });
        device.setWantsTweaks(tweaks);
    }

    AnimationSpeed animationSpeed() const { return appearance.value().animationSpeed; }
    void setAnimationSpeed(AnimationSpeed speed) {
        appearance.update([speed](Appearance& look) { look.animationSpeed = speed; });
        device.setWantsAnimationSpeed(speed);
    }

    ScreenProfile screenProfile() const { return appearance.value().screenProfile; }
    void setScreenProfile(ScreenProfile profile) {
        appearance.update([profile](Appearance& look) { look.screenProfile = profile; });
        device.setWantsScreenProfile(profile);
    }

    bool silencesNotificationsWhileRecording() const {
        return appearance.value().silencesNotificationsWhileRecording;
    }
    void setSilencesNotificationsWhileRecording(bool on) {
        appearance.update([on](Appearance& look) { look.silencesNotificationsWhileRecording = on; });
    }
};

}  // namespace mirovan
