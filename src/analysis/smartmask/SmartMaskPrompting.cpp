/*
 * Feeds prompts to the prompter network and turns the logits it returns into mask bytes. Both the
 * stepwise run on a whole frame and the single run on a crop go through one helper that builds the
 * network's nine inputs. Refining finds the object in the frame's logits, cuts a margin around it
 * from the picture, encodes that crop and prompts again with the object's box and the old logits
 * resampled to the crop. Whenever a crop would not help or cannot be cut, the whole frame's bytes
 * are returned instead.
 */
#include "analysis/smartmask/SmartMaskPrompting.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#include "analysis/smartmask/AnalysisError.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "model/mask/SmartMaskScores.h"

namespace mirovan {

namespace {

constexpr int kSide = 256;
constexpr size_t kCells = size_t(kSide) * kSide;
// Bound on both sides for logits handed back to the network as a mask prompt.
constexpr float kMaskPromptLimit = 32.0f;

FloatTensor single(float value) { return FloatTensor({1}, {value}); }

std::vector<float> clamped(std::span<const float> values) {
    std::vector<float> result(values.begin(), values.end());
    for (float& value : result)
        value = std::clamp(value, -kMaskPromptLimit, kMaskPromptLimit);
    return result;
}

// The vectors must hold 32, 16 and 65536 values to fill the tensor shapes below. NamedInput keeps
// references, so each tensor, even a single number, is a named local that lives until the run
// returns.
NamedTensors predict(const SmartMaskFeatures& features, std::vector<float> points, std::vector<float> labels,
                     std::vector<float> maskPrompt, float maskWeight, float multimask, float level,
                     const SmartMaskModels& models, std::stop_token stop) {
    FloatTensor pointTensor({1, 16, 2}, std::move(points));
    FloatTensor labelTensor({1, 16}, std::move(labels));
    FloatTensor maskTensor({1, 1, kSide, kSide}, std::move(maskPrompt));
    FloatTensor weight = single(maskWeight), multi = single(multimask), levelTensor = single(level);
    NamedInput inputs[] = {{"vision_feat", features.vision}, {"feat_s0", features.s0}, {"feat_s1", features.s1},
                           {"points", pointTensor},          {"labels", labelTensor}, {"mask_prompt", maskTensor},
                           {"mask_weight", weight},          {"multimask", multi},    {"level", levelTensor}};
    return models.prompter->run(inputs, stop);
}

}  // namespace

NamedTensors runPrompter(const SmartMaskPrompt& prompt, const SmartMaskFeatures& features,
                         const SmartMaskModels& models, std::stop_token stop) {
    std::vector<SmartMaskPromptStep> steps = prompt.steps();
    if (steps.empty())
        throw AnalysisError(AnalysisError::Code::missingValue);
    // The first step has no earlier mask and gets zeros. Whether a step refines is told to the
    // network separately, as a weight of 1 or 0.
    std::vector<float> maskPrompt(kCells, 0.0f);
    NamedTensors output;
    for (const SmartMaskPromptStep& step : steps) {
        // The mask prompt is passed by copy, so it is still there for the next step if this one
        // returns no mask of the expected size.
        output = predict(features, {step.points.begin(), step.points.end()}, {step.labels.begin(), step.labels.end()},
                         maskPrompt, step.refines ? 1.0f : 0.0f, step.multimask ? 1.0f : 0.0f, step.level, models,
                         stop);
        // Without a mask the previous one stays the next step's prompt.
        if (auto mask = output.find("mask"); mask != output.end() && mask->second.size() == kCells)
            maskPrompt = clamped(mask->second.values());
    }
    return output;
}

std::vector<uint8_t> maskBytes(std::span<const float> logits) {
    std::vector<uint8_t> bytes(logits.size());
    for (size_t i = 0; i < logits.size(); ++i) {
        // A logit of 0 gives 127.5, which rounds up to 128 and so counts as object; -0.01 gives
        // 126.9 and 127, which does not. The sign of the logit thus decides the side of the
        // threshold.
        double value = std::round(255.0 / (1.0 + std::exp(-double(logits[i]))));
        bytes[i] = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
    }
    return bytes;
}

std::vector<uint8_t> maskBytes(const NamedTensors& output) {
    auto mask = output.find("mask");
    return mask == output.end() ? std::vector<uint8_t>() : maskBytes(mask->second.values());
}

RefinedMask refineInCrop(std::span<const float> logits, const QImage& picture, const SmartMaskModels& models,
                         std::stop_token stop, const CropEncoder& encodeCrop) {
    // The answer of every early return below: the full frame's bytes, as many as there were
    // logits, hence none for empty logits.
    RefinedMask whole{maskBytes(logits), Rect{{0, 0}, {1, 1}}};
    if (logits.size() != kCells)
        return whole;
    std::optional<Rect> bounds = maskBounds(logits, kSide);
    if (!bounds)
        return whole;
    // An object from 0.4 to 0.6 has a margin of 0.04 and gives a crop from 0.36 to 0.64. At the
    // picture's edges the margin is cut short.
    double left = std::max(0.0, bounds->minX() - 0.2 * bounds->width());
    double top = std::max(0.0, bounds->minY() - 0.2 * bounds->height());
    double right = std::min(1.0, bounds->maxX() + 0.2 * bounds->width());
    double bottom = std::min(1.0, bounds->maxY() + 0.2 * bounds->height());
    // The test is on the grown box, not the object: one 0.6 wide in mid-frame grows to 0.84 and no
    // longer counts as small on that side. One small side is enough to go on.
    if (!(right - left < 0.8 || bottom - top < 0.8))
        return whole;

    // The crop in whole pixels, grown outward to them and kept inside the picture.
    const int width = picture.width(), height = picture.height();
    int x0 = std::max(0, int(std::floor(left * width))), y0 = std::max(0, int(std::floor(top * height)));
    int x1 = std::min(width, int(std::ceil(right * width))), y1 = std::min(height, int(std::ceil(bottom * height)));
    if (x1 - x0 < 16 || y1 - y0 < 16)
        return whole;
    QImage cut = picture.copy(x0, y0, x1 - x0, y1 - y0);
    if (cut.isNull())
        return whole;

    const QRect pixels(x0, y0, x1 - x0, y1 - y0);
    SmartMaskFeatures features =
        encodeCrop ? encodeCrop(cut, pixels) : SmartMaskFeatures::encode(cut, models, stop);
    // Worked out again from the whole pixels, since the grid of returned bytes covers exactly
    // those: at width 1000 a left edge of 0.3604 becomes pixel 360 and so 0.36.
    Rect crop{{double(x0) / width, double(y0) / height}, {double(x1 - x0) / width, double(y1 - y0) / height}};
    // The object's box without the margin, in the crop's own coordinates. For an object from 0.4
    // to 0.6 in a crop from 0.36 to 0.64 it starts at 0.04 / 0.28 = 0.143 and is 0.714 wide.
    Rect box{{(bounds->minX() - crop.minX()) / crop.width(), (bounds->minY() - crop.minY()) / crop.height()},
             {bounds->width() / crop.width(), bounds->height() / crop.height()}};
    NamedTensors output = promptInCrop(features, resampleLogits(logits, crop), box, models, stop);
    return {maskBytes(output), crop};
}

NamedTensors promptInCrop(const SmartMaskFeatures& features, std::span<const float> maskPrompt, const Rect& box,
                          const SmartMaskModels& models, std::stop_token stop) {
    // Sixteen x, y pairs on a scale of 1024 across the crop. The first two are the box's top left
    // and bottom right corners, labelled 2 and 3; the rest stay 0, and their labels must keep the
    // fill values set below.
    std::vector<float> points(32, 0.0f);
    points[0] = float(box.minX() * 1024);
    points[1] = float(box.minY() * 1024);
    points[2] = float(box.maxX() * 1024);
    points[3] = float(box.maxY() * 1024);
    std::vector<float> labels(16, -2.0f);
    labels[0] = 2;
    labels[1] = 3;
    labels[2] = -1;
    return predict(features, std::move(points), std::move(labels), {maskPrompt.begin(), maskPrompt.end()}, 1.0f, 0.0f,
                   -1.0f, models, stop);
}

std::vector<float> resampleLogits(std::span<const float> logits, const Rect& rect) {
    std::vector<float> result(kCells, 0.0f);
    // Logits of another size cannot be indexed as this grid, so the result is all zeros.
    if (logits.size() != kCells)
        return result;
    auto at = [&](int row, int column) { return logits[size_t(row) * kSide + size_t(column)]; };
    for (int i = 0; i < kSide; ++i) {
        // Maps the centre of an output cell to a source row, the half cell being added and taken
        // off again. Over the whole frame row 10 maps to exactly 10; over a rectangle from 0.25 to
        // 0.75 row 0 maps to 63.75, a quarter of row 63 and three quarters of row 64.
        float y = std::clamp(float((rect.minY() + rect.height() * (i + 0.5) / kSide) * kSide - 0.5), 0.0f, 255.0f);
        // At the last row both indices are 255, which keeps the lookup inside the grid.
        int y0 = int(y), y1 = std::min(y0 + 1, kSide - 1);
        float fy = y - float(y0);
        for (int j = 0; j < kSide; ++j) {
            float x = std::clamp(float((rect.minX() + rect.width() * (j + 0.5) / kSide) * kSide - 0.5), 0.0f, 255.0f);
            int x0 = int(x), x1 = std::min(x0 + 1, kSide - 1);
            float fx = x - float(x0);
            float value = fy * (fx * at(y1, x1) + (1 - fx) * at(y1, x0)) + (1 - fy) * (fx * at(y0, x1) + (1 - fx) * at(y0, x0));
            result[size_t(i) * kSide + size_t(j)] = std::clamp(value, -kMaskPromptLimit, kMaskPromptLimit);
        }
    }
    return result;
}

}  // namespace mirovan
