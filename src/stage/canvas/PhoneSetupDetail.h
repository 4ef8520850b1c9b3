#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "model/phone/AndroidDevice.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

class DebuggingSteps;
class SpringSymbol;

// The phone-setup window's right-hand pane for one step (none once a phone is ready):
// the step's symbol, title and explanation, then what the step asks for, or the ready
// phone's name and "Done". Made anew for each step, which springs in with these
// timings. Main thread only.
class PhoneSetupDetail : public QWidget {
public:
    static constexpr double response = 0.3, damping = 1;

    // `brand` is the one seen on USB; `deviceName` the ready phone's model, when known;
    // `main`'s clock times the instructions' springs.
    PhoneSetupDetail(std::optional<AndroidSetupStep> step, std::optional<AndroidBrand> brand,
                     const std::optional<std::string>& deviceName, std::function<void()> onDone, MainExecutor& main,
                     QWidget* parent = nullptr);

    // The instructions of the debugging step, else null.
    DebuggingSteps* debuggingSteps() const { return m_debuggingSteps; }
    // The step's symbol at the head of the pane.
    SpringSymbol& symbol() const { return *m_symbol; }
    // Springs this pane's symbol in over the one of the pane it replaces, which springs away.
    void replaceSymbolOf(PhoneSetupDetail& before);

private:
    DebuggingSteps* m_debuggingSteps = nullptr;
    SpringSymbol* m_symbol = nullptr;
};

}  // namespace mirovan
