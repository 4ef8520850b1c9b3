#pragma once

#include <string>

#include "platform/core/JsonCoding.h"

namespace mirovan {

// One recorded movie file of the phone or webcam video, in the bundle's recording folder.
struct VideoSegment {
    std::string file;  // a plain file name, never a path
    double start = 0;  // recording seconds of the first frame
    double end = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const VideoSegment&, const VideoSegment&) = default;
};

template <>
struct JsonCoder<VideoSegment> {
    static VideoSegment decode(JsonNode json);
    static Json encode(const VideoSegment& segment);
};

}  // namespace mirovan
