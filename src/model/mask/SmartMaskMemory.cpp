/*
 * Gathers what earlier steps remember into fixed-size arrays for the network, and prunes the
 * stored steps as tracking moves on. The arrays begin with memory slots, the prompt's first,
 * followed by short pointer entries; unused tokens keep zeros and a bias of -10000, while filled
 * ones get a bias of 0. The reach of 15 frames in the bank matches the farthest pointer that
 * assembly looks up, so the two must change together.
 */
#include "model/mask/SmartMaskMemory.h"

#include <algorithm>
#include <stdexcept>

namespace mirovan {

SmartMaskMemoryInputs assembleMemory(int64_t index, bool reversed, const SmartMaskStep& prompt,
                                     const std::map<int64_t, SmartMaskStep>& steps, int64_t frameCount,
                                     const std::vector<std::vector<float>>& encodings) {
    constexpr size_t width = SmartMaskStep::kWidth;
    constexpr size_t slotValues = SmartMaskStep::kTokens * width;
    if (!prompt.isComplete())
        throw std::invalid_argument("The prompt frame's memory is shorter than the network's.");
    if (encodings.size() < SmartMaskMemoryInputs::kSlots ||
        std::any_of(encodings.begin(), encodings.begin() + SmartMaskMemoryInputs::kSlots,
                    [](const std::vector<float>& row) { return row.size() < width; }))
        throw std::invalid_argument("The memory time encoding is shorter than 7 rows of 64 values.");

    SmartMaskMemoryInputs inputs;
    inputs.memory.assign(SmartMaskMemoryInputs::kTokens * width, 0.0f);
    inputs.positions.assign(SmartMaskMemoryInputs::kTokens * width, 0.0f);
    inputs.bias.assign(SmartMaskMemoryInputs::kTokens, -10000.0f);
    // Steps back against the tracking direction: from frame 20, d = 3 is frame 17, or 23 when
    // reversed.
    auto back = [&](int64_t d) { return reversed ? index + d : index - d; };
    // An incomplete step counts as missing, so the fixed-length copies below never read past its
    // data.
    auto stored = [&](int64_t at) -> const SmartMaskStep* {
        auto found = steps.find(at);
        return found != steps.end() && found->second.isComplete() ? &found->second : nullptr;
    };

    // Advances only when a slot is filled, so missing steps leave no holes. The encoding row, not
    // the slot number, tells how far back a memory lies.
    size_t slot = 0;
    auto fillSlot = [&](const SmartMaskStep& step, size_t row) {
        const std::vector<float>& encoding = encodings[row];
        float* memory = inputs.memory.data() + slot * slotValues;
        float* positions = inputs.positions.data() + slot * slotValues;
        std::copy_n(step.memory.data(), slotValues, memory);
        for (size_t token = 0; token < SmartMaskStep::kTokens; ++token)
            for (size_t j = 0; j < width; ++j)
                positions[token * width + j] = step.position[token * width + j] + encoding[j];
        std::fill_n(inputs.bias.data() + slot * SmartMaskStep::kTokens, SmartMaskStep::kTokens, 0.0f);
        ++slot;
    };
    // The prompt takes row 6 whatever its distance; a step d frames back takes row d - 1, so rows
    // 5 to 0 serve distances 6 to 1.
    fillSlot(prompt, 6);
    for (int64_t d = 6; d >= 1; --d)
        if (const SmartMaskStep* step = stored(back(d)))
            fillSlot(*step, static_cast<size_t>(d - 1));

    size_t pointer = 0;
    const size_t firstPointerToken = SmartMaskMemoryInputs::kSlots * SmartMaskStep::kTokens;
    auto fillPointer = [&](const SmartMaskStep& step) {
        // Each pointer occupies four tokens behind all the slots, and its positions stay zero.
        size_t token = firstPointerToken + 4 * pointer;
        std::copy_n(step.pointer.data(), SmartMaskStep::kPointerValues, inputs.memory.data() + token * width);
        std::fill_n(inputs.bias.data() + token, 4, 0.0f);
        ++pointer;
    };
    fillPointer(prompt);
    for (int64_t d = 1; d <= 15; ++d) {
        int64_t at = back(d);
        // Larger distances lie only farther outside the recording, so the search ends here: from
        // frame 3 going forward it reads 2, 1 and 0.
        if (at < 0 || at >= frameCount)
            break;
        if (const SmartMaskStep* step = stored(at))
            fillPointer(*step);
    }
    return inputs;
}

void SmartMaskMemoryBank::store(int64_t index, bool reversed, SmartMaskStep step) {
    constexpr int64_t reach = 15;
    m_steps[index] = std::move(step);
    int64_t stale = reversed ? index + reach : index - reach;
    // Forward steps near the conditioning frame are kept because a reversed pass looks ahead to
    // them. With conditioning at 100, storing 115 keeps frame 100, while storing 130 drops 115.
    bool readBackward = !reversed && stale < m_conditioning + reach;
    // A reversed pass drops only frames before the conditioning one: with that at 100, storing 84
    // drops 99, but storing 90 keeps 105.
    if (reversed ? stale < m_conditioning : !readBackward)
        m_steps.erase(stale);
}

}  // namespace mirovan
