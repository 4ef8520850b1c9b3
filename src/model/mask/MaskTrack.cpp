/*
 * Computes where masks are at a given time, rewrites their tracks after edits, and supplies the
 * labels and ruler steps shown for them. Both hand edits start from the interpolated rectangle at
 * the edited time and spread its difference from the new one over the keys, while a new track is
 * sorted and then steadied. Edits return copies, and a copy shares its key array until edit()
 * separates it. Interpolation relies on keys in ascending time.
 */
#include "model/mask/MaskTrack.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "model/text/UnicodeText.h"

namespace mirovan {

namespace {

// The same rectangle with a non-negative width and height.
Rect standardized(const Rect& r) {
    Rect s = r;
    // A width of -0.2 at x 0.5 becomes 0.2 at x 0.3, which covers the same area.
    if (s.size.width < 0) {
        s.origin.x += s.size.width;
        s.size.width = -s.size.width;
    }
    if (s.size.height < 0) {
        s.origin.y += s.size.height;
        s.size.height = -s.size.height;
    }
    return s;
}

Point centre(const Rect& r) {
    const Rect s = standardized(r);
    return {s.midX(), s.midY()};
}

Rect centredAt(Point c, Size size) { return {{c.x - size.width / 2, c.y - size.height / 2}, size}; }

// Stable, so keys of equal time keep their order; the direct insertion in reshapingTrack counts on
// the same rule.
void sortByTime(std::vector<MaskKey>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const MaskKey& a, const MaskKey& b) { return a.time < b.time; });
}

}  // namespace

namespace MaskTrack {

std::vector<MaskRegion> activeAt(const std::vector<MaskRegion>& masks, double t) {
    std::vector<MaskRegion> active;
    // The end is exclusive, so of two masks that meet at 5 s only the later one is active at 5.
    for (const MaskRegion& mask : masks)
        if (mask.start <= t && t < mask.end)
            active.push_back(mask);
    return active;
}

Rect rectAt(const MaskRegion& mask, double t) {
    const auto& keys = mask.track;
    if (keys.empty())
        return mask.rect;
    if (t <= keys.front().time)
        return keys.front().rect;
    if (t >= keys.back().time)
        return keys.back().rect;
    std::size_t lo = 0;
    std::size_t hi = keys.size() - 1;
    // Binary search, as a track can hold a key per frame. The checks above leave t between the
    // outer keys, and each step keeps key lo at or before t and key hi after it. Among keys of
    // equal time the last becomes lo.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (t >= keys[mid].time)
            lo = mid;
        else
            hi = mid;
    }
    const double span = keys[hi].time - keys[lo].time;
    // Keys at 2 s and 4 s give f = 0.25 at 2.5 s, so an x going from 0.1 to 0.3 is 0.15 there.
    const double f = span > 0 ? (t - keys[lo].time) / span : 0;
    const Rect& a = keys[lo].rect;
    const Rect& b = keys[hi].rect;
    auto blend = [f](double x, double y) { return x + f * (y - x); };
    return {{blend(a.origin.x, b.origin.x), blend(a.origin.y, b.origin.y)},
            {blend(a.size.width, b.size.width), blend(a.size.height, b.size.height)}};
}

std::vector<double> guessStarts(const MaskRegion& mask) {
    std::vector<double> starts;
    for (std::size_t i = 0; i < mask.track.size(); ++i)
        if (mask.track[i].isGuess && (i == 0 || !mask.track[i - 1].isGuess))
            starts.push_back(mask.track[i].time);
    return starts;
}

std::vector<UnsureSpan> unsureSpans(const MaskRegion& mask) {
    std::vector<UnsureSpan> spans;
    const auto& keys = mask.track;
    for (std::size_t i = 0; i < keys.size();) {
        if (!keys[i].isGuess) {
            ++i;
            continue;
        }
        // For keys at 1, 2, 3 and 4 s with 2 and 3 guessed, the span goes from 2 to 3 and is seen
        // again at 4. The outer loop then resumes after the run, so each key is visited once as
        // part of a run.
        std::size_t last = i;
        while (last + 1 < keys.size() && keys[last + 1].isGuess)
            ++last;
        UnsureSpan span{keys[i].time, keys[last].time, std::nullopt, i == 0};
        if (last + 1 < keys.size())
            span.seenAgain = keys[last + 1].time;
        spans.push_back(span);
        i = last + 1;
    }
    return spans;
}

MaskRegion acceptingGuesses(const MaskRegion& mask, double t) {
    MaskRegion copy = mask;
    const auto& keys = mask.track;
    std::size_t i = 0;
    // The time is tested per key, not per run: with guesses at 2, 3 and 4 s and t = 2.5, keys 3
    // and 4 are accepted and 2 stays a guess.
    while (i < keys.size() && !(keys[i].isGuess && keys[i].time >= t))
        ++i;
    // Leaving before edit() lets the unchanged copy go on sharing its keys.
    if (i == keys.size())
        return copy;
    auto& accepted = copy.track.edit();
    for (; i < accepted.size() && accepted[i].isGuess; ++i)
        accepted[i].isGuess = false;
    return copy;
}

