#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"

namespace mirovan {

// A finger on the phone's own screen, at a synchronisation report.
struct PhysicalTouch {
    enum class Phase { down, move, up };
    Phase phase = Phase::down;
    Point point;  // 0…1 of the touch axes, origin top left
    int finger = 0;  // the multi-touch slot
    friend bool operator==(const PhysicalTouch&, const PhysicalTouch&) = default;
};

// Turns the labelled output of the phone's "getevent" into touches, following the
// multi-touch protocol of type B (slots and tracking ids).
class GeteventParser {
public:
    struct AxisRange {
        double width = 0;   // maximum of the x axis
        double height = 0;  // maximum of the y axis
        std::optional<int64_t> maxSlot;  // the highest slot the device lists
        friend bool operator==(const AxisRange&, const AxisRange&) = default;
    };

    // From "getevent -lp": the touch devices by path; empty when there is none.
    static std::map<std::string, AxisRange> parseCapabilities(std::string_view listing);

    explicit GeteventParser(std::map<std::string, AxisRange> ranges) : m_ranges(std::move(ranges)) {}

    // One line of "getevent -l", trimmed by the caller; touches only at a report.
    // Lines of other devices and slots beyond the device's listed range are ignored.
    std::vector<PhysicalTouch> parseEventLine(std::string_view line);

private:
    struct Finger {
        double x = 0, y = 0;
        bool isTouching = false;
        bool wasTouching = false;
        bool moved = false;
    };
    std::vector<PhysicalTouch> commit();

    std::map<std::string, AxisRange> m_ranges;
    int64_t m_slot = 0;
    std::map<int64_t, Finger> m_fingers;
};

}  // namespace mirovan
