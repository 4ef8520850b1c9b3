#pragma once

#include <functional>
#include <string>

class QWidget;

namespace mirovan {

// A warning sheet over `parent`'s window with a message shown as plain text and one
// "OK"; `onDismiss` runs when it closes. Returns at once.
void openPlainAlert(QWidget* parent, const char* title, const std::string& message, std::function<void()> onDismiss);

}  // namespace mirovan
