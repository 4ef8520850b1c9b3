#include "agent/tools/project/TextPlaces.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <stop_token>

#include <QString>

#include "media/project/ProjectFrameGrabber.h"
#include "model/mask/RectMath.h"
#include "platform/core/ParallelEach.h"

namespace mirovan {
namespace {

constexpr double kLargestPicture = 1280;
constexpr double kMatchDistance = 0.25;
constexpr double kSizeFloor = 0.0001;
constexpr double kLead = 0.25;
constexpr double kTail = 0.45;
// Pictures are read between two sampled ones down to this spacing, a frame of a 60 frames
// a second recording.
constexpr double kFinestStep = 1.0 / 60;

using Track = std::vector<MaskKey>;

Rect predictedBox(const std::vector<MaskKey>& keys, double t) {
    Rect box = keys.back().rect;
    if (keys.size() >= 2) {
        const MaskKey& previous = keys[keys.size() - 2];
        const MaskKey& last = keys.back();
        const double span = last.time - previous.time;
        if (span > 0) {
            const double factor = (t - last.time) / span;
            box.origin.x += (last.rect.midX() - previous.rect.midX()) * factor;
            box.origin.y += (last.rect.midY() - previous.rect.midY()) * factor;
        }
    }
    return box;
}

bool ratioFits(double seen, double predicted) {
    const double ratio = seen / std::max(predicted, kSizeFloor);
    return ratio >= 0.5 && ratio <= 2;
}

Rect grownIntoUnitSquare(const Rect& box) {
    const double growth = 0.25 * std::min(box.width(), box.height());
    const double minX = std::max(0.0, box.minX() - growth);
    const double minY = std::max(0.0, box.minY() - growth);
    const double maxX = std::min(1.0, box.maxX() + growth);
    const double maxY = std::min(1.0, box.maxY() + growth);
    return {{minX, minY}, {std::max(0.0, maxX - minX), std::max(0.0, maxY - minY)}};
}

std::string lowerCased(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

// The sightings linked into tracks, by predicting each track's next box: the tracks
// closed on the way, then the ones still open.
std::vector<Track> linkedTracks(std::vector<SampledTextSighting> sightings, double gap) {
    std::stable_sort(sightings.begin(), sightings.end(),
                     [](const SampledTextSighting& a, const SampledTextSighting& b) { return a.time < b.time; });
    std::vector<Track> active;
    std::vector<Track> closed;
    for (const SampledTextSighting& sighting : sightings) {
        const double t = sighting.time;
        for (auto track = active.begin(); track != active.end();) {
            if (t - track->back().time > gap) {
                closed.push_back(std::move(*track));
                track = active.erase(track);
            } else {
                ++track;
            }
        }
        std::optional<std::size_t> best;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < active.size(); ++i) {
            if (!(active[i].back().time < t))
                continue;
            const Rect predicted = predictedBox(active[i], t);
            const double d = std::hypot(predicted.midX() - sighting.rect.midX(), predicted.midY() - sighting.rect.midY());
            if (d <= kMatchDistance && ratioFits(sighting.rect.width(), predicted.width()) &&
                ratioFits(sighting.rect.height(), predicted.height()) && d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        const MaskKey key{t, sighting.rect, false};
        if (best)
            active[*best].push_back(key);
        else
            active.push_back({key});
    }
    for (Track& track : active)
        closed.push_back(std::move(track));
    return closed;
}

// How fast the text moved at one end of a track, per second: between the end key and the
// nearest key at least a tenth of a second further in (or the other end).
Point motionAtEnd(const Track& track, bool last) {
    const MaskKey& end = last ? track.back() : track.front();
    const MaskKey* inner = last ? &track.front() : &track.back();
    for (std::size_t i = 0; i < track.size(); ++i) {
        const MaskKey& key = track[last ? track.size() - 1 - i : i];
        if (std::abs(key.time - end.time) >= 0.1) {
            inner = &key;
            break;
        }
    }
    const double span = end.time - inner->time;
    if (span == 0)
        return {0, 0};
    return {(end.rect.midX() - inner->rect.midX()) / span, (end.rect.midY() - inner->rect.midY()) / span};
}

// A key at `time` covering `key`'s box and the same box carried on at `speed`: where text
// still moving when last read goes. It is not clipped to the picture, so that the mask's
// leading edge, moving in a straight line towards it, keeps up with the text's.
MaskKey carriedOn(const MaskKey& key, Point speed, double time) {
    const double dt = time - key.time;
    return {time, rectUnion(key.rect, rectMoved(key.rect, speed.x * dt, speed.y * dt)), false};
}

// Each track as a place. A mask moves in a straight line from key to key, while the text
// may take another way between two pictures; each key therefore also covers its
// neighbours' boxes, so that the mask covers both boxes all the way from one key to the
// next, and with them every place the text passes on its way. Text moving at an end of
// its track is covered on along its motion while the place shows it there.
std::vector<TextPlace> placesOf(const std::vector<Track>& tracks, double duration) {
    std::vector<TextPlace> places;
    for (const Track& track : tracks) {
        TextPlace place;
        std::vector<Rect> grown;
        for (const MaskKey& key : track)
            grown.push_back(grownIntoUnitSquare(key.rect));
        for (std::size_t i = 0; i < track.size(); ++i) {
            Rect covered = grown[i];
            if (i > 0)
                covered = rectUnion(covered, grown[i - 1]);
            if (i + 1 < grown.size())
                covered = rectUnion(covered, grown[i + 1]);
            place.keys.push_back({track[i].time, covered, false});
        }
        place.start = std::max(0.0, track.front().time - kLead);
        place.end = std::min(duration, track.back().time + kTail);
        if (track.size() > 1) {
            const Point before = motionAtEnd(track, false);
            const Point after = motionAtEnd(track, true);
            if (place.start < track.front().time && (before.x != 0 || before.y != 0))
                place.keys.insert(place.keys.begin(), carriedOn(place.keys.front(), before, place.start));
            if (place.end > track.back().time && (after.x != 0 || after.y != 0))
                place.keys.push_back(carriedOn(place.keys.back(), after, place.end));
        }
        place.rect = place.keys.front().rect;
        if (place.keys.size() == 1)
            place.keys.clear();
        places.push_back(std::move(place));
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const TextPlace& a, const TextPlace& b) { return a.start < b.start; });
    return places;
}

// Where a track leaves its way between pictures unread: the middle of every stretch
// longer than kFinestStep between read pictures, from the last picture read before the
// track's first key to its first key, between two keys whose grown boxes do not even
// touch (the text moved fast: covering both would hide far more than the text), and from
// its last key to the next picture read (or the end). So the first and last moments the
// text can be read, and its way while it moves fast, are read picture by picture.
std::vector<double> unreadWays(const std::vector<Track>& tracks, const std::set<double>& read, double duration) {
    std::set<double> wanted;
    auto middles = [&](double from, double to) {
        auto it = read.upper_bound(from);
        double last = from;
        for (; it != read.end() && *it < to; ++it) {
            if (*it - last > kFinestStep)
                wanted.insert((last + *it) / 2);
            last = *it;
        }
        if (to - last > kFinestStep)
            wanted.insert((last + to) / 2);
    };
    for (const Track& track : tracks) {
        const auto before = read.lower_bound(track.front().time);
        if (before != read.begin())
            middles(*std::prev(before), track.front().time);
        for (std::size_t i = 1; i < track.size(); ++i)
            if (!rectsOverlap(grownIntoUnitSquare(track[i - 1].rect), grownIntoUnitSquare(track[i].rect)))
                middles(track[i - 1].time, track[i].time);
        const auto after = read.upper_bound(track.back().time);
        middles(track.back().time, after != read.end() ? *after : duration);
    }
    return {wanted.begin(), wanted.end()};
}

}  // namespace

std::vector<TextPlace> followSightings(std::vector<SampledTextSighting> sightings, double step, double duration) {
    return placesOf(linkedTracks(std::move(sightings), 1.5 * step), duration);
}

Task<std::vector<TextPlace>> findTextPlaces(std::string text, ProjectContent content, TextPlaceReader& reader,
                                            Executor& workers, std::size_t readers) {
    std::vector<double> times;
    for (std::size_t i = 0; static_cast<double>(i) * kTextSampleStep < content.meta.duration; ++i)
        times.push_back(static_cast<double>(i) * kTextSampleStep);
    if (times.empty())
        co_return std::vector<TextPlace>{};

    // Each job decodes one stretch of the pictures asked for and reads them, so seeking
    // happens once per stretch and decoding runs in parallel with the reading.
    auto readAt = [&, query = lowerCased(text)](const std::vector<double>& asked, std::stop_token stop) {
        const std::size_t stretches = std::min(asked.size(), std::max<std::size_t>(readers, 1));
        std::vector<std::vector<SampledTextSighting>> found(stretches);
        parallelEach(workers, stretches - 1, stretches, [&](std::size_t stretch) {
            const std::size_t first = asked.size() * stretch / stretches;
            const std::size_t last = asked.size() * (stretch + 1) / stretches;
            const std::vector<double> stretchTimes(asked.begin() + first, asked.begin() + last);
            for (const auto& [time, frame] : grabFrames(stretchTimes, content.segments, content.bundle, kLargestPicture)) {
                if (stop.stop_requested())
                    return;
                for (const PictureTextLine& line : reader.readLines(frame.image))
                    if (lowerCased(line.text).find(query) != std::string::npos)
                        found[stretch].push_back({time, line.bounds});
            }
        });
        std::vector<SampledTextSighting> sightings;
        for (std::vector<SampledTextSighting>& part : found)
            sightings.insert(sightings.end(), part.begin(), part.end());
        return sightings;
    };
    // The sampled pictures first, then, round after round, the pictures on the ways the
    // tracks left unread, until every way is read down to the finest step.
    auto readAll = [&](std::stop_token stop) {
        const double gap = 1.5 * kTextSampleStep;
        std::vector<SampledTextSighting> sightings = readAt(times, stop);
        std::set<double> read(times.begin(), times.end());
        std::vector<Track> tracks = linkedTracks(sightings, gap);
        for (std::vector<double> more = unreadWays(tracks, read, content.meta.duration);
             !more.empty() && !stop.stop_requested(); more = unreadWays(tracks, read, content.meta.duration)) {
            const std::vector<SampledTextSighting> seen = readAt(more, stop);
            sightings.insert(sightings.end(), seen.begin(), seen.end());
            read.insert(more.begin(), more.end());
            tracks = linkedTracks(sightings, gap);
        }
        return tracks;
    };
    const std::vector<Track> tracks = co_await runBlocking(workers, readAll);
    co_return placesOf(tracks, content.meta.duration);
}

}  // namespace mirovan
