#pragma once

namespace mirovan {

class PhoneSizing;

// What the presenting windows do for the live stage: the stage model decides when, the
// windows show it. Set on the model by whoever owns those windows; without one, the
// model's presenting operations do nothing.
class StagePresenting {
public:
    virtual ~StagePresenting() = default;
    // Opens the presentation window, or closes it when open.
    virtual void togglePresentationWindow() = 0;
    // Closes a presentation window first, then toggles the stage window's full screen.
    virtual void toggleStageFullScreen() = 0;
    // Hides the stage window and shows the floating phone over the desktop, and back.
    virtual void showFloatingPhone() = 0;
    virtual void closeFloatingPhone() = 0;
    // Ends full screen or floating for Escape pressed in their window; answers whether it did.
    virtual bool endPresentingForEscape() = 0;
    virtual void floatingControlsShownChanged(bool shown) = 0;
    virtual void alwaysOnTopChanged(bool onTop) = 0;
    // The floating phone's sizing while it floats, else null.
    virtual PhoneSizing* floatingPhoneSizing() = 0;
    // The stage window's device pixels per point.
    virtual double backingScale() const = 0;
};

}  // namespace mirovan
