#pragma once

#include <optional>

#include <QImage>

namespace mirovan {

// The phone as it looked when it was shown or hidden: its screen held still, so that the
// phone flying in or out does not go on playing. The frame around it is drawn as the
// stage draws it; without a live picture the screen is black.
struct PhoneSnapshot {
    std::optional<QImage> screen;
};

}  // namespace mirovan
