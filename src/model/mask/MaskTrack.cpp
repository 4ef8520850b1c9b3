#include "model/mask/MaskTrack.h"

#include <cmath>
#include <cwctype>

#include <fmt/format.h>

namespace mirovan {

namespace MaskTrack {

std::vector<MaskRegion> activeAt(const std::vector<MaskRegion>& masks, double t) {
    std::vector<MaskRegion> active;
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
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (t >= keys[mid].time)
            lo = mid;
        else
            hi = mid;
    }
    const double span = keys[hi].time - keys[lo].time;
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

MaskRegion acceptingGuesses(const MaskRegion& mask, double t) {
    MaskRegion copy = mask;
    auto& keys = copy.track;
    std::size_t i = 0;
    while (i < keys.size() && !(keys[i].isGuess && keys[i].time >= t))
        ++i;
    for (; i < keys.size() && keys[i].isGuess; ++i)
        keys[i].isGuess = false;
    return copy;
}

bool outgrowsTrack(const MaskRegion& mask) {
    if (mask.track.empty())
        return false;
    return mask.track.front().time - mask.start > 0.25 || mask.end - mask.track.back().time > 0.25;
}

std::string labelText(const std::string& text) {
    const auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && isSpace(static_cast<unsigned char>(text[last - 1])))
        --last;
    const std::string trimmed = text.substr(first, last - first);
    // Any byte of a multi-byte character counts as a letter: text in other scripts is
    // kept from its first character.
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(trimmed[i]);
        if (c >= 0x80 || std::isalnum(c))
            return trimmed.substr(i);
    }
    return trimmed;
}

std::string kindLabel(const MaskRegion& mask) {
    if (mask.textTarget) {
        std::string label = labelText(*mask.textTarget);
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
        const int n = ++counts[label];
        labels[mask.id] = n == 1 ? label : label + " " + std::to_string(n);
    }
    return labels;
}

}  // namespace MaskTrack

double rulerMajorStep(double pointsPerSecond) {
    static constexpr double kSteps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300};
    for (double step : kSteps)
        if (step * pointsPerSecond >= 80)
            return step;
    return 300;
}

double rulerTickStep(double pointsPerSecond) {
    const double major = rulerMajorStep(pointsPerSecond);
    if (major / 5 * pointsPerSecond >= 14)
        return major / 5;
    if (major / 2 * pointsPerSecond >= 14)
        return major / 2;
    return major;
}

std::string formatTimeLabel(double t, double majorStep) {
    const int decimals = majorStep < 0.1 ? 2 : majorStep < 1 ? 1 : 0;
    const long long minutes = static_cast<long long>(std::trunc(t + 0.0001)) / 60;
    const double seconds = t - 60.0 * static_cast<double>(minutes);
    if (decimals > 0)
        return fmt::format("{}:{:0{}.{}f}", minutes, seconds, decimals + 3, decimals);
    return fmt::format("{}:{:02d}", minutes, static_cast<long long>(std::round(seconds)));
}

}  // namespace mirovan
