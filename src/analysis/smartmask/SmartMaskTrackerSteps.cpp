/*
 * Wraps the two network runs behind each step of following an object. propagateMask() turns a
 * frame's features and the assembled memory into a new mask, and encodeMemory() turns a mask back
 * into a step that later frames can draw on. Both pack plain vectors into tensors under the input
 * names the networks expect and keep no state of their own.
 */
#include "analysis/smartmask/SmartMaskTrackerSteps.h"

#include "analysis/smartmask/AnalysisError.h"
#include "analysis/smartmask/SmartMaskModels.h"

namespace mirovan {

namespace {

constexpr size_t kStepMaskCells = 256 * 256;

// Turns a missing output into an AnalysisError. The result refers into `outputs`, which must stay
// alive while it is used.
const FloatTensor& required(const NamedTensors& outputs, std::string_view name) {
    auto found = outputs.find(name);
    if (found == outputs.end())
        throw AnalysisError(AnalysisError::Code::missingValue);
    return found->second;
}

std::vector<float> copied(std::span<const float> values) { return {values.begin(), values.end()}; }

}  // namespace

// Takes the memory by value so its vectors can be moved into tensors: 64 values per token for
// memory and positions, one per token for the bias. The outputs are returned unchecked, so the
// caller has to test for what it needs.
NamedTensors propagateMask(const SmartMaskFeatures& features, SmartMaskMemoryInputs memory,
                           const SmartMaskModels& models, std::stop_token stop) {
    const int64_t tokens = int64_t(SmartMaskMemoryInputs::kTokens);
    FloatTensor memoryTensor({1, tokens, 64}, std::move(memory.memory));
    FloatTensor positionTensor({1, tokens, 64}, std::move(memory.positions));
    FloatTensor biasTensor({1, 1, tokens}, std::move(memory.bias));
    NamedInput inputs[] = {{"vision_feat", features.vision}, {"vision_pos", features.position},
                           {"feat_s0", features.s0},         {"feat_s1", features.s1},
                           {"memory", memoryTensor},         {"memory_pos", positionTensor},
                           {"memory_bias", biasTensor}};
    return models.propagator->run(inputs, stop);
}

SmartMaskStep encodeMemory(const NamedTensors& decoderOutput, std::span<const float> mask, const FloatTensor& vision,
                           bool binarize, const SmartMaskModels& models, std::stop_token stop) {
    if (mask.size() != kStepMaskCells)
        throw AnalysisError(AnalysisError::Code::missingValue);
    // Both lookups come before the run, so a decoder output that lacks them fails without costing
    // a network pass.
    const FloatTensor& score = required(decoderOutput, "object_score");
    const FloatTensor& pointer = required(decoderOutput, "object_pointer");
    FloatTensor maskTensor({1, 1, 256, 256}, copied(mask));
    // The network takes its switch as a one-element float tensor, 1 for on and 0 for off.
    FloatTensor binarizeTensor({1}, {binarize ? 1.0f : 0.0f});
    NamedInput inputs[] = {{"vision_feat", vision}, {"mask", maskTensor}, {"object_score", score},
                           {"binarize", binarizeTensor}};
    NamedTensors output = models.memoryEncoder->run(inputs, stop);
    // The values are copied because `output` is gone once this returns.
    return {copied(required(output, "memory").values()), copied(required(output, "memory_pos").values()),
            copied(pointer.values())};
}

}  // namespace mirovan
