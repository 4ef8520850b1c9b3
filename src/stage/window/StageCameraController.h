#pragma once

namespace mirovan {

// Stand-in until the live stage camera is built.
class StageCameraController {};

}  // namespace mirovan
