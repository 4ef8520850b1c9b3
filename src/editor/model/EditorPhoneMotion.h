#pragma once

#include <functional>
#include <optional>

#include "editor/model/EditorCore.h"
#include "model/look/Appearance.h"
#include "model/look/CameraSpring.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The phone easing to a new place on the stage in the preview, and the fresh layers
// drawn once it rests: while it moves, the preview draws it where its spring has it and
// reuses the layers it has.
class EditorPhoneMotion {
public:
    struct View {
        EditorCore& core;
        const Observed<bool>& isPlaying;
        // Redraws the edit, reusing the layers while the phone is still on its way.
        std::function<void(bool reusesLayers)> rebuildRenderer;
    };

    explicit EditorPhoneMotion(View view);
    ~EditorPhoneMotion();
    EditorPhoneMotion(const EditorPhoneMotion&) = delete;
    EditorPhoneMotion& operator=(const EditorPhoneMotion&) = delete;

    // The document moved the phone from where `from` had it: it glides there, unless the
    // edit plays.
    void start(const Appearance& from);
    // Where the phone is on its way; none at rest.
    const std::optional<PhoneSpring>& spring() const { return m_spring; }
    // Asks for the renderer's layers to be built afresh once the phone rests and
    // playback is stopped.
    void scheduleLayers();
    void cancel();

private:
    void step();

    View m_view;
    std::optional<PhoneSpring> m_spring;
    DelayedCall m_motion;
    double m_lastStep = 0;
    bool m_needsLayers = false;
    DelayedCall m_layerPoll;
};

}  // namespace mirovan
