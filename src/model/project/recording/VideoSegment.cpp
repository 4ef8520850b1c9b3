#include "model/project/recording/VideoSegment.h"

#include "model/project/DocumentDecoding.h"

namespace mirovan {

VideoSegment JsonCoder<VideoSegment>::decode(const Json& json) {
    JsonObjectReader reader(json, "a video segment");
    return {readFileName(reader, "file"), readTime(reader, "start"), readTime(reader, "end"), reader.required<int>("width"),
            reader.required<int>("height")};
}

Json JsonCoder<VideoSegment>::encode(const VideoSegment& segment) {
    return JsonObjectWriter()
        .set("file", segment.file)
        .set("start", segment.start)
        .set("end", segment.end)
        .set("width", segment.width)
        .set("height", segment.height)
        .take();
}

}  // namespace mirovan
