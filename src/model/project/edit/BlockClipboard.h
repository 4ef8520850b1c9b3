#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "model/mask/MaskRegion.h"
#include "model/project/edit/CaptionLine.h"
#include "model/project/webcam/WebcamCue.h"
#include "model/project/zoom/ZoomBlock.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// The kinds of timed block of an edit, in the order every operation visits them.
enum class BlockKind { zoom, mask, caption, webcamCue, take };

inline constexpr std::array<BlockKind, 5> kAllBlockKinds{BlockKind::zoom, BlockKind::mask, BlockKind::caption,
                                                         BlockKind::webcamCue, BlockKind::take};
// The kinds that move freely in recording time; camera takes live in edited time.
inline constexpr std::array<BlockKind, 4> kMovableBlockKinds{BlockKind::zoom, BlockKind::mask, BlockKind::caption,
                                                             BlockKind::webcamCue};

// One block of an edit, by the list it lives in and its id.
struct BlockRef {
    BlockKind kind = BlockKind::zoom;
    Uuid id;
    friend bool operator==(const BlockRef&, const BlockRef&) = default;
};

// The blocks that share an id, a start and an end in recording time.
template <class Block>
concept SpanBlock = requires(Block block) {
    { block.id } -> std::convertible_to<Uuid>;
    { block.start } -> std::convertible_to<double>;
    { block.end } -> std::convertible_to<double>;
};

using TimeSpan = std::pair<double, double>;  // start, end

// Blocks copied from the timeline, kept by the editor in memory (not on the system
// clipboard) until they are pasted or duplicated.
struct BlockClipboard {
    std::vector<ZoomBlock> zooms;
    std::vector<MaskRegion> masks;
    std::vector<CaptionLine> captions;
    std::vector<WebcamCue> webcamCues;

    // Zooms first, then masks, captions and webcam cues, each in list order.
    std::vector<TimeSpan> spans() const;
    double startTime() const;  // 0 when empty
    double endTime() const;    // 0 when empty
    std::vector<Uuid> ids() const;

    friend bool operator==(const BlockClipboard&, const BlockClipboard&) = default;
};

// The free range around t between the spans, bounded by 0 and `limit`; nothing when t
// lies inside a span (a span's end counts as free).
std::optional<TimeSpan> freeGapAround(const std::vector<TimeSpan>& spans, double t, double limit);

// Corrects a proposed start and end so that the block does not overlap its neighbours.
// The block's midpoint decides which neighbours bound it from below and from above. A
// moved block (`keepsLength`) keeps its length where the gap allows; a trimmed one is
// cut at its neighbours.
TimeSpan fitBetweenNeighbours(const std::vector<TimeSpan>& spans, bool keepsLength, double start, double end,
                              double limit);

}  // namespace mirovan

template <>
struct std::hash<mirovan::BlockRef> {
    std::size_t operator()(const mirovan::BlockRef& ref) const noexcept {
        return std::hash<mirovan::Uuid>{}(ref.id) * 31 + static_cast<std::size_t>(ref.kind);
    }
};
