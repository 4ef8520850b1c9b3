#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace mirovan {

// What the memory encoder remembers of one followed frame.
struct SmartMaskStep {
    static constexpr size_t kTokens = 512;
    static constexpr size_t kWidth = 64;
    static constexpr size_t kPointerValues = 256;

    std::vector<float> memory;    // 512 tokens × 64 values
    std::vector<float> position;  // the same tokens' positional codes
    std::vector<float> pointer;   // 256 values, read as 4 tokens × 64

    // Holds at least the values the memory assembly reads.
    bool isComplete() const {
        return memory.size() >= kTokens * kWidth && position.size() >= kTokens * kWidth &&
               pointer.size() >= kPointerValues;
    }
};

// The propagation network's three memory inputs: 3,648 tokens of 64 values (7 slots of
// 512 memory tokens, then 16 pointers of 4 tokens) and one bias per token.
struct SmartMaskMemoryInputs {
    static constexpr size_t kSlots = 7;
    static constexpr size_t kPointers = 16;
    static constexpr size_t kTokens = kSlots * SmartMaskStep::kTokens + kPointers * 4;  // 3,648

    std::vector<float> memory;     // kTokens × 64
    std::vector<float> positions;  // kTokens × 64
    std::vector<float> bias;       // kTokens: 0 for a used token, −10000 for an unused one
};

// The memory of the frame at `index`: the prompt frame's step in slot 0, then the steps
// stored 6, 5, …, 1 indices back (forward when `reversed`), each position code plus its
// time encoding row (6 for the prompt, d − 1 for d back); the prompt's pointer, then the
// pointers 1 to 15 back, stopping at the first index outside 0…frameCount − 1. A stored
// step too short to read is left out. Throws std::invalid_argument when the prompt's step
// or the encodings (7 rows of 64) are too short.
SmartMaskMemoryInputs assembleMemory(int64_t index, bool reversed, const SmartMaskStep& prompt,
                                     const std::map<int64_t, SmartMaskStep>& steps, int64_t frameCount,
                                     const std::vector<std::vector<float>>& encodings);

// The steps of one follow that a later frame can still read: a step is read at most 15
// indices on, and the backward pass (below the conditioning index) also reads the first
// 14 forward steps, which therefore stay for the whole follow. Everything else is let go
// as soon as it is out of reach, so a long follow holds a few dozen steps, not one per
// frame.
class SmartMaskMemoryBank {
public:
    explicit SmartMaskMemoryBank(int64_t conditioningIndex) : m_conditioning(conditioningIndex) {}

    // Stores the step of a frame processed forward (above the conditioning index) or
    // backward (`reversed`, below it), in processing order.
    void store(int64_t index, bool reversed, SmartMaskStep step);
    const std::map<int64_t, SmartMaskStep>& steps() const { return m_steps; }

private:
    int64_t m_conditioning;
    std::map<int64_t, SmartMaskStep> m_steps;
};

}  // namespace mirovan
