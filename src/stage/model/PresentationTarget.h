#pragma once

namespace mirovan {

// The three ways to present, in the order the present buttons list them.
enum class PresentationTarget { shareOnCall, fullScreen, floatPhone };

}  // namespace mirovan
