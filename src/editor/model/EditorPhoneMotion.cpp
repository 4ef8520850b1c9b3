/*
 * Eases the phone from its old place on the stage to the stored one while playback is stopped.
 * Each timed step advances a spring and rebuilds the renderer with its present layers. When the
 * spring settles or playback starts, the spring is dropped and a second timer takes over, which
 * waits for rest before one rebuild with fresh layers. Both timers reach the object through weak
 * references and stop once the core is closed.
 */
#include "editor/model/EditorPhoneMotion.h"

#include <utility>

namespace mirovan {

namespace {

constexpr double kSpringStep = 0.016;
constexpr double kLayerPoll = 0.033;

struct Placement {
    double x, y, scale;
};

Placement placementOf(const Appearance& look) {
    return {look.stagePhoneOffset.x, look.stagePhoneOffset.y, look.stagePhoneScale};
}

}  // namespace

EditorPhoneMotion::EditorPhoneMotion(View view) : m_view(std::move(view)) {}

EditorPhoneMotion::~EditorPhoneMotion() { cancel(); }

void EditorPhoneMotion::cancel() {
    m_motion.cancel();
    m_layerPoll.cancel();
}

// The target isn't passed in: the stored edits must already hold the new look, and `from` is the
// one before it. `from` is used only when no spring is running.
void EditorPhoneMotion::start(const Appearance& from) {
    if (m_view.isPlaying.get())
        return;
    if (!m_spring) {
        const Placement start = placementOf(from);
        m_spring = PhoneSpring{{start.x, start.y, start.scale}, {0, 0, 0}};
    }
    if (m_motion.isScheduled())
        return;
    // Without this the first step would count the time since the last motion.
    m_lastStep = m_view.core.now();
    step();
}

void EditorPhoneMotion::step() {
    const EditorPartRef<EditorPhoneMotion> weak = m_view.core.weak(this);
    m_motion = m_view.core.services().main.postAfter(Seconds(kSpringStep), [weak] {
        auto motion = weak.lock();
        if (!motion)
            return;
        EditorCore& core = motion->m_view.core;
        if (!motion->m_spring || core.isClosed()) {
            motion->m_motion = {};
            return;
        }
        const double current = core.now();
        PhoneSpring spring = *motion->m_spring;
        const auto target = placementOf(core.edits().look);
        // Uses the time that really passed, so a late timer makes a longer step and not a slower
        // motion.
        spring.step(target.scale, target.x, target.y, current - motion->m_lastStep);
        motion->m_lastStep = current;
        if (spring.isSettled(target.scale, target.x, target.y) || motion->m_view.isPlaying.get())
            motion->m_spring.reset();
        else
            motion->m_spring = spring;
        // Comes after the spring is updated or dropped, so the last rebuild of a motion no longer
        // sees an in-between place.
        motion->m_view.rebuildRenderer(true);
        if (motion->m_spring) {
            motion->step();
        } else {
            motion->m_motion = {};
            motion->scheduleLayers();
        }
    });
}

void EditorPhoneMotion::scheduleLayers() {
    m_needsLayers = true;
    if (m_layerPoll.isScheduled())
        return;
    const EditorPartRef<EditorPhoneMotion> weak = m_view.core.weak(this);
    m_layerPoll = m_view.core.services().main.postAfter(Seconds(kLayerPoll), [weak] {
        auto motion = weak.lock();
        if (!motion)
            return;
        // Emptied first, so the renewed `scheduleLayers` call below isn't taken for a repeat.
        motion->m_layerPoll = {};
        if (motion->m_view.core.isClosed())
            return;
        // Fresh layers wait for the phone to come to rest and for playback to stop.
        if (motion->m_spring || motion->m_view.isPlaying.get()) {
            motion->scheduleLayers();
            return;
        }
        if (std::exchange(motion->m_needsLayers, false))
            motion->m_view.rebuildRenderer(false);
    });
}

}  // namespace mirovan
