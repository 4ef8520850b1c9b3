#include "device/viewer/DeviceDiscovery.h"

#include "device/android/USBVendorProbe.h"

namespace mirovan {

Task<void> DeviceDiscovery::refresh() {
    const AliveRef<DeviceDiscovery> self = m_view.core.weak(this);
    auto resolveADB = m_view.resolveADB;
    auto list = [resolveADB]() -> std::optional<std::vector<AndroidDevice>> {
        try {
            return resolveADB().devices();
        } catch (const std::exception&) {
            return std::nullopt;  // the previous list stays
        }
    };
    std::optional<std::vector<AndroidDevice>> listed = co_await runBlocking(m_view.core.workers, list);
    DeviceDiscovery& discovery = self.lock();
    if (listed)
        discovery.m_view.devices = std::move(*listed);
    const std::filesystem::path usbDevices = discovery.m_view.usbDevices;
    auto probe = [usbDevices] { return detectPluggedInBrand(usbDevices); };
    const auto brand = co_await runBlocking(discovery.m_view.core.workers, probe);
    self.lock().m_view.pluggedBrand = brand;
    Task<std::optional<std::string>> finding = self.lock().m_view.findCabledIPhoneName();
    auto name = co_await std::move(finding);
    self.lock().m_view.iPhoneName = std::move(name);
    Task<void> simulators = self.lock().m_view.refreshSimulators();
    co_await std::move(simulators);
}

}  // namespace mirovan
