/*
 * Lays out a folder like the system's USB device list, one subfolder per device with an idVendor
 * file, and checks which phone brand is read from it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "device/android/USBVendorProbe.h"
#include "platform/TemporaryFolder.h"

namespace mirovan {
namespace {

class USBVendorProbeTest : public ::testing::Test {
protected:
    void attach(const std::string& name, const std::string& vendor) {
        std::filesystem::create_directories(root / name);
        std::ofstream(root / name / "idVendor") << vendor;
    }

    testing::TemporaryFolder folder;
    // Refers to the path inside folder, so folder has to be declared first.
    const std::filesystem::path& root = folder.path();
};

TEST_F(USBVendorProbeTest, TheFirstKnownVendorDecides) {
    EXPECT_EQ(detectPluggedInBrand(root), std::nullopt);
    EXPECT_EQ(detectPluggedInBrand(root / "missing"), std::nullopt);
    attach("1-1", "046d\n");  // a keyboard
    attach("1-0:1.0", "");    // an interface without a vendor id
    EXPECT_EQ(detectPluggedInBrand(root), std::nullopt);
    attach("1-2", "04e8\n");
    attach("1-3", "22b8\n");
    // Both new ids belong to known vendors; the answer comes from 1-2, not 1-3.
    EXPECT_EQ(detectPluggedInBrand(root), AndroidBrand::samsung);
}

TEST_F(USBVendorProbeTest, AnUnnamedMakerStillCountsAsAPhone) {
    attach("2-1", "2d95\n");
    EXPECT_EQ(detectPluggedInBrand(root), AndroidBrand::other);
}

}  // namespace
}  // namespace mirovan
