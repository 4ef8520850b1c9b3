#pragma once

#include <functional>

namespace mirovan {

// Stand-in until presenting is built: holds the Escape handler the root model gives it.
class EscapeKeyMonitor {
public:
    explicit EscapeKeyMonitor(std::function<bool()> handler) : handler(std::move(handler)) {}
    std::function<bool()> handler;  // answers whether the key was handled
};

}  // namespace mirovan
