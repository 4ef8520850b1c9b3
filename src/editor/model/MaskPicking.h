#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/mask/MaskRegion.h"
#include "platform/core/Geometry.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// What a pick selects: an object's shape or lines of text.
enum class MaskPickingMode { object, text };
// What a plain click or band does in object mode.
enum class MaskPickingBrush { pick, add, remove };

// The pick open in the editor's preview. Lives only while the editor is open.
struct MaskPicking {
    static constexpr int kSide = 256;

    std::optional<Uuid> maskID;  // none: a new mask, made when the pick is committed
    bool isFix = false;  // corrects one frame of a followed smart mask
    bool hidesTowardStart = true;  // a fix's hide turns the mask off towards its start
    MaskPickingMode mode = MaskPickingMode::object;
    MaskStyle style = MaskStyle::blur;
    SmartMaskPrompt prompt;
    std::optional<std::vector<std::uint8_t>> selection;  // kSide² bytes, inside at 128 or more
    Rect selectionRegion{{0, 0}, {1, 1}};  // the part of the video the selection covers
    std::vector<Point> selectionContour;  // video-normalised; empty: none
    bool isWorking = false;
    std::optional<std::string> failure;
    MaskPickingBrush brush = MaskPickingBrush::pick;
    std::optional<std::string> textTarget;
    std::optional<Rect> textRect;
    std::optional<TextMargins> textMargins;

    // A fresh pick: everything found so far empty.
    static MaskPicking fresh(std::optional<Uuid> maskID, bool isFix, bool hidesTowardStart, MaskStyle style,
                             SmartMaskPrompt prompt) {
        MaskPicking pick;
        pick.maskID = maskID;
        pick.isFix = isFix;
        pick.hidesTowardStart = hidesTowardStart;
        pick.style = style;
        pick.prompt = std::move(prompt);
        return pick;
    }

    // The selection holds at least one inside byte.
    bool selectsAnything() const {
        if (!selection)
            return false;
        for (std::uint8_t byte : *selection)
            if (byte >= 128)
                return true;
        return false;
    }

    friend bool operator==(const MaskPicking&, const MaskPicking&) = default;
};

}  // namespace mirovan
