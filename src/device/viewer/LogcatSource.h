#pragma once

#include <memory>
#include <optional>
#include <string>

#include "device/android/ProcessRunner.h"
#include "platform/core/Task.h"

namespace mirovan {

// What the log window needs of the phone on the stage: the app on its screen and a
// started log stream.
class LogcatSource {
public:
    virtual ~LogcatSource() = default;
    virtual Task<void> refreshForegroundApp() = 0;
    virtual std::optional<std::string> foregroundPackage() const = 0;
    // A stream of the phone's log (of one app's process when `package` is given),
    // started with `handlers` set, or nothing when there is no phone or it cannot start.
    virtual std::shared_ptr<RunningProcess> appLogs(const std::optional<std::string>& package,
                                                    RunningProcess::Handlers handlers) const = 0;
};

// The source over anything that offers those three operations (the device viewer, or
// the app control of one phone).
template <class Device>
class LogcatSourceOf final : public LogcatSource {
public:
    explicit LogcatSourceOf(Device& device) : m_device(device) {}
    Task<void> refreshForegroundApp() override { return m_device.refreshForegroundApp(); }
    std::optional<std::string> foregroundPackage() const override { return m_device.foregroundPackage().get(); }
    std::shared_ptr<RunningProcess> appLogs(const std::optional<std::string>& package,
                                            RunningProcess::Handlers handlers) const override {
        return m_device.appLogs(package, std::move(handlers));
    }

private:
    Device& m_device;
};

}  // namespace mirovan
