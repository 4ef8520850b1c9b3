/*
 * Turns timed sightings of a text, some without a rectangle, into segments of mask keys.
 * textSegments drives the work: it fills in text entering the frame, cuts the sightings at long
 * gaps and jumps, extends each moving segment at both ends, and finally widens the uncertain keys.
 * Widening comes last so that the guesses added by the extension are covered as well. Keys must
 * stay in time order throughout, because velocities and neighbours are taken from their positions
 * in the list.
 */
#include "model/mask/TextSegments.h"

#include <algorithm>
#include <cmath>

#include "model/mask/RectMath.h"
#include "model/mask/SmartMaskSteadyBoxes.h"

namespace mirovan {

namespace {

Point centreOf(const Rect& r) { return {r.midX(), r.midY()}; }

// Whether any part of the rectangle, edges included, lies on the frame.
bool touchesFrame(const Rect& r) { return r.maxX() >= 0 && r.minX() <= 1 && r.maxY() >= 0 && r.minY() <= 1; }

std::vector<TextSighting> sortedByTime(std::vector<TextSighting> sightings) {
    std::stable_sort(sightings.begin(), sightings.end(),
                     [](const TextSighting& a, const TextSighting& b) { return a.time < b.time; });
    return sightings;
}

// The key's rectangle swept by `v` over `dt`: everywhere a text moving on as it did passes.
Rect guessedSweep(const Rect& rect, Point v, double dt) { return rectUnion(rect, rectMoved(rect, v.x * dt, v.y * dt)); }

// Keys the follow cannot be sure of, guesses and reads of a part of the text (narrower than
// its reads elsewhere in the segment), also cover the nearest sure keys before and after
// them, so that a guess that lags or leads the text, or a fragment, still hides all of it.
std::vector<MaskKey> coveringUncertainKeys(std::vector<MaskKey> keys) {
    std::vector<double> readWidths;
    for (const MaskKey& key : keys)
        if (!key.isGuess)
            readWidths.push_back(key.rect.width());
    const std::optional<double> readWidth = medianOf(std::move(readWidths));
    if (!readWidth)
        return keys;
    // With read widths 0.30, 0.30 and 0.20 the median is 0.30 and the limit 0.27, so the third key
    // counts as a partial read.
    const double fullWidth = 0.9 * *readWidth;
    std::vector<bool> sure;
    for (const MaskKey& key : keys)
        sure.push_back(!key.isGuess && key.rect.width() >= fullWidth);
    const std::vector<MaskKey> seen = keys;
    // Sure keys are the sole sources and keep their own rectangle, so widening does not spread
    // from one uncertain key to the next.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (sure[i])
            continue;
        for (std::size_t k = i; k-- > 0;)
            if (sure[k]) {
                keys[i].rect = rectUnion(keys[i].rect, seen[k].rect);
                break;
            }
        for (std::size_t k = i + 1; k < keys.size(); ++k)
            if (sure[k]) {
                keys[i].rect = rectUnion(keys[i].rect, seen[k].rect);
                break;
            }
    }
    return keys;
}

}  // namespace

// Centre movement per second between the last two keys: from 0.40 to 0.42 in 0.1 s is 0.2. Fewer
// than two keys, or two with no time between them, count as standing still.
Point textVelocity(const std::vector<MaskKey>& keys) {
    if (keys.size() < 2)
        return {0, 0};
    const MaskKey& last = keys.back();
    const MaskKey& before = keys[keys.size() - 2];
    const double dt = last.time - before.time;
    if (dt <= 0)
        return {0, 0};
    return {(last.rect.midX() - before.rect.midX()) / dt, (last.rect.midY() - before.rect.midY()) / dt};
}

bool isTextJump(const std::vector<MaskKey>& keys, const Rect& rect, double time) {
    if (keys.empty())
        return false;
    const MaskKey& last = keys.back();
    const MaskKey* reference = &keys.front();
    // Motion is measured from the newest key at least 0.1 s before the last one, because jitter
    // between adjacent keys would be magnified when carried over a gap. Shorter histories use
    // their first key.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        if (it->time <= last.time - 0.1) {
            reference = &*it;
            break;
        }
    const double dt = last.time - reference->time;
    Point expected = centreOf(last.rect);
    if (dt > 0) {
        expected.x += (time - last.time) * (last.rect.midX() - reference->rect.midX()) / dt;
        expected.y += (time - last.time) * (last.rect.midY() - reference->rect.midY()) / dt;
    }
    // A text last at x 0.5 and moving 0.2 per second is expected at 0.6 after half a second. With
    // heights of 0.05, a centre more than 0.1 from there is a jump.
    const double d = std::hypot(rect.midX() - expected.x, rect.midY() - expected.y);
    return d > 2 * std::max(rect.height(), last.rect.height());
}