double cornerRadius(const MaskRegion& mask, const Rect& frame) {
    const double width = frame.width() * mask.rect.width();
    const double height = frame.height() * mask.rect.height();
    return std::min(std::abs(width), std::abs(height)) * 0.5 * std::clamp(mask.roundness, 0.0, 1.0);
}

// A hand edit of a mask to `rect` at t: a mask without keys takes the rectangle; the path
// of one with keys is changed by `change` from its rectangle at t to the new one.
template <class Change>
MaskRegion editingPath(const MaskRegion& mask, const Rect& rect, double t, Change change) {
    MaskRegion copy = mask;
    if (mask.track.empty())
        copy.rect = rect;
    else
        change(copy, standardized(rectAt(mask, t)), standardized(rect));
    return copy;
}

MaskRegion movingTrack(const MaskRegion& mask, const Rect& rect, double t) {
    return editingPath(mask, rect, t, [&](MaskRegion& copy, const Rect& current, const Rect& target) {
        // Sizes are scaled but centres are shifted: widening 0.2 to 0.3 turns a key 0.1 wide into
        // 0.15, while every centre moves by the same offset. A side of zero length cannot give a
        // ratio and keeps factor 1.
        const double sx = current.width() > 0 ? target.width() / current.width() : 1;
        const double sy = current.height() > 0 ? target.height() / current.height() : 1;
        const Point from = centre(current);
        const Point to = centre(target);
        auto moved = [&](const Rect& r) {
            const Rect s = standardized(r);
            const Point c = centre(s);
            return centredAt({c.x + to.x - from.x, c.y + to.y - from.y}, {s.width() * sx, s.height() * sy});
        };
        // The resting rectangle moves along because cornerRadius reads it even when the mask has
        // keys.
        copy.rect = moved(mask.rect);
        for (MaskKey& key : copy.track.edit()) {
            key.rect = moved(key.rect);
            key.isGuess = false;
        }
    });
}

MaskRegion reshapingTrack(const MaskRegion& mask, const Rect& rect, double t, double reach) {
    return editingPath(mask, rect, t, [&](MaskRegion& copy, const Rect& current, const Rect& target) {
        const double dx = target.minX() - current.minX();
        const double dy = target.minY() - current.minY();
        const double dw = target.width() - current.width();
        const double dh = target.height() - current.height();
        std::vector<MaskKey>& keys = copy.track.edit(1);
        bool hasKeyAtT = false;
        for (MaskKey& key : keys) {
            const double distance = std::abs(key.time - t);
            // A key within half a millisecond counts as the key at t, which avoids a second one
            // right beside it.
            hasKeyAtT = hasKeyAtT || distance <= 0.0005;
            // Also skips every key when reach is zero, so the division below never sees a zero
            // reach.
            if (!(distance < reach))
                continue;
            const double u = 1 - distance / reach;
            // Smooth falloff from 1 at t to 0 at the reach, flat at both ends so the path gets no
            // kink. With a reach of 2 s, a key 0.5 s away has u = 0.75 and moves by about 0.84 of
            // the change.
            const double w = u * u * (3 - 2 * u);
            key.rect = {{key.rect.minX() + dx * w, key.rect.minY() + dy * w},
                        {key.rect.width() + dw * w, key.rect.height() + dh * w}};
            // The weight passes 0.5 at half the reach, so only keys nearer than that count as
            // seen; those farther out keep their guess mark.
            if (w > 0.5)
                key.isGuess = false;
        }
        if (!hasKeyAtT) {
            const MaskKey added{t, rect, false};
            const auto byTime = [](const MaskKey& a, const MaskKey& b) { return a.time < b.time; };
            // In a sorted track the place after equal times is where a stable sort puts it.
            if (std::is_sorted(keys.begin(), keys.end(), byTime)) {
                keys.insert(std::upper_bound(keys.begin(), keys.end(), added, byTime), added);
            } else {
                keys.push_back(added);
                sortByTime(keys);
            }
        }
    });
}

MaskRegion withTrack(const MaskRegion& mask, std::vector<MaskKey> keys) {
    MaskRegion copy = mask;
    // Sorting comes first because steadiedKeys takes adjacent entries as neighbours in time.
    sortByTime(keys);
    copy.track = steadiedKeys(keys);
    return copy;
}

