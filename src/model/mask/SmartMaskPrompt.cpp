/*
 * Turns a prompt's box and clicks into the ordered inputs of the segmentation model, paints the
 * box as a grid, edits the clicks and converts prompts to and from JSON. steps() collects labelled
 * points and hands growing prefixes of them to buildPromptStep, which scales and pads them. The
 * edits return a changed copy and leave the prompt itself alone.
 */
#include "model/mask/SmartMaskPrompt.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Numeric.h"

namespace mirovan {

namespace {

// Clamped to the frame: 0.5 becomes 512, values below 0 become 0 and values above 1 become 1024.
float modelUnits(double v) { return v <= 0 ? 0.0f : static_cast<float>(std::min(1.0, v) * 1024); }

// Rounded to the nearest cell with halves away from zero.
int64_t cellEdge(double fraction, int side) { return saturatingCast<int64_t>(std::round(fraction * side)); }

// The box may be given with swapped corners. On 256 cells an extent from 0.1 to 0.3 rounds to 26
// and 77, so cells 26 to 76 are painted; a box narrower than a cell can round to nothing.
template <class Cell>
std::vector<Cell> paintBox(const std::optional<Rect>& box, int side, Cell inside, Cell outside) {
    if (side <= 0)
        return {};
    const auto count = static_cast<size_t>(side) * static_cast<size_t>(side);
    std::vector<Cell> cells(count, outside);
    if (!box)
        return cells;
    const double minX = std::min(box->minX(), box->maxX()), maxX = std::max(box->minX(), box->maxX());
    const double minY = std::min(box->minY(), box->maxY()), maxY = std::max(box->minY(), box->maxY());
    const int64_t x0 = std::max<int64_t>(0, cellEdge(minX, side));
    const int64_t x1 = std::min<int64_t>(side, cellEdge(maxX, side));
    const int64_t y0 = std::max<int64_t>(0, cellEdge(minY, side));
    const int64_t y1 = std::min<int64_t>(side, cellEdge(maxY, side));
    // std::fill needs its range in order, so an empty column range leaves here. An empty row range
    // simply skips the loop.
    if (x1 <= x0)
        return cells;
    for (int64_t row = y0; row < y1; ++row)
        std::fill(cells.begin() + row * side + x0, cells.begin() + row * side + x1, inside);
    return cells;
}

}  // namespace

SmartMaskPromptStep buildPromptStep(const std::vector<LabelledPoint>& points, bool refines,
                                    const SmartMaskPrompt& prompt) {
    SmartMaskPromptStep step;
    // Slots after the closing label keep −2 and zero coordinates.
    step.labels.fill(-2.0f);
    // One slot stays for the closing −1 label.
    const size_t count = std::min(points.size(), static_cast<size_t>(SmartMaskPromptStep::kSlots - 1));
    for (size_t i = 0; i < count; ++i) {
        step.points[2 * i] = modelUnits(points[i].point.x);
        step.points[2 * i + 1] = modelUnits(points[i].point.y);
        step.labels[i] = points[i].label;
    }
    step.labels[count] = -1.0f;
    // Several candidate masks and the granularity apply just to a step of at most one point. A box
    // already counts as two, so its steps get neither, and level is −1.
    step.multimask = count <= 1;
    step.level = count <= 1 && prompt.level ? static_cast<float>(*prompt.level) : -1.0f;
    step.refines = refines;
    return step;
}

std::vector<SmartMaskPromptStep> SmartMaskPrompt::steps() const {
    std::vector<LabelledPoint> boxPoints;
    // The corners are sorted so that label 2 marks the top-left one whichever way the box was
    // dragged.
    if (box) {
        boxPoints.push_back({{std::min(box->minX(), box->maxX()), std::min(box->minY(), box->maxY())}, 2.0f});
        boxPoints.push_back({{std::max(box->minX(), box->maxX()), std::max(box->minY(), box->maxY())}, 3.0f});
    }
    std::vector<LabelledPoint> clickPoints;
    for (const auto& click : clicks)
        clickPoints.push_back({click.point, click.keeps ? 1.0f : 0.0f});

    std::vector<SmartMaskPromptStep> result;
    // A box with two clicks gives three steps of 2, 3 and 4 points; three clicks without a box
    // give steps of 1, 2 and 3. An empty prompt gives no steps.
    const size_t first = box ? 0 : 1;
    for (size_t k = first; k <= clickPoints.size(); ++k) {
        std::vector<LabelledPoint> points = boxPoints;
        points.insert(points.end(), clickPoints.begin(), clickPoints.begin() + static_cast<std::ptrdiff_t>(k));
        // The first step starts afresh; the later ones are marked as refining.
        result.push_back(buildPromptStep(points, !result.empty(), *this));
    }
    return result;
}

std::vector<uint8_t> SmartMaskPrompt::boxMask(int side, uint8_t inside, uint8_t outside) const {
    return paintBox(box, side, inside, outside);
}

std::vector<float> SmartMaskPrompt::boxLogits(int side, float inside, float outside) const {
    return paintBox(box, side, inside, outside);
}

bool SmartMaskPrompt::isOversized(const Rect& candidate) const {
    if (!box || !clicks.empty())
        return false;
    // A box of area 0.1 allows up to 0.8 of the frame, one of 0.3 allows 0.9. The absolute values
    // handle boxes with a negative side.
    return std::fabs(candidate.width() * candidate.height()) >
           std::max(0.8, 3 * std::fabs(box->width() * box->height()));
}

bool SmartMaskPrompt::isSingleClick(Point point, double distance) const {
    if (box || clicks.size() != 1 || !clicks.front().keeps)
        return false;
    // The distance is in normalised units, so on a frame that is not square it spans different
    // pixel lengths across and down.
    return std::hypot(clicks.front().point.x - point.x, clicks.front().point.y - point.y) <= distance;
}

SmartMaskPrompt SmartMaskPrompt::addingClick(Point point, bool keeps) const {
    SmartMaskPrompt prompt = *this;
    // At 15 points the click is dropped and the copy equals the original.
    if (pointCount() <= kMaxPoints - 1)
        prompt.clicks.push_back({point, keeps});
    return prompt;
}

SmartMaskPrompt SmartMaskPrompt::addingClicks(const Rect& rect, bool keeps) const {
    static constexpr std::array<std::pair<double, double>, 5> fractions{
        {{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}};
    SmartMaskPrompt prompt = *this;
    // The centre comes first, so it is the one kept when room runs out: with 13 points present,
    // the centre and the top-left quarter point are added.
    for (const auto& [fx, fy] : fractions)
        if (prompt.pointCount() <= kMaxPoints - 1)
            prompt.clicks.push_back({{rect.minX() + fx * rect.width(), rect.minY() + fy * rect.height()}, keeps});
    return prompt;
}

SmartMaskClick JsonCoder<SmartMaskClick>::decode(JsonNode json) {
    JsonObjectReader reader(json, "SmartMaskClick");
    return {reader.required<Point>("point"), reader.required<bool>("keeps")};
}

Json JsonCoder<SmartMaskClick>::encode(const SmartMaskClick& click) {
    return JsonObjectWriter().set("point", click.point).set("keeps", click.keeps).take();
}

SmartMaskPrompt JsonCoder<SmartMaskPrompt>::decode(JsonNode json) {
    JsonObjectReader reader(json, "SmartMaskPrompt");
    SmartMaskPrompt prompt;
    prompt.time = reader.required<double>("time");
    prompt.box = reader.optional<Rect>("box");
    // The number of clicks is not capped here; buildPromptStep cuts what does not fit a step.
    prompt.clicks = reader.required<std::vector<SmartMaskClick>>("clicks");
    prompt.level = reader.optional<int64_t>("level");
    return prompt;
}

// The keys, and which of them are optional, must match decode.
Json JsonCoder<SmartMaskPrompt>::encode(const SmartMaskPrompt& prompt) {
    return JsonObjectWriter()
        .set("time", prompt.time)
        .setOptional("box", prompt.box)
        .set("clicks", prompt.clicks)
        .setOptional("level", prompt.level)
        .take();
}

}  // namespace mirovan
