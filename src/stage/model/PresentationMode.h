#pragma once

namespace mirovan {

// Whether the phone is on the stage or in the floating phone window.
enum class PresentationMode { stage, floating };

}  // namespace mirovan
