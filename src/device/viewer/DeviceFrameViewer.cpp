#include "device/viewer/DeviceFrameViewer.h"

#include <memory>
#include <vector>

#include "device/viewer/DeviceViewerModel.h"

namespace mirovan {

FrameViewerState frameViewerOf(const DeviceViewerModel& device) {
    FrameViewerState viewer;
    viewer.isShowingIPhone = device.isShowingIPhone.get();
    viewer.videoSize = device.videoSize.get();
    viewer.deviceModel = device.deviceModel.get();
    viewer.displayCutout = device.displayCutout.get();
    viewer.displayRotation = device.displayRotation.get();
    return viewer;
}

Connection observeFrameViewer(DeviceViewerModel& device, std::function<void()> changed) {
    const auto call = [changed = std::move(changed)](const auto&) { changed(); };
    auto watches = std::make_shared<std::vector<Connection>>();
    watches->push_back(device.isShowingIPhone.observe(call));
    watches->push_back(device.videoSize.observe(call));
    watches->push_back(device.deviceModel.observe(call));
    watches->push_back(device.displayCutout.observe(call));
    watches->push_back(device.displayRotation.observe(call));
    return Connection([watches] { watches->clear(); });
}

}  // namespace mirovan
