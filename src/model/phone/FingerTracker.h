#pragma once

#include <map>
#include <optional>
#include <vector>

#include "model/phone/GeteventParser.h"

namespace mirovan {

// Picks the leading finger among the phone's own touches (its touches become pointer
// events) and keeps where the other fingers are. The first finger down while none leads
// takes the lead; when it lifts, the next finger to go down takes it.
class FingerTracker {
public:
    // The touch back when it belongs to the leading finger.
    std::optional<PhysicalTouch> update(const PhysicalTouch& touch);
    // The fingers down other than the leader, by slot.
    std::vector<Point> otherFingers() const;

private:
    std::optional<int> m_lead;
    std::map<int, Point> m_touching;
};

}  // namespace mirovan
