#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/look/StageCamera.h"
#include "model/project/recording/PhonePlacement.h"
#include "model/project/zoom/ZoomOrigin.h"
#include "platform/core/EnumCoding.h"
#include "platform/core/UnknownKeys.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// How the camera enters and leaves a zoom block.
enum class ZoomTransition { natural, smooth, cut };

template <>
struct EnumTexts<ZoomTransition> {
    static constexpr std::string_view name = "zoom transition";
    static constexpr std::array<EnumText<ZoomTransition>, 3> table{{
        {ZoomTransition::natural, "natural"},
        {ZoomTransition::smooth, "smooth"},
        {ZoomTransition::cut, "cut"},
    }};
};

// One timed zoom of the stage camera, covering start ≤ t < end of recording time.
struct ZoomBlock {
    Uuid id = Uuid::random();
    double start = 0;
    double end = 0;
    double zoom = 1.8;
    Point target{0.5, 0.5};  // normalised to the phone screen
    ZoomTransition transition = ZoomTransition::smooth;
    bool isManual = false;
    bool allowsCrop = false;
    ZoomOrigin origin = ZoomOrigin::edited;

    // The first block in list order that covers `time`.
    static std::optional<ZoomBlock> blockAt(const std::vector<ZoomBlock>& blocks, double time);
    // Weight 0…1 of a natural zoom at `time`: smoothstep ramps of min(length / 3, 0.22 s).
    double envelope(bool rampsIn, double time) const;
    // The camera this block asks for on `placement`, its zoom held at `zoomLimit`.
    StageCamera cameraRect(const PhonePlacement& placement, double zoomLimit) const;

    struct Framing {
        Point target;
        double zoom = 1;
        friend bool operator==(const Framing&, const Framing&) = default;
    };
    // Target and zoom (1.2…3) that show `rect`, given in normalised stage coordinates.
    static Framing fitFrame(const Rect& rect, const PhonePlacement& placement);

    static std::vector<ZoomBlock> markRecorded(std::vector<ZoomBlock> blocks);
    // Existing blocks plus the suggestions that overlap none of them (marked suggested),
    // stably sorted by start.
    static std::vector<ZoomBlock> mergeSuggestions(const std::vector<ZoomBlock>& existing,
                                                   std::vector<ZoomBlock> suggestions);
    // Neighbours in list order that overlap become one block with the first one's fields.
    static std::vector<ZoomBlock> mergeOverlapping(const std::vector<ZoomBlock>& blocks);

    // Keys written by a newer version, kept for the next save.
    UnknownKeys unknownKeys{};
    friend bool operator==(const ZoomBlock&, const ZoomBlock&) = default;
};

template <>
struct JsonCoder<ZoomBlock> {
    // "isInstant" stands in for a missing "transition" (true: cut, otherwise smooth).
    static ZoomBlock decode(JsonNode json);
    static Json encode(const ZoomBlock& block);
};

}  // namespace mirovan
