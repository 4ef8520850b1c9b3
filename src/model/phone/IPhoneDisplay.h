#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/phone/PixelSize.h"

namespace mirovan {

// The camera cutout of an iPhone family: a top notch (fractions of the screen width), an
// island floating below the top edge, or none.
struct IPhoneCutout {
    enum class Kind { notch, none, dynamicIsland };
    Kind kind = Kind::none;
    double widthFraction = 0;
    double heightFraction = 0;
    friend bool operator==(const IPhoneCutout&, const IPhoneCutout&) = default;
};

// One iPhone display family, found from a video size.
struct IPhoneDisplay {
    std::string id;
    std::string name;
    PixelSize pixelSize;  // portrait: width is the short side
    double pointWidth = 0;
    double cornerRadius = 0;  // points; 0 for square corners
    IPhoneCutout cutout;
    double islandTop = 0;  // points from the top edge to the island

    static const std::vector<IPhoneDisplay>& all();
    static std::optional<IPhoneDisplay> withID(std::string_view id);
    // The first family whose sides are within 4 pixels of the size (either orientation),
    // then the size aliases; nothing otherwise.
    static std::optional<IPhoneDisplay> matching(double width, double height);
    // A match, else "se" for sizes less than twice as long as wide, else "16".
    static IPhoneDisplay forVideoSize(double width, double height);

    friend bool operator==(const IPhoneDisplay&, const IPhoneDisplay&) = default;
};

}  // namespace mirovan
