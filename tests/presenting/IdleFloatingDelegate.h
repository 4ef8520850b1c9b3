#pragma once

#include <memory>

#include "presenting/FloatingWindowController.h"

namespace mirovan::presentingtest {

// A floating window's owner that does nothing asked of it, for tests and benchmarks of
// the window alone.
class IdleFloatingDelegate final : public FloatingWindowControllerDelegate {
public:
    void stopFloating() override {}
    void toggleAlwaysOnTop() override {}
    void toggleFloatingControls() override {}
    bool floatingControlsShown() const override { return false; }
    std::unique_ptr<QWidget> makeFloatingSettings() override { return nullptr; }
};

}  // namespace mirovan::presentingtest
