#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <vector>

#include "analysis/smartmask/FloatTensor.h"
#include "analysis/smartmask/SmartMaskFeatures.h"
#include "model/mask/SmartMaskPrompt.h"
#include "platform/core/Geometry.h"

class QImage;
class QRect;

namespace mirovan {

struct SmartMaskModels;

// 256 × 256 mask bytes (128 or more is the object) and the part of the frame they cover.
struct RefinedMask {
    std::vector<uint8_t> pixels;
    Rect region{{0, 0}, {1, 1}};
};

// Runs the prompter once per step of the prompt, each step after the first given the
// previous step's mask (clamped to ±32); returns the last step's outputs. Throws
// AnalysisError (missingValue) for a prompt without box and clicks.
NamedTensors runPrompter(const SmartMaskPrompt& prompt, const SmartMaskFeatures& features,
                         const SmartMaskModels& models, std::stop_token stop = {});

// round(255 × sigmoid(logit)) per logit.
std::vector<uint8_t> maskBytes(std::span<const float> logits);
// The bytes of an output's "mask"; empty without one.
std::vector<uint8_t> maskBytes(const NamedTensors& output);

// Encodes the cut-out crop at `pixels` of the picture; a caller may answer from its own
// memory of an earlier crop.
using CropEncoder = std::function<SmartMaskFeatures(const QImage& crop, const QRect& pixels)>;

// The mask of a frame as bytes. An object smaller than 0.8 of the frame on some side is
// predicted again in a crop around it (its bounds grown by a fifth on every side), at
// least 16 px a side, whose bytes then cover only the crop. Without `encodeCrop` the crop
// is encoded with the models' encoder.
RefinedMask refineInCrop(std::span<const float> logits, const QImage& picture, const SmartMaskModels& models,
                         std::stop_token stop = {}, const CropEncoder& encodeCrop = {});

// One prompter run on a crop's features with its box as the prompt and a mask prompt.
NamedTensors promptInCrop(const SmartMaskFeatures& features, std::span<const float> maskPrompt, const Rect& box,
                          const SmartMaskModels& models, std::stop_token stop = {});

// The whole frame's 256 × 256 logits resampled bilinearly over a normalised rectangle,
// clamped to ±32.
std::vector<float> resampleLogits(std::span<const float> logits, const Rect& rect);

}  // namespace mirovan
