#pragma once

namespace mirovan {

// Stand-in until update checks are built.
class UpdaterService {};

}  // namespace mirovan
