#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/project/recording/RecordingLog.h"
#include "model/project/recording/TouchGesture.h"

namespace mirovan {

// The actions of a recording as every project tool numbers them: its touches sorted by
// start, touches with the same start keeping their order. Action n is element n − 1.
std::vector<TouchGesture> recordingActions(const RecordingLog& log);

// `text` without whitespace and line breaks at either end.
std::string trimmedText(std::string_view text);

}  // namespace mirovan
