#include "agent/tools/project/TextPlaces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stop_token>

#include <QString>

#include "media/project/ProjectFrameGrabber.h"
#include "platform/core/ParallelEach.h"

namespace mirovan {
namespace {

constexpr double kLargestPicture = 1280;
constexpr double kMatchDistance = 0.25;
constexpr double kSizeFloor = 0.0001;
constexpr double kLead = 0.25;
constexpr double kTail = 0.45;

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

}  // namespace

std::vector<TextPlace> followSightings(std::vector<SampledTextSighting> sightings, double step, double duration) {
    std::stable_sort(sightings.begin(), sightings.end(),
                     [](const SampledTextSighting& a, const SampledTextSighting& b) { return a.time < b.time; });
    const double gap = 1.5 * step;
    using Track = std::vector<MaskKey>;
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

    std::vector<TextPlace> places;
    for (const Track& track : closed) {
        TextPlace place;
        std::vector<MaskKey> grown;
        for (const MaskKey& key : track)
            grown.push_back({key.time, grownIntoUnitSquare(key.rect), false});
        place.start = std::max(0.0, track.front().time - kLead);
        place.end = std::min(duration, track.back().time + kTail);
        place.rect = grown.front().rect;
        if (grown.size() > 1)
            place.keys = std::move(grown);
        places.push_back(std::move(place));
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const TextPlace& a, const TextPlace& b) { return a.start < b.start; });
    return places;
}

Task<std::vector<TextPlace>> findTextPlaces(std::string text, ProjectContent content, TextPlaceReader& reader,
                                            Executor& workers, std::size_t readers) {
    std::vector<double> times;
    for (std::size_t i = 0; static_cast<double>(i) * kTextSampleStep < content.meta.duration; ++i)
        times.push_back(static_cast<double>(i) * kTextSampleStep);
    if (times.empty())
        co_return std::vector<TextPlace>{};

    // Each job decodes one stretch of the recording and reads its pictures, so seeking
    // happens once per stretch and decoding runs in parallel with the reading.
    const std::size_t stretches = std::min(times.size(), std::max<std::size_t>(readers, 1));
    auto readAll = [&, query = lowerCased(text)](std::stop_token stop) {
        std::vector<std::vector<SampledTextSighting>> found(stretches);
        parallelEach(workers, stretches - 1, stretches, [&](std::size_t stretch) {
            const std::size_t first = times.size() * stretch / stretches;
            const std::size_t last = times.size() * (stretch + 1) / stretches;
            const std::vector<double> stretchTimes(times.begin() + first, times.begin() + last);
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
    std::vector<SampledTextSighting> sightings = co_await runBlocking(workers, readAll);
    co_return followSightings(std::move(sightings), kTextSampleStep, content.meta.duration);
}

}  // namespace mirovan
