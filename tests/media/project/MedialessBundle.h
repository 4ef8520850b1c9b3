#pragma once

#include <filesystem>
#include <string>

#include "media/project/ProjectBundle.h"
#include "model/project/recording/ProjectMeta.h"
#include "model/project/recording/RecordingLog.h"

namespace mirovan::test {

// A bundle "<name>.mirovan" in `folder` as a recording of `duration` seconds leaves it,
// without media: a 320 × 640 video on a 1000 × 600 stage with a 200 × 500 phone, no
// segments, and the log given.
inline ProjectBundle makeMedialessBundle(const std::filesystem::path& folder, double duration,
                                         const RecordingLog& log = {}, const std::string& name = "Demo",
                                         std::optional<ProjectSource> source = std::nullopt) {
    ProjectBundle bundle(folder / (name + ".mirovan"));
    bundle.createRecordingDirectory();
    ProjectMeta meta;
    meta.videoSize = {320, 640};
    meta.duration = duration;
    meta.source = source;
    meta.placement.stage = {1000, 600};
    meta.placement.phone = {{400, 50}, {200, 500}};
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    bundle.writeSegments({});
    bundle.writeLog(log);
    return bundle;
}

}  // namespace mirovan::test
