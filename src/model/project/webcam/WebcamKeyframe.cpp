/*
 * Records changes to the bubble as timed moves and works out how the bubble looks at a given time.
 * A move is created only when something differs from the previous one, and playback blends from
 * that previous move into the latest one reached. The same linear blend serves poses, and the
 * coder stores moves with their unrecognised keys.
 */
#include "model/project/webcam/WebcamKeyframe.h"

#include <cmath>

#include "model/project/DocumentDecoding.h"

namespace mirovan {

namespace {

// How long a transition lasts after its move's time, for gliding moves and for the rest.
constexpr double kGlideSeconds = 0.5;
constexpr double kJumpSeconds = 0.08;

double lerp(double from, double to, double fraction) { return from + (to - from) * fraction; }

}  // namespace

std::optional<WebcamKeyframe> WebcamKeyframe::moveIfChanged(const WebcamBubble& bubble,
                                                            const std::optional<WebcamKeyframe>& previous,
                                                            double time) {
    // The comparison is exact, and a previous move without a style always leads to a new one.
    if (previous && previous->center == bubble.center && previous->size == bubble.size && previous->style &&
        previous->stretch == bubble.stretch && *previous->style == bubble.style())
        return std::nullopt;
    WebcamKeyframe move{time, bubble.center, bubble.size, bubble.stretch, false, bubble.style()};
    if (previous) {
        double travelled = std::hypot(previous->center.x - bubble.center.x, previous->center.y - bubble.center.y);
        // Only a clear change glides: a centre shifted by 0.04 at the same size jumps, one shifted
        // by 0.06 glides. A first move has nothing to glide from.
        move.glides = travelled > 0.05 || std::fabs(previous->size - bubble.size) > 0.05;
    }
    return move;
}

WebcamBubble applyingMoves(const WebcamBubble& base, const std::vector<WebcamKeyframe>& moves, double time) {
    // Searches from the end for the last move at or before `time`, so `moves` must be in ascending
    // time order. Among moves with equal times the last one wins.
    std::size_t index = moves.size();
    while (index > 0 && !(moves[index - 1].time <= time))
        --index;
    if (index == 0)
        return base;
    const WebcamKeyframe& move = moves[index - 1];

    WebcamBubble result = base;
    // The style switches at once, without blending. A move without one shows the base style, not
    // that of the move before.
    if (move.style)
        result.applyStyle(*move.style);
    result.center = move.center;
    result.size = move.size;
    result.stretch = move.stretch;
    // The first move has no predecessor to blend from, so it takes full effect immediately.
    if (index == 1)
        return result;

    // Blending starts from the previous move's final values, even if its own transition hadn't
    // finished by then.
    const WebcamKeyframe& previous = moves[index - 2];
    double progress = (time - move.time) / (move.glides ? kGlideSeconds : kJumpSeconds);
    if (progress >= 1)
        return result;
    double eased = 0;
    // A glide starts fast and slows down: 0.25 seconds in, progress is 0.5 and eased is 1 - 0.125
    // = 0.875. At the exact time of the move the previous placement still shows.
    if (progress > 0)
        eased = move.glides ? 1 - std::pow(1 - progress, 3) : progress;
    result.center = {lerp(previous.center.x, move.center.x, eased), lerp(previous.center.y, move.center.y, eased)};
    result.size = lerp(previous.size, move.size, eased);
    result.stretch = lerp(previous.stretch, move.stretch, eased);
    return result;
}

// The fraction isn't limited here, so values outside 0 to 1 run past the two poses.
WebcamPose WebcamPose::interpolated(const WebcamPose& from, const WebcamPose& to, double fraction) {
    return {{{lerp(from.rect.minX(), to.rect.minX(), fraction), lerp(from.rect.minY(), to.rect.minY(), fraction)},
             {lerp(from.rect.width(), to.rect.width(), fraction), lerp(from.rect.height(), to.rect.height(), fraction)}},
            lerp(from.roundness, to.roundness, fraction),
            lerp(from.opacity, to.opacity, fraction)};
}

namespace {

constexpr std::array<std::string_view, 6> kWebcamKeyframeKeys{"time", "center", "size", "stretch", "glides", "style"};

}  // namespace

WebcamKeyframe JsonCoder<WebcamKeyframe>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a webcam move");
    WebcamKeyframe move;
    move.time = readTime(reader, "time");
    move.center = reader.required<Point>("center");
    move.size = reader.required<double>("size");
    move.stretch = reader.required<double>("stretch");
    move.glides = reader.required<bool>("glides");
    // The one optional key of a move; writing passes it through `setOptional` to match.
    move.style = reader.optional<WebcamStyle>("style");
    move.unknownKeys = collectUnknownKeys(json, kWebcamKeyframeKeys);
    return move;
}

Json JsonCoder<WebcamKeyframe>::encode(const WebcamKeyframe& move) {
    Json known = JsonObjectWriter()
                     .set("time", move.time)
                     .set("center", move.center)
                     .set("size", move.size)
                     .set("stretch", move.stretch)
                     .set("glides", move.glides)
                     .setOptional("style", move.style)
                     .take();
    return withUnknownKeys(std::move(known), move.unknownKeys);
}

}  // namespace mirovan
