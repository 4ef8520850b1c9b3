/*
 * Reads and writes the JSON form of one recorded segment, refusing values that contradict each
 * other.
 */
#include "model/project/recording/VideoSegment.h"

#include "model/project/DocumentDecoding.h"

namespace mirovan {

VideoSegment JsonCoder<VideoSegment>::decode(JsonNode json) {
    JsonObjectReader reader(json, "a video segment");
    VideoSegment segment{readFileName(reader, "file"), readTime(reader, "start"), readTime(reader, "end"),
                         reader.required<int>("width"), reader.required<int>("height")};
    // Equal times pass, so a segment may have no length.
    if (segment.end < segment.start)
        throw JsonDecodeError("the segment ends before it starts", "end");
    // Zero is accepted for either side; when both are negative the error names "width".
    if (segment.width < 0 || segment.height < 0)
        throw JsonDecodeError("expected a picture size of at least 0", segment.width < 0 ? "width" : "height");
    return segment;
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
