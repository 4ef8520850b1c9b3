#include "media/import/ImportedVideo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "media/import/VideoImportError.h"
#include "media/project/MediaError.h"
#include "media/project/MediaInput.h"
#include "media/project/SegmentDecoder.h"
#include "media/project/SegmentSnapshotter.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

constexpr Size kThumbnailBound{600, 1200};

}  // namespace

const std::vector<std::string>& ImportedVideo::fileExtensions() {
    static const std::vector<std::string> extensions{"mp4", "m4v", "mov", "qt", "3gp", "3g2"};
    return extensions;
}

ImportedVideo ImportedVideo::load(const std::filesystem::path& url) {
    const ConfinedPath file = userChosenFile(url);
    ImportedVideo video;
    video.url = url;
    int turns = 0;
    {
        std::optional<MediaInput> input;
        try {
            input.emplace(file);
        } catch (const MediaError& error) {
            // A container the readers do not play (Matroska, WebM, …) or no media at all.
            if (error.code() == AVERROR_INVALIDDATA || error.code() == AVERROR(EINVAL))
                throw VideoImportError(VideoImportError::Kind::noVideo);
            throw;
        }
        const int stream = input->firstStream(AVMEDIA_TYPE_VIDEO);
        if (stream < 0)
            throw VideoImportError(VideoImportError::Kind::noVideo);
        const AVStream* track = input->stream(stream);
        turns = SegmentDecoder::displayQuarterTurns(track);
        const double width = std::abs(static_cast<double>(track->codecpar->width));
        const double height = std::abs(static_cast<double>(track->codecpar->height));
        video.size = turns % 2 == 1 ? Size{std::round(height), std::round(width)}
                                    : Size{std::round(width), std::round(height)};
        const AVRational rate = track->avg_frame_rate.num > 0 ? track->avg_frame_rate : track->r_frame_rate;
        video.frameRate = rate.den > 0 ? av_q2d(rate) : 0;
        const AVFormatContext* format = input->context();
        if (format->duration > 0)
            video.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        else if (track->duration > 0)
            video.duration = static_cast<double>(track->duration) * av_q2d(track->time_base);
        if (!(video.duration > 0) || !std::isfinite(video.duration))
            throw VideoImportError(VideoImportError::Kind::noVideo);
        video.hasAudio = input->firstStream(AVMEDIA_TYPE_AUDIO) >= 0;
    }
    SegmentSnapshotter thumbnails({SegmentFile{file, 0, video.duration, static_cast<int>(video.size.width),
                                               static_cast<int>(video.size.height)}},
                                  1.0);
    if (auto still = thumbnails.image(std::min(video.duration / 2, 1.0), kThumbnailBound))
        video.thumbnail = std::move(still->image);
    return video;
}

}  // namespace mirovan
