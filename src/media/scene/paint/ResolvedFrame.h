#pragma once

#include <memory>
#include <optional>
#include <variant>

#include <QImage>

#include "media/scene/paint/SkinMasks.h"
#include "model/look/DeviceSkin.h"
#include "model/look/FrameMetrics.h"
#include "model/look/GenericFrameStyle.h"
#include "model/phone/DisplayCutout.h"
#include "model/phone/IPhoneDisplay.h"

namespace mirovan {

// A skin's full-size background and, once produced, its masks.
struct SkinImages {
    QImage back;
    std::shared_ptr<const SkinMasks> masks;
};

// The frame drawn around the phone: a drawn bezel with the camera cutout to draw, an
// emulator skin already turned to the display's rotation, or a drawn iPhone bezel.
struct ResolvedFrame {
    struct Generic {
        GenericFrameStyle style;
        std::optional<DisplayCutout> cutout;
    };
    struct Skin {
        DeviceSkin skin;
        SkinImages images;
    };
    struct IPhone {
        GenericFrameStyle style;
        IPhoneDisplay display;
    };

    std::variant<Generic, Skin, IPhone> frame;

    FrameMetrics metrics() const;
};

}  // namespace mirovan
