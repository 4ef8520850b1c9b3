/*
 * Places the webcam bubble on the canvas, settles it after a drag and converts it and its style to
 * and from JSON. Drawing and settling share one size calculation, so both respect the same
 * margins. Reading fills in missing bubble keys and carries unrecognised ones along, and writing
 * puts those back beside the known keys.
 */
#include "model/project/webcam/WebcamBubble.h"

#include <algorithm>
#include <cmath>

#include "model/project/DocumentDecoding.h"

namespace mirovan {

namespace {

// A fraction of the canvas height. Dividing it by the aspect gives the side margin, so the gap is
// equally wide on all sides.
constexpr double kMargin = 0.04;
// "corner" is the older form of "center", still read.
constexpr std::array<std::string_view, 10> kBubbleKeys{
    "isVisible", "center", "corner", "size", "shape", "mirrors", "hasBorder", "hasShadow", "shrinksOnZoom", "stretch"};

// The bubble's extent in canvas fractions and its side margins for an aspect.
struct Extent {
    double width;
    double height;
    double sideMargin;
};

// Heights are fractions of the canvas height and widths of its width, hence the division by the
// aspect. With size 0.26, factor 1 and aspect 2 the width is 0.13 and the side margin 0.02. The
// floor of 0.01 keeps a zero aspect from dividing by zero.
Extent extentOf(const WebcamBubble& bubble, double aspect) {
    double a = aspect > 0.01 ? aspect : 0.01;
    return {bubble.widthFactor() * bubble.size / a, bubble.size, kMargin / a};
}

}  // namespace

// A shape with a fixed factor ignores `stretch`, which counts only for shapes without one.
double WebcamBubble::widthFactor() const { return WebcamShapes::fixedWidthFactor(shape).value_or(stretch); }

// Visibility, centre, size and stretch stay as they are.
void WebcamBubble::applyStyle(const WebcamStyle& style) {
    shape = style.shape;
    mirrors = style.mirrors;
    hasBorder = style.hasBorder;
    hasShadow = style.hasShadow;
    shrinksOnZoom = style.shrinksOnZoom;
}

Rect WebcamBubble::rectIn(double scale, double canvasAspect) const {
    auto [w, h, mx] = extentOf(*this, canvasAspect);
    // The inner maximum keeps the upper limit from falling below the margin, so a bubble too wide
    // for the canvas starts at the left margin. The next line does the same for the top.
    double x = std::min(std::max(1 - mx - w, mx), std::max(center.x - w / 2, mx));
    double y = std::min(std::max(1 - kMargin - h, kMargin), std::max(center.y - h / 2, kMargin));
    if (scale >= 1)
        return {{x, y}, {w, h}};
    // The edge on the bubble's own side of the canvas stays fixed while it shrinks; a centre at
    // exactly 0.5 counts as right or bottom. A bubble from 0.775 to 0.905 scaled by 0.65 keeps
    // 0.905 and starts at 0.8205.
    double anchorX = x + w / 2 < 0.5 ? x : x + w;
    double anchorY = y + h / 2 < 0.5 ? y : y + h;
    return {{anchorX + scale * (x - anchorX), anchorY + scale * (y - anchorY)}, {w * scale, h * scale}};
}

Point WebcamBubble::snappedCenter(Point velocity, Size canvas) const {
    // Turns points into canvas fractions, so the fling threshold below doesn't depend on the
    // canvas size.
    double vx = canvas.width > 1 ? velocity.x / canvas.width : velocity.x;
    double vy = canvas.height > 1 ? velocity.y / canvas.height : velocity.y;
    double aspect = canvas.height > 1 ? canvas.width / canvas.height : canvas.width;
    auto [w, h, mx] = extentOf(*this, aspect);
    const double left = mx + w / 2, right = 1 - mx - w / 2;
    const double top = kMargin + h / 2, bottom = 1 - kMargin - h / 2;

    // A fling aims at the corner nearest to where the centre would be after 0.3 more seconds. From
    // {0.5, 0.5} with a velocity of {1, 0.5} that point is {0.8, 0.65}, which leads to the bottom
    // right corner.
    if (std::hypot(vx, vy) >= 0.9) {
        Point projected{center.x + 0.3 * vx, center.y + 0.3 * vy};
        const std::array<Point, 4> rests{{{left, top}, {left, bottom}, {right, top}, {right, bottom}}};
        Point best = rests[0];
        double bestDistance = std::hypot(best.x - projected.x, best.y - projected.y);
        for (const auto& rest : rests) {
            double distance = std::hypot(rest.x - projected.x, rest.y - projected.y);
            if (distance < bestDistance) {
                best = rest;
                bestDistance = distance;
            }
        }
        return best;
    }

    // Picks the closest guide, the earlier one on a tie, and uses it only within 0.05. With guides
    // 0.085, 0.5 and 0.915, a value of 0.47 becomes 0.5 while 0.44 stays.
    auto snap = [](double value, std::array<double, 3> guides) {
        double chosen = guides[0];
        for (std::size_t i = 1; i < guides.size(); ++i)
            if (std::fabs(guides[i] - value) < std::fabs(chosen - value))
                chosen = guides[i];
        return std::fabs(chosen - value) <= 0.05 ? chosen : value;
    };
    return {snap(center.x, {left, 0.5, right}), snap(center.y, {top, 0.5, bottom})};
}

// Unlike the bubble's own keys, all five keys are required here.
WebcamStyle JsonCoder<WebcamStyle>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a webcam style");
    return {reader.required<WebcamShape>("shape"), reader.required<bool>("mirrors"), reader.required<bool>("hasBorder"),
            reader.required<bool>("hasShadow"), reader.required<bool>("shrinksOnZoom")};
}

