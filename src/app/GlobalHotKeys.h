#pragma once

namespace mirovan {

// Stand-in until the global hot keys are built: no bindings.
class GlobalHotKeys {};

}  // namespace mirovan
