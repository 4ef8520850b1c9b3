/*
 * Keeps the last known result of an update lookup and passes user checks to an optional
 * controller. The controller's answers enter through the probe, are posted to the main executor
 * and end in receive, which merges them into appcast. Without a controller or a signing key
 * nothing is started and a lookup fails at once.
 */
#include "app/UpdaterService.h"

#include <charconv>

namespace mirovan {

std::optional<int64_t> parseBuildNumber(std::string_view text) {
    // from_chars takes a minus but no plus, so the plus is removed here: "+12" gives 12, while
    // "+-12" is refused.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void AppcastProbe::forward(AppcastLookup lookup) {
    // The callback is copied into the posted call, so clearing onResult later doesn't stop it; the
    // weak Self it holds does.
    m_main.post([result = onResult, lookup] {
        if (result)
            result(lookup);
    });
}

void AppcastProbe::foundUpdate(std::string_view version) { forward(AppcastLookup::newest(parseBuildNumber(version))); }

void AppcastProbe::foundNoUpdate() { forward(AppcastLookup::newest(std::nullopt)); }

void AppcastProbe::finishedCycle(const std::optional<std::string>& error) {
    // A cycle without an error posts nothing here; its result has to come from one of the two
    // calls above.
    if (error)
        forward(AppcastLookup::failed());
}

UpdaterService::UpdaterService(MainExecutor& main, std::unique_ptr<UpdateController> controller,
                               std::string signingKey)
    : isAvailable(false),
      canCheckForUpdates(false),
      appcast(AppcastLookup::unknown()),
      m_main(main),
      m_probe(main),
      m_controller(std::move(controller)),
      m_self(std::make_shared<UpdaterService*>(this)) {
    m_probe.onResult = [self = Self(m_self)](AppcastLookup lookup) {
        if (const auto service = self.lock())
            (*service)->receive(lookup);
    };
    if (signingKey.empty() || !m_controller)
        return;
    // Connected before start, so a change reported while starting is not missed.
    m_canCheckWatch = m_controller->canCheckChanged().connect([self = Self(m_self), &main](bool canCheck) {
        main.post([self, canCheck] {
            if (const auto service = self.lock())
                (*service)->canCheckForUpdates = canCheck;
        });
    });
    m_controller->start();
    isAvailable = true;
}

UpdaterService::~UpdaterService() { m_probe.onResult = nullptr; }

void UpdaterService::lookUpAppcast() {
    // A failed lookup also counts as known, so it is not repeated.
    if (appcast.get().kind != AppcastLookup::Kind::unknown || m_isLookingUp)
        return;
    if (!isAvailable) {
        appcast = AppcastLookup::failed();
        return;
    }
    m_isLookingUp = true;
    m_controller->checkInBackground();
}

void UpdaterService::receive(AppcastLookup lookup) {
    m_isLookingUp = false;
    switch (lookup.kind) {
        case AppcastLookup::Kind::unknown:
            return;
        case AppcastLookup::Kind::failed:
            // A failure must not wipe out a build already learned.
            if (appcast.get().kind == AppcastLookup::Kind::unknown)
                appcast = lookup;
            return;
        case AppcastLookup::Kind::newest:
            appcast = lookup;
            return;
    }
}

void UpdaterService::checkForUpdates() {
    if (isAvailable && canCheckForUpdates)
        m_controller->checkForUpdates();
}

}  // namespace mirovan
