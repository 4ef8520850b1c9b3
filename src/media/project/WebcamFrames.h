#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "media/project/ProjectBundle.h"
#include "media/project/SegmentSnapshotter.h"
#include "media/project/SequentialSegmentReader.h"
#include "model/project/edit/CameraTake.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The webcam picture for a moment of the edited video: a camera take recorded in the
// editor where one covers that output time, else the webcam recorded with the phone at
// the matching recording time. Keeps one reader (sequential) or snapshotter (stills)
// per source, keyed "recorded" or by the take's id, for its whole life. One owner,
// one call at a time; missing video gives no image.
class WebcamFrames {
public:
    WebcamFrames(ProjectBundle bundle, std::vector<VideoSegment> recorded, bool isSequential,
                 std::optional<Size> maximumSize = std::nullopt);
    ~WebcamFrames();

    // `outputTime` on the edited timeline, `sourceTime` the recording time it maps to;
    // `takes` are the edit's camera takes.
    std::optional<QImage> frameAt(double outputTime, double sourceTime, const std::vector<CameraTake>& takes,
                                  Size maximumSize = {});
    // From the source under `key`; its segment list is fixed by the first request.
    std::optional<QImage> segmentFrame(const std::string& key, const std::vector<VideoSegment>& segments,
                                       double time, Size maximumSize);

private:
    ProjectBundle m_bundle;
    std::vector<VideoSegment> m_recorded;
    bool m_isSequential;
    std::optional<Size> m_maximumSize;
    std::map<std::string, std::unique_ptr<SequentialSegmentReader>> m_readers;
    std::map<std::string, std::unique_ptr<SegmentSnapshotter>> m_snapshotters;
};

}  // namespace mirovan
