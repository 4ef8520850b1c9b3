#pragma once

namespace mirovan {

// What the application delegate needs of the running application and its windows.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;

    // True when a window that can become the main window is visible.
    virtual bool hasVisibleMainWindow() const = 0;
    // The reopen event: the application shows its default window, the stage.
    virtual void reopen() = 0;
    // Ends the event loop; called once, after the will-terminate steps.
    virtual void exit() = 0;
};

}  // namespace mirovan
