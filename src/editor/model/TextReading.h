#pragma once

#include <vector>

#include "editor/model/MaskAnalysis.h"
#include "platform/core/Task.h"

namespace mirovan {

// The text lines at `time`, or none when the picture's text cannot be read: a failed
// read never fails a pick or a follow. A cancel still ends the caller. Awaited at once,
// by callers whose frames hold `analysis` and `content`.
Task<std::vector<TextLine>> readTextOrNone(MaskAnalysis& analysis, const ProjectContent& content, double time);

}  // namespace mirovan
