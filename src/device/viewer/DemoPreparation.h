#pragma once

#include "device/viewer/AndroidConnection.h"
#include "model/phone/Cue.h"
#include "platform/core/Task.h"

namespace mirovan {

// The demo wishes kept on the device viewer, each applied to the phone when it changes.
enum class DemoWish { cleanStatusBar, statusBarClock, quiet, tweaks, animationSpeed, screenProfile };

// What the device viewer asks of the demo preparation of the Android phone on the stage,
// at the points where the phone changes hands. The preparation owns the phone's demo
// controllers and its restore guard; it reads the wishes from the model.
class DemoPreparation {
public:
    virtual ~DemoPreparation() = default;

    // A phone was chosen and is about to stream: make its controllers, apply the wishes
    // in force and arm the restore guard. Throws nothing but CancelledError.
    virtual Task<void> prepare(AndroidConnection connection) = 0;
    // Disarms the guard, puts the phone back and drops its controllers.
    virtual Task<void> restore() = 0;
    // A wish has just been changed on the model.
    virtual void wishChanged(DemoWish wish) = 0;
    // Plays a cue on the streaming phone.
    virtual Task<void> runCue(CueAction action, AndroidConnection connection) = 0;
};

}  // namespace mirovan
