#include <gtest/gtest.h>

#include <fstream>

#include "platform/TemporaryFolder.h"
#include "services/CameraAccess.h"

namespace mirovan {
namespace {

TEST(CameraAccess, OnlyVideoDeviceNodesCountAndAnOpenableOneGrants) {
    testing::TemporaryFolder devices;
    EXPECT_EQ(cameraAccess(devices / "missing"), CameraAccess::absent);
    // A plain file named like a camera, and a device named otherwise, are no camera.
    std::ofstream(devices / "video0") << "";
    std::filesystem::create_symlink("/dev/null", devices / "null");
    EXPECT_EQ(cameraAccess(devices.path()), CameraAccess::absent);
    // A character device this account may read and write.
    std::filesystem::create_symlink("/dev/null", devices / "video1");
    EXPECT_EQ(cameraAccess(devices.path()), CameraAccess::granted);
}

}  // namespace
}  // namespace mirovan
