/*
 * Works out the camera for a recording time, either from the recorded samples or from zoom blocks.
 * A target is computed first without smoothing, then the block's transition decides whether the
 * caller's spring jumps or glides to it. The spring carries position and velocity between frames,
 * so each rendered sequence needs its own, stepped in time order. In recorded mode the spring is
 * left untouched.
 */
#include "media/scene/RenderCamera.h"

#include <algorithm>

#include "model/project/recording/LiveSamples.h"

namespace mirovan {

namespace {

// A block that starts this close after the edit's start applies from the first frame.
constexpr double kLeadIn = 0.15;

// Half the visible share of the stage is 1 / (2z), so at zoom 2 the focus stays within 0.25 to
// 0.75 and the view inside the stage. At zoom 1 or below the default camera is returned, which
// also keeps the clamp's bounds in order.
StageCamera fromSpring(const CameraSpring& spring) {
    const double z = spring.position[2];
    if (!(z > 1))
        return {};
    const double half = 1 / (2 * z);
    return {{std::clamp(spring.position[0], half, 1 - half), std::clamp(spring.position[1], half, 1 - half)}, z};
}

void snap(CameraSpring& spring, const StageCamera& target) {
    spring.position = {target.focus.x, target.focus.y, target.zoom};
    spring.velocity = {0, 0, 0};
}

}  // namespace

StageCamera RenderCamera::recordedCamera(const std::optional<LiveSample>& sample) const {
    if (!sample)
        return {};
    const auto aim = m_sources.recorded.zoomCenter(sample->focus, sample->zoom, m_sources.render);
    const double limit = m_sources.zoomLimit;
    if (aim.zoom <= limit)
        return {aim.focus, aim.zoom};
    // Lowering the zoom widens the view, so the focus must be clamped again for the new limit.
    if (!(limit > 1))
        return {};
    const double half = 1 / (2 * limit);
    return {{std::clamp(aim.focus.x, half, 1 - half), std::clamp(aim.focus.y, half, 1 - half)}, limit};
}

std::optional<ZoomBlock> RenderCamera::zoomBlockAt(double rt) const {
    if (auto block = ZoomBlock::blockAt(m_sources.zooms, rt))
        return block;
    // With an edit starting at 0, a block starting at 0.1 already applies at time 0.
    for (const ZoomBlock& block : m_sources.zooms)
        if (block.start <= m_sources.editStart + kLeadIn && rt < block.start)
            return block;
    return std::nullopt;
}

std::optional<ZoomBlock> RenderCamera::lastEndedZoomBlock(double rt) const {
    const ZoomBlock* last = nullptr;
    for (const ZoomBlock& block : m_sources.zooms)
        if (block.end <= rt && (!last || block.end > last->end))
            last = &block;
    return last ? std::optional(*last) : std::nullopt;
}

ZoomBlock RenderCamera::followedBlock(const ZoomBlock& block, double rt) {
    if (block.isManual)
        return block;
    // The cache is keyed by id but also compares the whole block, so an edited block gets a new
    // follow path.
    auto found = m_follows.find(block.id);
    if (found == m_follows.end() || !(found->second.first == block))
        found =
            m_follows.insert_or_assign(block.id, std::pair(block, ZoomFollow::fromSamples(block, m_sources.samples)))
                .first;
    ZoomBlock followed = block;
    if (auto target = found->second.second.target(rt))
        followed.target = *target;
    return followed;
}

StageCamera RenderCamera::cameraTarget(double rt) {
    if (m_sources.mode == CameraMode::recorded)
        return recordedCamera(LiveSamples::interpolatedAt(m_sources.samples, rt));
    const auto block = zoomBlockAt(rt);
    if (!block)
        return {};
    if (block->origin == ZoomOrigin::recorded)
        return recordedCamera(LiveSamples::interpolatedAt(m_sources.samples, rt));
    return followedBlock(*block, rt).cameraRect(m_sources.render, block->allowsCrop ? 3 : m_sources.zoomLimit);
}

StageCamera RenderCamera::springCamera(CameraSpring& spring, const std::optional<LiveSample>& sample, double rt,
                                       double dt) {
    if (m_sources.mode == CameraMode::recorded)
        return recordedCamera(sample);
    const StageCamera target = cameraTarget(rt);
    const auto block = zoomBlockAt(rt);
    const double base = m_sources.editStart + kLeadIn;
    const auto glide = [&](const StageCamera& to) {
        spring.step(to.focus.x, to.focus.y, to.zoom, dt, m_sources.response);
    };
    if (block) {
        switch (block->transition) {
        case ZoomTransition::natural: {
            // Ahead of the block's start the envelope is read at the start itself.
            const double p = std::clamp(block->envelope(base < block->start, std::max(rt, block->start)), 0.0, 1.0);
            // Blends from the centred, unzoomed camera: p = 0.5 with a target zoom of 2 gives 1.5.
            snap(spring,
                 {{(target.focus.x - 0.5) * p + 0.5, (target.focus.y - 0.5) * p + 0.5}, (target.zoom - 1) * p + 1});
            break;
        }
        case ZoomTransition::cut: snap(spring, target); break;
        case ZoomTransition::smooth:
            // A block that opens the edit is held on its target until 0.15 s after its start, so
            // the first frame is already zoomed in.
            if (block->start <= base && rt < block->start + kLeadIn)
                snap(spring, target);
            else
                glide(target);
            break;
        }
    } else if (const auto last = lastEndedZoomBlock(rt); last && last->transition == ZoomTransition::smooth) {
        // Only a smooth block glides back out; after the other transitions the camera resets at
        // once.
        glide(StageCamera{});
    } else {
        snap(spring, StageCamera{});
    }
    return fromSpring(spring);
}

}  // namespace mirovan
