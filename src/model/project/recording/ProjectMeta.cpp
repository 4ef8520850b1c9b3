/*
 * Reads and writes a project's metadata and fits picture sizes to even pixel counts. Decoding
 * throws at the first member that is missing or out of range, so a caller never gets a half-filled
 * result.
 */
#include "model/project/recording/ProjectMeta.h"

#include <algorithm>
#include <limits>

#include "model/project/DocumentDecoding.h"
#include "platform/core/Numeric.h"

namespace mirovan {

ProjectMeta JsonCoder<ProjectMeta>::decode(JsonNode json) {
    JsonObjectReader reader(json, "project metadata");
    ProjectMeta meta;
    meta.version = reader.required<int>("version");
    // Checked before the other members are read, so that a newer document is reported as such and
    // not as a fault in some member whose form has changed.
    if (meta.version > ProjectMeta::kNewestVersion)
        throw JsonDecodeError("written by a newer version of Mirovan (document version " +
                                  std::to_string(meta.version) + "; this version reads up to " +
                                  std::to_string(ProjectMeta::kNewestVersion) + ")",
                              "version");
    meta.createdAt = reader.required<Date>("createdAt");
    meta.deviceModel = reader.optional<std::string>("deviceModel");
    meta.displayCutout = reader.optional<DisplayCutout>("displayCutout");
    meta.displayRotation = reader.optional<ScreenRotation>("displayRotation");
    meta.isIPhone = reader.required<bool>("isIPhone");
    meta.videoSize = readSize(reader, "videoSize");
    meta.placement = reader.required<PhonePlacement>("placement");
    meta.backingScale = requireFinite(reader.required<double>("backingScale"), "backingScale");
    if (!(meta.backingScale > 0))
        throw JsonDecodeError("expected a backing scale above 0", "backingScale");
    meta.duration = readNonNegative(reader, "duration");
    meta.source = reader.optional<ProjectSource>("source");
    return meta;
}

// Writes the version held in the metadata, not kNewestVersion, so a document read with an older
// number keeps it.
Json JsonCoder<ProjectMeta>::encode(const ProjectMeta& meta) {
    return JsonObjectWriter()
        .set("version", meta.version)
        .set("createdAt", meta.createdAt)
        .setOptional("deviceModel", meta.deviceModel)
        .setOptional("displayCutout", meta.displayCutout)
        .setOptional("displayRotation", meta.displayRotation)
        .set("isIPhone", meta.isIPhone)
        .set("videoSize", meta.videoSize)
        .set("placement", meta.placement)
        .set("backingScale", meta.backingScale)
        .set("duration", meta.duration)
        .setOptional("source", meta.source)
        .take();
}

// The smaller scale wins, so both sides fit: 302 by 400 into 200 by 200 scales by 0.5, and the
// width's half of 75.5 is cut to 75, giving 150 by 200.
PixelDimensions evenPixelSize(Size size, Size bounds) {
    // A side of 1 or less counts as 1, which keeps an empty size from dividing by zero.
    double scaleX = size.width > 1 ? bounds.width / size.width : bounds.width;
    double scaleY = size.height > 1 ? bounds.height / size.height : bounds.height;
    double scale = std::min(scaleX, scaleY);
    auto even = [](double halfSide) {
        // Truncate the half, then double; a huge side stays at the largest even int.
        int64_t doubled = static_cast<int64_t>(saturatingCast<int>(halfSide)) * 2;
        // Zero and negative sides come out as 2. Doubling in 64 bits can't overflow, and one below
        // the largest int is the largest even value that fits.
        return doubled < 3 ? 2 : static_cast<int>(std::min<int64_t>(doubled, std::numeric_limits<int>::max() - 1));
    };
    return {even(size.width * scale * 0.5), even(size.height * scale * 0.5)};
}

}  // namespace mirovan
