/*
 * Reads the touch axes from a device listing, then turns event lines into touches in the range 0
 * to 1. Event lines only change the state of the selected slot; a report line compares that state
 * with the previous report and returns the differences. Lines must therefore arrive in order and
 * go to the same parser, because the slot, the points and the touching flags carry over from one
 * line to the next.
 */
#include "model/phone/GeteventParser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Numeric.h"
#include "platform/core/TextScanning.h"

namespace mirovan {

namespace {

// The pieces are views into the line and are valid only as long as its text.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> pieces;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = line.find_first_of(" \t", start);
        pieces.push_back(line.substr(start, end == std::string_view::npos ? line.npos : end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return pieces;
}

// The number after the first "max " of an axis line.
std::optional<double> maximum(std::string_view line) {
    const size_t at = line.find("max ");
    if (at == std::string_view::npos)
        return std::nullopt;
    size_t end = at + 4;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9')
        ++end;
    const auto value = parseDigits(line.substr(at + 4, end - at - 4), 10);
    if (!value)
        return std::nullopt;
    return static_cast<double>(*value);
}

}  // namespace

std::map<std::string, GeteventParser::AxisRange> GeteventParser::parseCapabilities(std::string_view listing) {
    std::map<std::string, AxisRange> ranges;
    std::optional<std::string> device;
    // NaN until the device's X axis is listed (a plain double keeps g++ 12 from a false
    // uninitialised warning about an optional).
    double pendingX = std::numeric_limits<double>::quiet_NaN();
    std::optional<int64_t> maxSlot;
    size_t at = 0;
    while (at < listing.size()) {
        // The last line may lack a line feed; the minimum then ends it at the end of the listing.
        const size_t end = std::min(listing.find('\n', at), listing.size());
        // Phones without shell protocol v2 end their lines with CR LF.
        const auto line = trimmedWhitespace(listing.substr(at, end - at));
        at = end + 1;
        if (line.starts_with("add device")) {
            const auto pieces = words(line);
            if (pieces.empty())
                continue;
            // The path is the last word, as in "add device 3: /dev/input/event2". The values of
            // the device before are cleared so that they cannot end up in this one's range.
            device = std::string(pieces.back());
            pendingX = std::numeric_limits<double>::quiet_NaN();
            maxSlot.reset();
        } else if (line.find("ABS_MT_SLOT") != std::string_view::npos) {
            if (const auto value = maximum(line))
                maxSlot = saturatingInt64(*value);
        } else if (line.find("ABS_MT_POSITION_X") != std::string_view::npos) {
            pendingX = maximum(line).value_or(std::numeric_limits<double>::quiet_NaN());
        } else if (line.find("ABS_MT_POSITION_Y") != std::string_view::npos) {
            // The range is stored at the Y line, with the slot limit and X maximum read before it
            // under the same device. A device without an X maximum gets no entry.
            const auto height = maximum(line);
            if (device && !std::isnan(pendingX) && height)
                ranges[*device] = {pendingX, *height, maxSlot};
        }
    }
    return ranges;
}

std::vector<PhysicalTouch> GeteventParser::parseEventLine(std::string_view line) {
    const auto pieces = words(line);
    // An event line needs a device, a type, a code and a value.
    if (pieces.size() < 4 || m_ranges.empty())
        return {};
    // Drops the colon that follows the path. A piece has at least one character, so the
    // subtraction cannot wrap.
    const std::string device(pieces[0].substr(0, pieces[0].size() - 1));
    const auto range = m_ranges.find(device);
    if (range == m_ranges.end())
        return {};
    const auto code = pieces[2];
    const auto value = pieces[3];
    // A device that lists no highest slot accepts each slot number.
    const auto slotInRange = [&] { return !range->second.maxSlot || m_slot <= *range->second.maxSlot; };
    if (code == "ABS_MT_SLOT") {
        // The slot stays selected until the next slot line, even across reports.
        m_slot = static_cast<int64_t>(parseDigits(value, 16).value_or(0));
    } else if (code == "ABS_MT_POSITION_X" || code == "ABS_MT_POSITION_Y") {
        const auto raw = parseDigits(value, 16);
        // Checked before the lookup below, which would create an entry for the slot.
        if (!raw || *raw > 0xFFFFFFFFu || !slotInRange())
            return {};
        Finger& finger = m_fingers[m_slot];
        // Event values are hexadecimal: 21c is 540, which on an axis with maximum 1080 gives 0.5.
        // The lower bound of 1 avoids dividing by zero.
        if (code == "ABS_MT_POSITION_X")
            finger.x = static_cast<double>(*raw) / std::max(1.0, range->second.width);
        else
            finger.y = static_cast<double>(*raw) / std::max(1.0, range->second.height);
        finger.moved = true;
    } else if (code == "ABS_MT_TRACKING_ID") {
        // This value is -1 in 32 bits, by which the protocol says that the slot's finger has
        // lifted.
        if (slotInRange())
            m_fingers[m_slot].isTouching = value != "ffffffff";
    } else if (code == "BTN_TOUCH") {
        // Covers a press for which no tracking id has marked a finger: the selected slot then
        // counts as touching. Any value other than "DOWN" lifts all fingers.
        if (value == "DOWN") {
            const bool anyTouching =
                std::any_of(m_fingers.begin(), m_fingers.end(), [](const auto& entry) { return entry.second.isTouching; });
            if (!anyTouching && slotInRange())
                m_fingers[m_slot].isTouching = true;
        } else {
            for (auto& [slot, finger] : m_fingers)
                finger.isTouching = false;
        }
    } else if (code == "SYN_REPORT") {
        return commit();
    }
    return {};
}

// Compares each finger with the last report, in ascending slot order. A finger that lands and
// moves before one report gives only a down; one that lands and lifts between two reports gives
// nothing. Entries stay after a lift because the protocol does not resend an unchanged coordinate.
std::vector<PhysicalTouch> GeteventParser::commit() {
    std::vector<PhysicalTouch> touches;
    for (auto& [slot, finger] : m_fingers) {
        std::optional<PhysicalTouch::Phase> phase;
        if (!finger.wasTouching && finger.isTouching)
            phase = PhysicalTouch::Phase::down;
        else if (finger.wasTouching && finger.isTouching && finger.moved)
            phase = PhysicalTouch::Phase::move;
        else if (finger.wasTouching && !finger.isTouching)
            phase = PhysicalTouch::Phase::up;
        // An up carries the last known point. Values beyond the listed maximum are held at 1.
        if (phase)
            touches.push_back({*phase, {std::clamp(finger.x, 0.0, 1.0), std::clamp(finger.y, 0.0, 1.0)},
                               static_cast<int>(slot)});
        finger.wasTouching = finger.isTouching;
        finger.moved = false;
    }
    return touches;
}

}  // namespace mirovan
