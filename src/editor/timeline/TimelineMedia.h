#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QSize>

#include "media/project/ProjectContent.h"
#include "model/project/audio/AudioMix.h"
#include "model/project/audio/Waveform.h"
#include "platform/core/ConfinedPath.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"

namespace mirovan {

// The editor timeline's pictures and sound outlines: the recording's thumbnails, the
// waveforms of its phone and voice tracks, and the song's waveform and length. All of
// it is made on worker threads and handed to the main thread; the fields are read and
// written on the main thread only.
class TimelineMedia {
public:
    static constexpr int kMaxThumbnails = 160;
    static constexpr int kThumbnailPixels = 160;

    // Starts loading at once; the waveforms arrive together, the thumbnails one by one.
    TimelineMedia(const ProjectContent& content, Executor& workers, MainExecutor& main);
    ~TimelineMedia();
    TimelineMedia(const TimelineMedia&) = delete;
    TimelineMedia& operator=(const TimelineMedia&) = delete;

    const std::vector<AudioSource>& sources() const { return m_sources; }
    double thumbnailStep() const { return m_thumbnailStep; }
    int thumbnailCount() const { return m_thumbnailCount; }
    const std::map<int, QImage>& thumbnails() const { return m_thumbnails; }
    Signal<>& thumbnailsChanged() { return m_thumbnailsChanged; }
    // The loaded thumbnail nearest to `index`, scaled once to `size` and kept at that
    // size, so a strip draws its tiles without scaling them on every paint.
    const QImage* tile(int index, QSize size);

    Observed<std::map<AudioSource, Waveform>> waveforms;
    Observed<std::optional<Waveform>> musicWaveform;
    Observed<std::optional<double>> musicDuration;

    // Replaces the song: its waveform and length go at once and the new ones follow.
    void loadMusic(std::optional<ConfinedPath> song);
    // Stops every loading task; what was loaded stays.
    void cancelAll();

    // Thumbnail indices coarse to fine, each once: 0, 128, 64, 32, 96, … for 160.
    static std::vector<int> thumbnailOrder(int count);
    // The peak outline of a raw 16-bit track, read in chunks (a file that shrinks
    // meanwhile ends the outline early); none when it cannot be read.
    static std::optional<Waveform> trackWaveform(const ConfinedPath& file, const AudioTrackInfo& track);
    // The song's outline at 8000 Hz mono and its length in seconds.
    struct Song {
        Waveform waveform;
        double duration = 0;
    };
    static std::optional<Song> decodeSong(const ConfinedPath& file);

private:
    struct Shared;

    std::shared_ptr<TimelineMedia*> m_self;
    std::shared_ptr<Shared> m_shared;
    Executor& m_workers;
    MainExecutor& m_main;
    std::vector<AudioSource> m_sources;
    double m_thumbnailStep = 0.1;
    int m_thumbnailCount = 1;
    std::map<int, QImage> m_thumbnails;
    Signal<> m_thumbnailsChanged;
    QSize m_tileSize;
    std::map<int, QImage> m_tiles;
    std::uint64_t m_musicRun = 0;
};

}  // namespace mirovan
