#pragma once

namespace mirovan {

// An opacity that eases in or out (ease-in-out) over a fixed time whenever it is turned
// on or off; turned again midway, it goes back from where it stands. Times in seconds.
class EasedOpacity {
public:
    EasedOpacity(double duration, bool isOn) : m_duration(duration), m_from(isOn ? 1 : 0), m_to(m_from) {}

    void setOn(bool isOn, double now);
    double at(double now) const;
    bool isMoving(double now) const { return m_from != m_to && now - m_start < m_duration; }

private:
    double m_duration;
    double m_from;
    double m_to;
    double m_start = 0;
};

}  // namespace mirovan
