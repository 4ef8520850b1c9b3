#pragma once

namespace mirovan {

// Sends FFmpeg's own messages to the "mirovan.FFmpeg" log category (errors as warnings,
// the rest as debug lines) instead of standard error. Safe to call often; installs once.
void routeFFmpegLog();

}  // namespace mirovan