Json JsonCoder<WebcamStyle>::encode(const WebcamStyle& style) {
    return JsonObjectWriter()
        .set("shape", style.shape)
        .set("mirrors", style.mirrors)
        .set("hasBorder", style.hasBorder)
        .set("hasShadow", style.hasShadow)
        .set("shrinksOnZoom", style.shrinksOnZoom)
        .take();
}

WebcamBubble JsonCoder<WebcamBubble>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a webcam bubble");
    WebcamBubble bubble;
    bubble.isVisible = reader.optional<bool>("isVisible", true);
    // "corner" is consulted only without a "center". With neither, the bubble lands at the same
    // place as a new one, {0.84, 0.78}.
    if (auto center = reader.optional<Point>("center")) {
        bubble.center = *center;
    } else {
        switch (reader.optional<WebcamCorner>("corner", WebcamCorner::bottomRight)) {
        case WebcamCorner::bottomRight: bubble.center = {0.84, 0.78}; break;
        case WebcamCorner::bottomLeft: bubble.center = {0.16, 0.78}; break;
        case WebcamCorner::topRight: bubble.center = {0.84, 0.22}; break;
        case WebcamCorner::topLeft: bubble.center = {0.16, 0.22}; break;
        }
    }
    bubble.size = reader.optional<double>("size", 0.26);
    bubble.shape = reader.optional<WebcamShape>("shape", WebcamShape::circle);
    bubble.mirrors = reader.optional<bool>("mirrors", true);
    bubble.hasBorder = reader.optional<bool>("hasBorder", false);
    // A stored bubble without the key is drawn with a shadow, unlike a new one.
    bubble.hasShadow = reader.optional<bool>("hasShadow", true);
    bubble.shrinksOnZoom = reader.optional<bool>("shrinksOnZoom", false);
    bubble.stretch = reader.optional<double>("stretch", 1.0);
    // "corner" is on the known list, so it isn't carried along; the next save writes the position
    // as "center" alone.
    bubble.unknownKeys = collectUnknownKeys(json, kBubbleKeys);
    return bubble;
}

Json JsonCoder<WebcamBubble>::encode(const WebcamBubble& bubble) {
    Json known = JsonObjectWriter()
                     .set("isVisible", bubble.isVisible)
                     .set("center", bubble.center)
                     .set("size", bubble.size)
                     .set("shape", bubble.shape)
                     .set("mirrors", bubble.mirrors)
                     .set("hasBorder", bubble.hasBorder)
                     .set("hasShadow", bubble.hasShadow)
                     .set("shrinksOnZoom", bubble.shrinksOnZoom)
                     .set("stretch", bubble.stretch)
                     .take();
    return withUnknownKeys(std::move(known), bubble.unknownKeys);
}

}  // namespace mirovan
