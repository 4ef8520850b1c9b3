#include "model/project/webcam/WebcamPoseSpring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/look/CameraSpring.h"

namespace mirovan {

namespace {

// Past this time the spring's swing is below a thousandth of its travel.
double settleTime(SpringTiming timing) {
    const double omega = 2 * std::numbers::pi / std::max(0.01, timing.response);
    return std::log(1000.0) / (std::clamp(timing.damping, 0.05, 1.0) * omega);
}

}  // namespace

void WebcamPoseSpring::jump(const WebcamPose& pose) {
    m_from = m_to = pose;
    m_moving = false;
}

void WebcamPoseSpring::animate(const WebcamPose& target, SpringTiming timing, double now) {
    if (target == m_to)
        return;
    m_from = at(now);
    m_to = target;
    m_timing = timing;
    m_start = now;
    m_moving = true;
}

WebcamPose WebcamPoseSpring::at(double now) const {
    if (!isMoving(now))
        return m_to;
    WebcamPose pose =
        WebcamPose::interpolated(m_from, m_to, springProgress(now - m_start, m_timing.response, m_timing.damping));
    // An overshoot never turns a size or the opacity inside out.
    pose.rect.size.width = std::max(0.0, pose.rect.size.width);
    pose.rect.size.height = std::max(0.0, pose.rect.size.height);
    pose.opacity = std::clamp(pose.opacity, 0.0, 1.0);
    return pose;
}

bool WebcamPoseSpring::isMoving(double now) const { return m_moving && now - m_start < settleTime(m_timing); }

}  // namespace mirovan
