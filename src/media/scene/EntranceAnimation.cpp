/*
 * Plays the phone's entrance or exit as a blend between a style's start pose and the rest pose,
 * with a spring giving the share of each. entranceAt turns the last visibility change into elapsed
 * seconds and passes them to entranceAfter, which first places the phone as the camera shows it.
 * Nothing is stored between calls, so a pose depends only on the arguments.
 */
#include "media/scene/EntranceAnimation.h"

#include "model/look/CameraSpring.h"
#include "model/project/recording/LiveSamples.h"

namespace mirovan {

namespace {

struct EntranceStyle {
    EntranceState start;
    double responseBase = 1.5;
    double damping = 1;
};

EntranceStyle entranceStyle(PhoneEntrance kind, const Rect& seen, Size stage) {
    switch (kind) {
    case PhoneEntrance::blurRise: return {{{0, 0.12 * seen.height()}, 0.98, 0, 18}, 1.5, 1};
    case PhoneEntrance::blurZoom: return {{{0, 0}, 1.08, 0, 18}, 1.5, 1};
    // Adding this distance to the phone's top lands it 24 past the stage height: with a stage 1000
    // high and a top at 300, 724 leads to 1024.
    case PhoneEntrance::fly: return {{{0, stage.height - seen.minY() + 24}, 1, 1, 0}, 1.6, 0.8};
    }
    return {};
}

}  // namespace

std::optional<EntranceState> entranceAfter(const Appearance& look, const Rect& phoneRect, Size stage,
                                           const StageCamera& camera, bool entering, double elapsed) {
    // Written as a negation so that a NaN is turned away together with negative times.
    if (!(elapsed >= 0) || elapsed >= entranceDuration)
        return std::nullopt;
    const double z = camera.zoom;
    // The focus is a fraction of the stage and lands at its centre. With zoom 2, focus 0.5 and a
    // stage 1000 wide, a left edge at 400 moves to 300.
    const Rect seen{{z * (phoneRect.minX() - camera.focus.x * stage.width) + 0.5 * stage.width,
                     z * (phoneRect.minY() - camera.focus.y * stage.height) + 0.5 * stage.height},
                    {z * phoneRect.width(), z * phoneRect.height()}};
    const EntranceStyle style = entranceStyle(look.phoneEntrance, seen, stage);
    const double p = springProgress(elapsed, style.responseBase * cameraFeelResponse(look.cameraFeel), style.damping);
    const EntranceState rest;
    return entering ? EntranceState::interpolated(style.start, rest, p) : EntranceState::interpolated(rest, style.start, p);
}

EntranceFrame entranceAt(const std::vector<LiveSample>& samples, const Appearance& look, const Rect& phoneRect,
                         Size stage, const StageCamera& camera, bool showsPhone, double rt) {
    const auto change = LiveSamples::lastVisibilityChange(samples, rt);
    if (!change)
        return {showsPhone, std::nullopt};
    const auto pose = entranceAfter(look, phoneRect, stage, camera, change->showsPhone, rt - change->time);
    if (!pose)
        return {showsPhone, std::nullopt};
    return {true, pose};
}

}  // namespace mirovan
