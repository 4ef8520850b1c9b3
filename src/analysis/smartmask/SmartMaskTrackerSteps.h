#pragma once

#include <span>
#include <stop_token>

#include "analysis/smartmask/FloatTensor.h"
#include "analysis/smartmask/SmartMaskFeatures.h"
#include "model/mask/SmartMaskMemory.h"

namespace mirovan {

struct SmartMaskModels;

// The propagator's answer for a new frame from its features and the assembled memory:
// "mask" (65,536 logits), "object_score", "object_pointer".
NamedTensors propagateMask(const SmartMaskFeatures& features, SmartMaskMemoryInputs memory,
                           const SmartMaskModels& models, std::stop_token stop = {});

// What the frame leaves in the memory: the memory encoder's "memory" and "memory_pos" of
// the mask (65,536 logits; not always the decoder's own), with the decoder's object
// pointer. Throws AnalysisError (missingValue) for a mask of another size or a missing
// output, before any network runs when it can tell.
SmartMaskStep encodeMemory(const NamedTensors& decoderOutput, std::span<const float> mask, const FloatTensor& vision,
                           bool binarize, const SmartMaskModels& models, std::stop_token stop = {});

}  // namespace mirovan
