#pragma once

#include <QImage>

#include <optional>

#include "media/project/ProjectBundle.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The picture in the middle of a recording's first segment, scaled down to fit
// `maximumSize`. The segment list and the movie are read through the bundle: regular
// files only, plain names only, no link followed. Nothing, never an error, when the list
// is missing, unreadable or empty or no picture can be decoded. Decodes on the calling
// thread: call it off the main thread.
std::optional<QImage> recordingThumbnail(const ProjectBundle& bundle, Size maximumSize);

}  // namespace mirovan
