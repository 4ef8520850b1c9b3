#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

// What is known of the newest published build.
struct AppcastLookup {
    enum class Kind { unknown, newest, failed };
    Kind kind = Kind::unknown;
    // With `newest`: the newest build offered, none when nothing newer is offered.
    std::optional<int64_t> build;

    static AppcastLookup unknown() { return {}; }
    static AppcastLookup failed() { return {Kind::failed, std::nullopt}; }
    static AppcastLookup newest(std::optional<int64_t> build) { return {Kind::newest, build}; }
    friend bool operator==(const AppcastLookup&, const AppcastLookup&) = default;
};

// A build number as a release feed writes it: decimal digits after an optional sign;
// none for anything else or an overflow.
std::optional<int64_t> parseBuildNumber(std::string_view text);

// What an update framework offers the service. Mirovan ships none: Debian's package
// manager updates the program from signed archives, so the service stays on its
// "no signing key" path and the menu item stays disabled.
class UpdateController {
public:
    virtual ~UpdateController() = default;
    virtual void start() = 0;
    // A check with the framework's own windows.
    virtual void checkForUpdates() = 0;
    // A quiet check whose answer comes through the probe.
    virtual void checkInBackground() = 0;
    // Told, from any thread, whether a user-initiated check can start now.
    virtual Signal<bool>& canCheckChanged() = 0;
};

// Turns the framework's callbacks (from any thread) into lookups on the main thread.
class AppcastProbe {
public:
    explicit AppcastProbe(MainExecutor& main) : m_main(main) {}
    std::function<void(AppcastLookup)> onResult;

    void foundUpdate(std::string_view version);
    void foundNoUpdate();
    void finishedCycle(const std::optional<std::string>& error);

private:
    void forward(AppcastLookup lookup);
    MainExecutor& m_main;
};

// Whether updating is possible, whether a check can start now, and the last thing
// learned about the newest build. Main thread.
class UpdaterService {
public:
    // `controller` may be null (no framework); without a signing key it is never started.
    UpdaterService(MainExecutor& main, std::unique_ptr<UpdateController> controller, std::string signingKey);
    ~UpdaterService();
    UpdaterService(const UpdaterService&) = delete;
    UpdaterService& operator=(const UpdaterService&) = delete;

    Observed<bool> isAvailable;
    Observed<bool> canCheckForUpdates;
    Observed<AppcastLookup> appcast;

    AppcastProbe& probe() { return m_probe; }

    // A quiet lookup, at most once: only while nothing is known and none runs.
    void lookUpAppcast();
    // Merges a result: `failed` replaces only `unknown`, `newest` always replaces,
    // `unknown` changes nothing.
    void receive(AppcastLookup lookup);
    // "Check for Updates…"; does nothing unless available and able to check.
    void checkForUpdates();

private:
    using Self = std::weak_ptr<UpdaterService*>;

    MainExecutor& m_main;
    AppcastProbe m_probe;
    std::unique_ptr<UpdateController> m_controller;
    bool m_isLookingUp = false;
    Connection m_canCheckWatch;
    std::shared_ptr<UpdaterService*> m_self;
};

}  // namespace mirovan
