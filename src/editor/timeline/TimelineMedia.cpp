/*
 * Loads thumbnails, recorded audio outlines and the music outline on workers and delivers them
 * through the main executor. The constructor posts one job for the thumbnails and one for the
 * recorded tracks, and loadMusic() posts one for a chosen song. Jobs hold only a weak pointer to
 * the loader plus, where needed, the shared flags, so a result that arrives after the loader is
 * gone is dropped. The loader's own data is written in the closures posted to the main executor,
 * so tile(), loadMusic() and destruction belong on that same thread.
 */
#include "editor/timeline/TimelineMedia.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/project/AudioFileDecoder.h"
#include "media/project/SegmentSnapshotter.h"
#include "platform/core/Numeric.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

// What the workers share with the loader; it outlives the loader while they run.
struct TimelineMedia::Shared {
    // Read by the thumbnail job before each image, so cancelling lets at most the image in
    // progress finish.
    std::atomic<bool> cancelled{false};
    // The number of the newest music request; a worker holding another number discards its song.
    std::atomic<std::uint64_t> musicRun{0};
};

namespace {

constexpr std::size_t kChunkBytes = 1 << 16;
constexpr std::int64_t kFewestFramesPerBucket = 100;

}  // namespace

TimelineMedia::TimelineMedia(const ProjectContent& content, Executor& workers, MainExecutor& main)
    : m_self(std::make_shared<TimelineMedia*>(this)),
      m_shared(std::make_shared<Shared>()),
      m_workers(workers),
      m_main(main) {
    const double duration = std::max(0.1, content.meta.duration);
    // Four thumbnails per second, at least one and at most kMaxThumbnails: 10 seconds ask for 40.
    // Beyond the limit the step between them grows instead.
    m_thumbnailCount = std::min(kMaxThumbnails, std::max(1, static_cast<int>(4 * duration)));
    m_thumbnailStep = duration / m_thumbnailCount;
    if (content.audio)
        m_sources.push_back(AudioSource::phone);
    if (content.voice)
        m_sources.push_back(AudioSource::voice);

    // m_self holds nothing but the loader's address. It dies with the loader, after which lock()
    // returns null.
    std::weak_ptr<TimelineMedia*> weak = m_self;
    auto segments = content.bundle.segmentFiles(content.segments);
    m_workers.post([weak, shared = m_shared, segments, step = m_thumbnailStep, count = m_thumbnailCount,
                    &main]() mutable {
        SegmentSnapshotter snapshotter(std::move(segments), 0.2);
        for (int index : thumbnailOrder(count)) {
            if (shared->cancelled)
                return;
            // Takes the middle of the thumbnail's stretch: with a step of 0.25, index 8 is shot at
            // 2.125 s. A failed shot leaves a gap that tile() fills with the nearest image.
            auto shot = snapshotter.image((index + 0.5) * step, Size{kThumbnailPixels, kThumbnailPixels});
            if (!shot)
                continue;
            main.post([weak, index, image = std::move(shot->image)] {
                if (auto self = weak.lock()) {
                    (*self)->m_thumbnails[index] = image;
                    (*self)->m_thumbnailsChanged.notify();
                }
            });
        }
    });
    m_workers.post([weak, &main, bundle = content.bundle, phone = content.audio, voice = content.voice] {
        std::map<AudioSource, Waveform> table;
        for (auto [source, track] : {std::pair{AudioSource::phone, phone}, std::pair{AudioSource::voice, voice}}) {
            if (!track)
                continue;
            std::optional<Waveform> waveform;
            try {
                waveform = trackWaveform(bundle.recordingFile(track->file), *track);
            } catch (const std::exception&) {
                // a name that is not a plain file name: no outline
            }
            if (waveform)
                table.emplace(source, std::move(*waveform));
        }
        // Both outlines are published in one change, and the table is sent even when it is empty.
        main.post([weak, table = std::move(table)]() mutable {
            if (auto self = weak.lock())
                (*self)->waveforms.set(std::move(table));
        });
    });
}

TimelineMedia::~TimelineMedia() { cancelAll(); }

void TimelineMedia::cancelAll() {
    m_shared->cancelled = true;
    // Taking a new number makes a song still being decoded out of date, just as a new loadMusic()
    // call would.
    m_shared->musicRun = ++m_musicRun;
}

const QImage* TimelineMedia::tile(int index, QSize size) {
    if (m_thumbnails.empty())
        return nullptr;
    // Finds the first image at or after the index, then steps back when the one before is as near
    // or nearer. With images 4 and 8 loaded, index 6 uses 4 and index 7 uses 8.
    auto nearest = m_thumbnails.lower_bound(index);
    if (nearest == m_thumbnails.end() ||
        (nearest != m_thumbnails.begin() && nearest->first != index &&
         index - std::prev(nearest)->first <= nearest->first - index))
        nearest = nearest == m_thumbnails.begin() ? nearest : std::prev(nearest);
    // Scaled tiles are kept for one size at a time.
    if (size != m_tileSize) {
        m_tiles.clear();
        m_tileSize = size;
    }
    // The key is the image used, not the index asked for, so neighbouring indices share one scaled
    // copy, and a nearer image is picked up once it has loaded.
    auto cached = m_tiles.find(nearest->first);
    if (cached == m_tiles.end())
        cached = m_tiles.emplace(nearest->first, nearest->second.scaled(size, Qt::IgnoreAspectRatio,
                                                                        Qt::SmoothTransformation)).first;
    // The pointer leads into m_tiles and does not outlive a call with another size.
    return &cached->second;
}