std::vector<MaskRegion> replacingGroup(const std::vector<MaskRegion>& masks, const Uuid& id,
                                       const std::vector<MaskRegion>& replacements) {
    const auto found = std::find_if(masks.begin(), masks.end(), [&](const MaskRegion& m) { return m.id == id; });
    if (found == masks.end() || replacements.empty())
        return masks;
    const std::optional<Uuid> group = found->followGroup;
    std::vector<MaskRegion> result = masks;
    result[static_cast<std::size_t>(found - masks.begin())] = replacements.front();
    // The replacement just put in place is spared by its id, so one that stays in this group has
    // to keep `id`. The other replacements are appended after this step, since they may belong to
    // the same group and would be erased with the old members.
    if (group)
        std::erase_if(result, [&](const MaskRegion& m) { return m.id != id && m.followGroup == group; });
    result.insert(result.end(), replacements.begin() + 1, replacements.end());
    return result;
}

bool outgrowsTrack(const MaskRegion& mask) {
    if (mask.track.empty())
        return false;
    // With a mask from 1 to 9 s and keys from 1.2 to 8.5 s, the gap of 0.2 at the start is
    // tolerated and the 0.5 at the end is not.
    return mask.track.front().time - mask.start > 0.25 || mask.end - mask.track.back().time > 0.25;
}

std::string labelText(const std::string& text) {
    std::string trimmed = trimmedWhiteSpace(text);
    // "#42 total" becomes "42 total".
    if (const auto first = firstLetterOrNumberOffset(trimmed))
        trimmed.erase(0, *first);
    return trimmed;
}

std::string kindLabel(const MaskRegion& mask) {
    if (mask.textTarget) {
        std::string label = labelText(*mask.textTarget);
        // Text that trims to nothing falls through to the general names.
        if (!label.empty())
            return label;
    }
    if (mask.shapePrompt && !mask.shapePrompt->box)
        return "Object";
    return "Area";
}

std::map<Uuid, std::string> uniqueLabels(const std::vector<MaskRegion>& masks) {
    std::map<std::string, int> counts;
    std::map<Uuid, std::string> labels;
    for (const MaskRegion& mask : masks) {
        const std::string label = kindLabel(mask);
        // Numbers follow list order, so removing or reordering masks can rename later ones.
        const int n = ++counts[label];
        labels[mask.id] = n == 1 ? label : label + " " + std::to_string(n);
    }
    return labels;
}

}  // namespace MaskTrack

std::vector<MaskKey> steadiedKeys(const std::vector<MaskKey>& keys) {
    if (keys.size() < 3)
        return keys;
    std::vector<MaskKey> steadied = keys;
    // Means are taken from the original keys, not from those already steadied, so smoothing does
    // not build up along the track. The first and last key average over two keys instead of three.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t lo = i == 0 ? 0 : i - 1;
        const std::size_t hi = std::min(keys.size() - 1, i + 1);
        const Point own = centre(keys[i].rect);
        double largest = 0;
        double cx = 0, cy = 0, w = 0, h = 0;
        for (std::size_t j = lo; j <= hi; ++j) {
            const Point c = centre(keys[j].rect);
            largest = std::max(largest, std::hypot(c.x - own.x, c.y - own.y));
            const Rect s = standardized(keys[j].rect);
            cx += c.x;
            cy += c.y;
            w += s.width();
            h += s.height();
        }
        // Only centres decide; sizes are averaged along with them. Centre x values 0.500, 0.503
        // and 0.501 bring the middle key to about 0.5013, while a neighbour at 0.510 would leave
        // it untouched.
        if (largest <= 0.004) {
            const double n = static_cast<double>(hi - lo + 1);
            steadied[i].rect = centredAt({cx / n, cy / n}, {w / n, h / n});
        }
    }
    return steadied;
}

double rulerMajorStep(double pointsPerSecond) {
    static constexpr double kSteps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300};
    // At 100 points per second, 0.5 s is 50 points wide and too narrow, so the step is 1 s.
    for (double step : kSteps)
        if (step * pointsPerSecond >= 80)
            return step;
    return 300;
}

double rulerTickStep(double pointsPerSecond) {
    const double major = rulerMajorStep(pointsPerSecond);
    // Any major step at least 80 points wide passes here, as a fifth of it is 16. The halves below
    // matter only once the 300 s fallback is narrower: at 0.2 points per second it spans 60
    // points, so ticks come every 150 s.
    if (major / 5 * pointsPerSecond >= 14)
        return major / 5;
    if (major / 2 * pointsPerSecond >= 14)
        return major / 2;
    return major;
}

std::string formatTimeLabel(double t, double majorStep) {
    const int decimals = majorStep < 0.1 ? 2 : majorStep < 1 ? 1 : 0;
    // The small nudge lets 59.99999 count as a full minute, so whole-second labels read "1:00" and
    // not "0:60".
    const long long minutes = static_cast<long long>(std::trunc(t + 0.0001)) / 60;
    const double seconds = t - 60.0 * static_cast<double>(minutes);
    if (decimals > 0)
        return fmt::format("{}:{:0{}.{}f}", minutes, seconds, decimals + 3, decimals);
    return fmt::format("{}:{:02d}", minutes, static_cast<long long>(std::round(seconds)));
}

}  // namespace mirovan
