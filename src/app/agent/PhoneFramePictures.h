#pragma once

#include <optional>
#include <string>

#include <QImage>

#include "agent/tools/phone/PhoneToolsHost.h"
#include "video/VideoFrame.h"

namespace mirovan {

// The tools' view of a phone frame: its pixels, kept alive by the frame itself.
PhoneFrame phoneFrameOf(const VideoFrameRef& frame);

// The frame as a Qt image over its own pixels, without a copy; valid while `frame` lives.
QImage wrappedImage(const PhoneFrame& frame);

// JPEG at quality 80 of the picture scaled by `scale` (each side's fraction dropped),
// smoothly; nothing for an empty size or a failed write.
std::optional<std::string> encodeJPEG(const QImage& picture, double scale);

}  // namespace mirovan