void TimelineMedia::loadMusic(std::optional<ConfinedPath> song) {
    const std::uint64_t run = ++m_musicRun;
    m_shared->musicRun = run;
    // Cleared at once, so the previous song's outline is not shown while the new one decodes, or
    // when there is no song or it fails to decode.
    musicWaveform.set(std::nullopt);
    musicDuration.set(std::nullopt);
    if (!song)
        return;
    std::weak_ptr<TimelineMedia*> weak = m_self;
    m_workers.post([weak, shared = m_shared, run, song = *song, &main = m_main] {
        auto decoded = decodeSong(song);
        if (!decoded || shared->musicRun != run)
            return;
        main.post([weak, run, decoded = std::move(*decoded)] {
            auto self = weak.lock();
            // Checked again here because another song may have been chosen after the worker's
            // check and before this closure ran.
            if (!self || (*self)->m_musicRun != run)
                return;
            (*self)->musicWaveform.set(decoded.waveform);
            (*self)->musicDuration.set(decoded.duration);
        });
    });
}

std::vector<int> TimelineMedia::thumbnailOrder(int count) {
    std::vector<int> order;
    std::vector<bool> listed(static_cast<std::size_t>(std::max(0, count)), false);
    int step = 1;
    while (step * 2 < count)
        step *= 2;
    // Halving the step spreads early images over the whole clip before filling in. For a count of
    // 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9; the final step of 1 reaches each index not yet
    // listed.
    for (; step >= 1; step /= 2) {
        for (int i = 0; i < count; i += step) {
            if (!listed[static_cast<std::size_t>(i)]) {
                listed[static_cast<std::size_t>(i)] = true;
                order.push_back(i);
            }
        }
    }
    return order;
}

std::optional<Waveform> TimelineMedia::trackWaveform(const ConfinedPath& file, const AudioTrackInfo& track) {
    UniqueFd fd;
    try {
        fd = openRegularFile(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const int channels = track.usableChannels();
    // A sixtieth of a second a bucket, but never fewer than a hundred frames: the rate is
    // the document's claim, and at 1 Hz one peak a frame would outnumber the pixels.
    const auto perBucket =
        std::max<std::int64_t>(kFewestFramesPerBucket, saturatingCast<std::int64_t>(track.sampleRate / 60));
    std::vector<float> peaks;
    std::vector<unsigned char> chunk(kChunkBytes);
    std::size_t held = 0;           // bytes of a frame split across two reads
    std::int64_t frame = 0;
    float peak = 0;
    const std::int64_t frameBytes = 2 * static_cast<std::int64_t>(channels);
    while (frame < track.frames) {
        const ssize_t got = ::read(fd.get(), chunk.data() + held, chunk.size() - held);
        // The end of the file and a read error both stop here, keeping the peaks gathered so far.
        if (got <= 0)
            break;
        const std::size_t available = held + static_cast<std::size_t>(got);
        // Only whole frames are used: with stereo frames of 4 bytes, 10 available bytes give 8 to
        // read now and 2 to hold.
        const std::size_t whole = available / static_cast<std::size_t>(frameBytes) * static_cast<std::size_t>(frameBytes);
        for (std::size_t at = 0; at < whole && frame < track.frames; at += static_cast<std::size_t>(frameBytes)) {
            for (int c = 0; c < channels; ++c) {
                const auto* bytes = chunk.data() + at + 2 * static_cast<std::size_t>(c);
                // Samples are 16-bit with the low byte first.
                const auto sample = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
                // The loudest channel sets the peak. The limit matters for -32768, which would
                // come out slightly above 1.
                peak = std::max(peak, std::min(1.0f, std::abs(static_cast<float>(sample)) / 32767.0f));
            }
            ++frame;
            if (frame % perBucket == 0) {
                peaks.push_back(peak);
                peak = 0;
            }
        }
        held = available - whole;
        // Moves the split frame's bytes to the front, where the next read continues behind them.
        std::copy(chunk.begin() + static_cast<long>(whole), chunk.begin() + static_cast<long>(available), chunk.begin());
    }
    // The last bucket is usually partly filled and would otherwise be lost.
    if (frame % perBucket != 0)
        peaks.push_back(peak);
    // The rate comes from the real bucket size: 48000 Hz with 800 frames gives 60 peaks a second,
    // while 3000 Hz is held to 100 frames and gives 30.
    return Waveform{track.start, track.sampleRate / static_cast<double>(perBucket),
                    Waveform::normalizedPeaks(std::move(peaks))};
}

std::optional<TimelineMedia::Song> TimelineMedia::decodeSong(const ConfinedPath& file) {
    constexpr int kRate = 8000;
    constexpr std::size_t kPerBucket = 133;
    // Read a bucket's worth at a time: only the peaks are kept, however long the song.
    constexpr int64_t kReadFrames = 133 * 120;
    auto reader = AudioFileReader::open(file, false, kRate);
    if (!reader)
        return std::nullopt;
    AudioFileReader::Channels piece(1);
    std::vector<float> peaks;
    std::size_t total = 0;
    while (reader->read(kReadFrames, piece) > 0) {
        for (float sample : piece[0]) {
            // A bucket is opened by its first sample, so a partly filled last one needs no extra
            // step.
            if (total % kPerBucket == 0)
                peaks.push_back(0.0f);
            peaks.back() = std::max(peaks.back(), std::min(1.0f, std::abs(sample)));
            ++total;
        }
        piece[0].clear();
    }
    // The duration is counted from the decoded samples: 80000 at 8000 Hz make 10 seconds.
    return Song{{0, static_cast<double>(kRate) / kPerBucket, Waveform::normalizedPeaks(std::move(peaks))},
                static_cast<double>(total) / kRate};
}

}  // namespace mirovan
