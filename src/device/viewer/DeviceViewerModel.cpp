#include "device/viewer/DeviceViewerModel.h"

#include "video/VideoFrameHub.h"

namespace mirovan {

DeviceViewerModel::DeviceViewerModel() : m_frameHub(std::make_unique<VideoFrameHub>()) {}

DeviceViewerModel::~DeviceViewerModel() = default;

}  // namespace mirovan