std::vector<TextSighting> backfillEnteringText(std::vector<TextSighting> sightings) {
    std::vector<TextSighting> s = sortedByTime(std::move(sightings));
    for (size_t i = 1; i < s.size(); ++i) {
        // Looks for an appearance: a sighting with a rectangle right after one without.
        if (!s[i].rect || s[i - 1].rect)
            continue;
        const double ti = s[i].time;
        // The entry velocity comes from the unbroken sightings of the next 0.08 s; without a
        // second one at a later time there is nothing to measure.
        size_t j = i;
        while (j + 1 < s.size() && s[j + 1].rect && s[j + 1].time <= ti + 0.08)
            ++j;
        if (j == i || s[j].time <= ti)
            continue;
        const Rect first = *s[i].rect;
        const Point v{(s[j].rect->midX() - first.midX()) / (s[j].time - ti),
                      (s[j].rect->midY() - first.midY()) / (s[j].time - ti)};
        // Only text moving in from outside the frame: half a second earlier it was off it.
        if (std::hypot(v.x, v.y) < 0.02 || touchesFrame(rectMoved(first, -0.5 * v.x, -0.5 * v.y)))
            continue;
        // Fills absent sightings backwards for up to 0.5 s, ending sooner at a real sighting or
        // once the predicted rectangle leaves the frame.
        for (size_t k = i; k-- > 0;) {
            if (s[k].rect || ti - s[k].time > 0.5)
                break;
            const double dt = s[k].time - ti;
            const Rect predicted = rectMoved(first, v.x * dt, v.y * dt);
            if (!touchesFrame(predicted))
                break;
            s[k].rect = predicted;
            s[k].isGuess = true;
        }
    }
    return s;
}

TextSegment extendMovingSegment(TextSegment segment, const std::vector<TextSighting>& sorted, double runEnd) {
    if (segment.keys.empty() || sorted.empty())
        return segment;
    const MaskKey first = segment.keys.front();
    const MaskKey last = segment.keys.back();
    // Exact comparison works because keys copy their time from a sighting. The search for the last
    // key runs from the back, so among equal times it finds the latest entry.
    auto firstAt =
        std::find_if(sorted.begin(), sorted.end(), [&](const TextSighting& s) { return s.time == first.time; });
    auto lastAt =
        std::find_if(sorted.rbegin(), sorted.rend(), [&](const TextSighting& s) { return s.time == last.time; });
    if (firstAt == sorted.end() || lastAt == sorted.rend())
        return segment;
    // Taken before guesses are added; this one velocity serves both ends of the segment.
    const Point v = textVelocity(segment.keys);
    if (std::hypot(v.x, v.y) < 0.05)
        return segment;

    std::vector<MaskKey> appended;
    double stoppedAt = runEnd;
    // The distance from the reverse end is the index just after the last key's sighting.
    for (size_t k = size_t(sorted.rend() - lastAt); k < sorted.size(); ++k) {
        const TextSighting& s = sorted[k];
        if (s.rect || s.time > last.time + 0.1) {
            stoppedAt = s.time;
            break;
        }
        appended.push_back({s.time, guessedSweep(last.rect, v, s.time - last.time), true});
    }
    // The end moves to the first sighting not covered. With a last key at 1.00 and absent
    // sightings at 1.04, 1.08 and 1.12, the first two become guesses and the segment ends at 1.12.
    if (!appended.empty())
        segment.end = stoppedAt;

    std::vector<MaskKey> inserted;
    for (size_t k = size_t(firstAt - sorted.begin()); k-- > 0;) {
        const TextSighting& s = sorted[k];
        if (s.rect || s.time < first.time - 0.1)
            break;
        inserted.push_back({s.time, guessedSweep(first.rect, v, s.time - first.time), true});
    }
    if (!inserted.empty()) {
        // Guesses were collected backwards from the first key, so they are reversed before the
        // existing keys follow.
        std::reverse(inserted.begin(), inserted.end());
        segment.start = inserted.front().time;
    }
    inserted.insert(inserted.end(), segment.keys.begin(), segment.keys.end());
    inserted.insert(inserted.end(), appended.begin(), appended.end());
    segment.keys = std::move(inserted);
    return segment;
}

std::vector<TextSegment> textSegments(const std::vector<TextSighting>& sightings, double runEnd, double maxGap,
                                      const std::optional<TextMargins>& margins) {
    std::vector<TextSegment> segments;
    std::optional<TextSegment> open;
    // The first absent sighting since the open segment's last key, while there is one.
    bool inGap = false;
    double gapStart = 0;
    for (const TextSighting& sighting : backfillEnteringText(sightings)) {
        if (!sighting.rect) {
            if (open && !inGap) {
                inGap = true;
                gapStart = sighting.time;
            }
            continue;
        }
        const MaskKey key{sighting.time, MaskFollowing::textFrame(*sighting.rect, margins), sighting.isGuess};
        // A segment is split only after an absent sighting; consecutive sightings stay together
        // however far apart they lie. The closed segment ends where the gap began, not at the new
        // sighting.
        if (!open) {
            open = TextSegment{sighting.time, 0, {}};
        } else if (inGap && !open->keys.empty() &&
                   (sighting.time - open->keys.back().time > maxGap ||
                    isTextJump(open->keys, key.rect, sighting.time))) {
            open->end = gapStart;
            segments.push_back(std::move(*open));
            open = TextSegment{sighting.time, 0, {}};
        }
        open->keys.push_back(key);
        inGap = false;
    }
    if (open) {
        open->end = inGap ? gapStart : runEnd;
        segments.push_back(std::move(*open));
    }
    // The extension uses the sightings as given, where backfilled times still have no rectangle.
    const std::vector<TextSighting> sorted = sortedByTime(sightings);
    for (TextSegment& segment : segments) {
        segment = extendMovingSegment(std::move(segment), sorted, runEnd);
        segment.keys = coveringUncertainKeys(std::move(segment.keys));
    }
    return segments;
}

}  // namespace mirovan
