/*
 * Evaluates zoom blocks, edits lists of them and converts them to and from JSON. A target is
 * stored relative to the phone while cameras are relative to the stage: cameraRect converts one
 * way, fitFrame the other. The list functions return new lists and leave the caller's blocks as
 * they were. Decoding and encoding must agree on the same keys, with kZoomBlockKeys deciding which
 * ones count as unknown.
 */
#include "model/project/zoom/ZoomBlock.h"

#include <algorithm>
#include <cmath>

#include "model/project/DocumentDecoding.h"

namespace mirovan {

// Where one block ends exactly as the next starts, the shared instant belongs to the later one.
// The list need not be sorted.
std::optional<ZoomBlock> ZoomBlock::blockAt(const std::vector<ZoomBlock>& blocks, double time) {
    for (const auto& block : blocks)
        if (block.start <= time && time < block.end)
            return block;
    return std::nullopt;
}

double ZoomBlock::envelope(bool rampsIn, double time) const {
    double length = end - start;
    if (length <= 0 || time < start || time >= end)
        return 0;
    // At most a third of the length, so rise and fall never overlap: a 0.3 s block ramps for 0.1 s
    // at each end and holds full weight between. A 3 s block uses 0.22 s; 0.11 s after its start f
    // is 0.5 and the weight 0.25 * 2 = 0.5. The length check above keeps this divisor positive.
    double ramp = std::min(length / 3, 0.22);
    // Without a ramp in, the weight is full from the first instant; the fall at the end stays.
    double rise = rampsIn ? std::clamp((time - start) / ramp, 0.0, 1.0) : 1.0;
    double fall = std::clamp((end - time) / ramp, 0.0, 1.0);
    double f = std::min(rise, fall);
    return f * f * (3 - 2 * f);
}

StageCamera ZoomBlock::cameraRect(const PhonePlacement& placement, double zoomLimit) const {
    const Rect& phone = placement.phone;
    const Size& stage = placement.stage;
    double z = std::min(zoomLimit, zoom);
    Point onStage{(phone.minX() + phone.width() * target.x) / stage.width,
                  (phone.minY() + phone.height() * target.y) / stage.height};
    if (isManual) {
        // Returns the default camera. The negated test catches NaN as well, and any z let through
        // keeps the clamp bounds below in order.
        if (!(z > 1))
            return {};
        // Half the width of the visible part of the stage. Keeping the centre this far from the
        // edges stops the view from leaving the stage: at z = 2 it stays within 0.25 and 0.75.
        double half = 1 / (2 * z);
        return {{std::clamp(onStage.x, half, 1 - half), std::clamp(onStage.y, half, 1 - half)}, z};
    }
    Point anchor{phone.midX() / stage.width, phone.midY() / stage.height};
    return StageCamera::leanFocus(onStage, z, anchor);
}

ZoomBlock::Framing ZoomBlock::fitFrame(const Rect& rect, const PhonePlacement& placement) {
    // The zoom at which the visible width equals the rectangle's: a width of 0.5 gives 2, while
    // 0.2 gives 5 and is cut to 3 below. The width test avoids dividing by zero.
    double zoom = rect.width() <= 0.001 ? 1000 : std::max(1.2, 1 / rect.width());
    zoom = std::min(3.0, zoom);
    double half = 1 / (2 * zoom);
    // Clamped as in cameraRect, before converting to the phone, so the target names a centre the
    // camera can reach. At zoom 2 a rectangle centred on x = 0.1 yields 0.25.
    Point center{std::clamp(rect.midX(), half, 1 - half), std::clamp(rect.midY(), half, 1 - half)};
    // A phone without size can give 0 / 0, and clamp would let that NaN through; infinities end up
    // at 0 or 1.
    auto unit = [](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); };
    const Rect& phone = placement.phone;
    return {{unit((center.x * placement.stage.width - phone.minX()) / phone.width()),
             unit((center.y * placement.stage.height - phone.minY()) / phone.height())},
            zoom};
}

std::vector<ZoomBlock> ZoomBlock::markRecorded(std::vector<ZoomBlock> blocks) {
    for (auto& block : blocks)
        block.origin = ZoomOrigin::recorded;
    return blocks;
}

std::vector<ZoomBlock> ZoomBlock::mergeSuggestions(const std::vector<ZoomBlock>& existing,
                                                   std::vector<ZoomBlock> suggestions) {
    std::vector<ZoomBlock> result = existing;
    for (auto& suggestion : suggestions) {
        // Strict comparisons let a suggestion touch an existing block. The test looks at
        // `existing`, not `result`, so suggestions are not checked against each other.
        bool collides = std::any_of(existing.begin(), existing.end(), [&](const ZoomBlock& block) {
            return suggestion.end > block.start && block.end > suggestion.start;
        });
        if (collides)
            continue;
        suggestion.origin = ZoomOrigin::suggested;
        result.push_back(std::move(suggestion));
    }
    std::stable_sort(result.begin(), result.end(), [](const ZoomBlock& a, const ZoomBlock& b) { return a.start < b.start; });
    return result;
}

// Each block is compared just with the last one in the result, so finding all overlaps needs a
// list sorted by start. [0, 2], [1, 3], [3, 4] become [0, 3], [3, 4], since touching is not
// overlapping.
std::vector<ZoomBlock> ZoomBlock::mergeOverlapping(const std::vector<ZoomBlock>& blocks) {
    std::vector<ZoomBlock> result;
    for (const auto& block : blocks) {
        if (!result.empty() && result.back().end > block.start)
            result.back().end = std::max(result.back().end, block.end);
        else
            result.push_back(block);
    }
    return result;
}

namespace {

// "isInstant" is the older form of "transition", still read and written.
constexpr std::array<std::string_view, 10> kZoomBlockKeys{
    "id", "start", "end", "zoom", "target", "transition", "isInstant", "isManual", "allowsCrop", "origin"};

}  // namespace

// A key read here must also stand in kZoomBlockKeys, or it would be collected as unknown too and
// carried along a second time.
ZoomBlock JsonCoder<ZoomBlock>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a zoom block");
    ZoomBlock block;
    block.id = readId(reader);
    block.start = readTime(reader, "start");
    block.end = readTime(reader, "end");
    block.zoom = reader.required<double>("zoom");
    block.target = reader.required<Point>("target");
    // "transition" wins when both forms are present. The older flag cannot express `natural`, so
    // reading it first would turn such blocks into `smooth`.
    if (auto transition = reader.optional<ZoomTransition>("transition"))
        block.transition = *transition;
    else
        block.transition = reader.optional<bool>("isInstant", false) ? ZoomTransition::cut : ZoomTransition::smooth;
    block.isManual = reader.optional<bool>("isManual", false);
    block.allowsCrop = reader.optional<bool>("allowsCrop", false);
    block.origin = reader.optional<ZoomOrigin>("origin", ZoomOrigin::edited);
    block.unknownKeys = collectUnknownKeys(json, kZoomBlockKeys);
    return block;
}

Json JsonCoder<ZoomBlock>::encode(const ZoomBlock& block) {
    Json known = JsonObjectWriter()
                     .set("id", block.id)
                     .set("start", block.start)
                     .set("end", block.end)
                     .set("zoom", block.zoom)
                     .set("target", block.target)
                     .set("transition", block.transition)
                     .set("isInstant", block.transition == ZoomTransition::cut)
                     .set("isManual", block.isManual)
                     .set("allowsCrop", block.allowsCrop)
                     .set("origin", block.origin)
                     .take();
    return withUnknownKeys(std::move(known), block.unknownKeys);
}

}  // namespace mirovan
