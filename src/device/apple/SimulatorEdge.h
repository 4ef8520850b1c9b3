#pragma once

#include <cstdint>
#include <optional>

namespace mirovan {

// The screen edge a touch starts at; the Simulator sends edge gestures (home, control
// centre) only for touches tagged with their edge.
enum class SimulatorEdge : uint64_t { none = 0, top = 1, left = 2, bottom = 3, right = 4 };

inline std::optional<SimulatorEdge> simulatorEdge(uint64_t raw) {
    if (raw > 4)
        return std::nullopt;
    return static_cast<SimulatorEdge>(raw);
}

}  // namespace mirovan
