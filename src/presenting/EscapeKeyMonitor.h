#pragma once

#include <functional>

#include "presenting/ApplicationEventMonitor.h"

namespace mirovan {

// Escape anywhere in the application: the handler answers whether it used the key, and
// a used key reaches no window.
class EscapeKeyMonitor : public ApplicationEventMonitor {
public:
    explicit EscapeKeyMonitor(std::function<bool()> handler) : m_handler(std::move(handler)) {}

protected:
    bool handle(QWindow& window, QEvent& event) override;

private:
    std::function<bool()> m_handler;
};

}  // namespace mirovan
