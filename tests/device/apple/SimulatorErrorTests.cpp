#include <gtest/gtest.h>

#include "device/apple/SimulatorEdge.h"
#include "device/apple/SimulatorError.h"
#include "model/phone/SimulatorCommands.h"

namespace mirovan {
namespace {

TEST(SimulatorModels, EdgesPlacesAndErrorsKeepTheirValues) {
    EXPECT_EQ(simulatorEdge(3), SimulatorEdge::bottom);
    EXPECT_EQ(simulatorEdge(5), std::nullopt);
    EXPECT_EQ(simulatorCity("kyiv"), SimulatorCity::kyiv);
    EXPECT_EQ(simulatorCity("Kyiv"), std::nullopt);
    EXPECT_EQ(simulatorCity("sanFrancisco"), SimulatorCity::sanFrancisco);
    EXPECT_STREQ(SimulatorError(SimulatorError::Kind::xcodeMissing).what(),
                 "Install Xcode to use the iOS Simulator with Mirovan.");
    EXPECT_STREQ(SimulatorError(SimulatorError::Kind::notBooted).what(),
                 "Boot an iOS Simulator in Xcode, then pick it again.");
    EXPECT_STREQ(SimulatorError(SimulatorError::Kind::screenUnavailable).what(),
                 "The Simulator screen isn't available yet. Wait for it to finish booting and try again.");
    EXPECT_STREQ(SimulatorError(SimulatorError::Kind::inputUnavailable).what(),
                 "Mirovan couldn't reach the Simulator's touch input. Try again once it has finished booting.");
}

}  // namespace
}  // namespace mirovan
