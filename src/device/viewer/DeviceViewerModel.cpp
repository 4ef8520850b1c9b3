#include "device/viewer/DeviceViewerModel.h"

#include "device/apple/VideoFrameHub.h"

namespace mirovan {

DeviceViewerModel::DeviceViewerModel() : m_frameHub(std::make_unique<VideoFrameHub>()) {}

DeviceViewerModel::~DeviceViewerModel() = default;

}  // namespace mirovan
