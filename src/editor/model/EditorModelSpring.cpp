// The phone easing to a new place on the stage in the preview.
#include "editor/model/EditorModel.h"

namespace mirovan {

namespace {

// Seconds between two steps of the spring, about 60 steps a second.
constexpr double kSpringStep = 0.016;
constexpr double kLayerPoll = 0.033;

struct Placement {
    double x, y, scale;
};

Placement placementOf(const Appearance& look) {
    return {look.stagePhoneOffset.x, look.stagePhoneOffset.y, look.stagePhoneScale};
}

}  // namespace

// `from` is the look the phone leaves; the target is read from the stored edits at each step. A
// spring already under way ignores `from` and heads for the new target from where it is, so a
// second change in mid-motion makes no jump.
void EditorModel::startPhoneMotion(const Appearance& from) {
    if (m_playback.isPlaying().get())
        return;
    if (!m_phoneSpring) {
        const Placement start = placementOf(from);
        m_phoneSpring = PhoneSpring{{start.x, start.y, start.scale}, {0, 0, 0}};
    }
    if (m_phoneMotion.isScheduled())
        return;
    // Set before the first step, so that step doesn't count the time since an earlier motion
    // ended.
    m_phoneMotionLast = now();
    stepPhoneMotion();
}

// Each call posts one step, which posts the next until the spring is gone. The weak pointer keeps
// a waiting step from holding the model alive.
void EditorModel::stepPhoneMotion() {
    std::weak_ptr<EditorModel> weak = weak_from_this();
    m_phoneMotion = m_services.main.postAfter(Seconds(kSpringStep), [weak] {
        auto model = weak.lock();
        if (!model || !model->m_phoneSpring || model->m_closed) {
            if (model)
                model->m_phoneMotion = {};
            return;
        }
        const double current = model->now();
        PhoneSpring spring = *model->m_phoneSpring;
        const auto target = placementOf(model->m_storedEdits.look);
        spring.step(target.scale, target.x, target.y, current - model->m_phoneMotionLast);
        model->m_phoneMotionLast = current;
        // Starting playback ends the motion at once. With the spring gone, the rebuild below draws
        // the stored place exactly.
        if (spring.isSettled(target.scale, target.x, target.y) || model->m_playback.isPlaying().get())
            model->m_phoneSpring.reset();
        else
            model->m_phoneSpring = spring;
        model->rebuildRenderer(true);
        if (model->m_phoneSpring) {
            model->stepPhoneMotion();
        } else {
            model->m_phoneMotion = {};
            model->scheduleLayers();
        }
    });
}

ProjectEdits EditorModel::renderedEdits() const {
    ProjectEdits edits = m_storedEdits;
    // A pick sees the recording unmasked.
    if (m_picking.maskPicking().get())
        edits.masks.clear();
    // Position holds x, y and scale in that order, as `startPhoneMotion` fills it.
    if (m_phoneSpring) {
        edits.look.stagePhoneOffset = {m_phoneSpring->position[0], m_phoneSpring->position[1]};
        edits.look.stagePhoneScale = m_phoneSpring->position[2];
    }
    return edits;
}

// Many requests share one timer: each sets the flag, and only the first posts a poll.
void EditorModel::scheduleLayers() {
    m_needsLayers = true;
    if (m_layerPoll.isScheduled())
        return;
    std::weak_ptr<EditorModel> weak = weak_from_this();
    m_layerPoll = m_services.main.postAfter(Seconds(kLayerPoll), [weak] {
        auto model = weak.lock();
        if (!model)
            return;
        // Cleared before anything else, so the `isScheduled` check doesn't turn away the renewed
        // call below.
        model->m_layerPoll = {};
        if (model->m_closed)
            return;
        // Fresh layers wait for the phone to come to rest and for playback to stop.
        if (model->m_phoneSpring || model->m_playback.isPlaying().get()) {
            model->scheduleLayers();
            return;
        }
        // Taking the flag down as it is read gives one full rebuild for however many requests came
        // in.
        if (std::exchange(model->m_needsLayers, false))
            model->rebuildRenderer(false);
    });
}

}  // namespace mirovan
