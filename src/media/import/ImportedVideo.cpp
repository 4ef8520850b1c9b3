#include "media/import/ImportedVideo.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

#include "media/import/VideoImportError.h"
#include "media/project/MediaError.h"
#include "media/project/MediaInput.h"
#include "media/project/SegmentDecoder.h"
#include "media/project/SegmentSnapshotter.h"
#include "model/project/edit/EditLimits.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

constexpr Size kThumbnailBound{600, 1200};
// Longer than any side of a phone or tablet screen, portrait or landscape.
constexpr double kLongestSide = 8192;

bool isDecodableSize(double width, double height) {
    return width >= 1 && height >= 1 && width <= kLongestSide && height <= kLongestSide &&
           width * height <= static_cast<double>(MediaInput::kLargestPicturePixels);
}

// How long the samples actually stored in the file last, by the container's index: a
// header may claim any duration, but a sample past the end of the file holds nothing.
// None when the container keeps no index.
std::optional<double> heldDuration(const AVFormatContext* format, int64_t fileSize) {
    std::optional<double> longest;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO)
            continue;
        const int count = avformat_index_get_entries_count(stream);
        int64_t first = INT64_MAX, last = INT64_MIN, gap = 0;
        for (int n = 0; n < count; ++n) {
            const AVIndexEntry* entry = avformat_index_get_entry(stream, n);
            if (!entry || entry->pos < 0 || entry->pos > fileSize - entry->size)
                continue;
            first = std::min(first, entry->timestamp);
            if (entry->timestamp > last) {
                // The last sample lasts about as long as the one before it.
                gap = last == INT64_MIN ? 0 : entry->timestamp - last;
                last = entry->timestamp;
            }
        }
        if (last == INT64_MIN)
            continue;
        const double seconds = (static_cast<double>(last) - static_cast<double>(first) + static_cast<double>(gap)) *
                               av_q2d(stream->time_base);
        if (std::isfinite(seconds))
            longest = std::max(longest.value_or(0.0), seconds);
    }
    return longest;
}

// The picture a screen recording shows changes many times a second, or stands still for
// a while between such bursts; frames typically seconds apart make a slide show that no
// editor timeline can follow.
constexpr double kLongestTypicalFrameGap = 1.0;

// The typical time between the video's frames stored in the file: the median gap of its
// index, so that a screen that stood still for seconds now and then counts as the burst
// around it. A single frame lasts the whole video. None when the container keeps no index.
std::optional<double> typicalFrameGap(AVStream* stream, int64_t fileSize, double duration) {
    std::vector<int64_t> times;
    const int count = avformat_index_get_entries_count(stream);
    times.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int n = 0; n < count; ++n) {
        const AVIndexEntry* entry = avformat_index_get_entry(stream, n);
        if (entry && entry->pos >= 0 && entry->pos <= fileSize - entry->size)
            times.push_back(entry->timestamp);
    }
    if (times.empty())
        return std::nullopt;
    if (times.size() == 1)
        return duration;
    std::sort(times.begin(), times.end());
    std::vector<double> gaps;
    gaps.reserve(times.size() - 1);
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back(static_cast<double>(times[i] - times[i - 1]) * av_q2d(stream->time_base));
    const auto middle = gaps.begin() + static_cast<ptrdiff_t>(gaps.size() / 2);
    std::nth_element(gaps.begin(), middle, gaps.end());
    return *middle;
}

// Refuses what holds no recording before any decoder opens it: a pipe would block the
// reader, a device never ends, and an empty file is simply nothing.
void requireRecordingFile(const ConfinedPath& file) {
    std::error_code unknown;
    const auto status = std::filesystem::status(file.full(), unknown);
    if (unknown)
        return;  // opening it reports why
    if (!std::filesystem::is_regular_file(status))
        throw VideoImportError(VideoImportError::Kind::notRegularFile);
    if (std::filesystem::file_size(file.full(), unknown) == 0 && !unknown)
        throw VideoImportError(VideoImportError::Kind::empty);
}

}  // namespace

const std::vector<std::string>& ImportedVideo::fileExtensions() {
    static const std::vector<std::string> extensions{"mp4", "m4v", "mov", "qt", "3gp", "3g2"};
    return extensions;
}

ImportedVideo ImportedVideo::load(const std::filesystem::path& url) {
    const ConfinedPath file = userChosenFile(url);
    requireRecordingFile(file);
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
        // No picture to show (0 x 0), or one no phone makes whose every frame would be
        // decoded at full size by the thumbnails, the sampler and the editor.
        if (!isDecodableSize(video.size.width, video.size.height))
            throw VideoImportError(VideoImportError::Kind::noVideo);
        const AVRational rate = track->avg_frame_rate.num > 0 ? track->avg_frame_rate : track->r_frame_rate;
        video.frameRate = rate.den > 0 ? av_q2d(rate) : 0;
        const AVFormatContext* format = input->context();
        if (format->duration > 0)
            video.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        else if (track->duration > 0)
            video.duration = static_cast<double>(track->duration) * av_q2d(track->time_base);
        // Before the duration is cut to what the file holds: a single stored frame holds
        // none, yet shows for all the header claims.
        if (auto gap = typicalFrameGap(format->streams[stream], avio_size(format->pb), video.duration);
            gap && *gap > kLongestTypicalFrameGap)
            throw VideoImportError(VideoImportError::Kind::tooFewPictures);
        if (auto held = heldDuration(format, avio_size(format->pb)); held && *held < video.duration)
            video.duration = *held;
        // Longer than an edit may be: nothing of it could be edited or exported.
        if (!(video.duration > 0) || !std::isfinite(video.duration) || video.duration > kLongestEditSeconds)
            throw VideoImportError(VideoImportError::Kind::noVideo);
        video.hasAudio = input->firstStream(AVMEDIA_TYPE_AUDIO) >= 0;
    }
    SegmentSnapshotter thumbnails({SegmentFile{file, 0, video.duration, static_cast<int>(video.size.width),
                                               static_cast<int>(video.size.height)}},
                                  1.0);
    auto still = thumbnails.image(std::min(video.duration / 2, 1.0), kThumbnailBound);
    // A track whose pictures do not decode would import as a project that never shows.
    if (!still)
        throw VideoImportError(VideoImportError::Kind::noVideo);
    video.thumbnail = std::move(still->image);
    return video;
}

}  // namespace mirovan
