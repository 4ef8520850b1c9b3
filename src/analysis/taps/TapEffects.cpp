/*
 * Judges what a tap did to the screen by comparing a small gray picture from just before it with
 * one from just after. classifyTapEffects picks the two times for a tap, groups the taps by video
 * segment, grabs the frames and passes them through tapLook and compareTapLooks.
 * classifyTapEffectsOn runs the same work on an executor.
 */
#include "analysis/taps/TapEffects.h"

#include <algorithm>
#include <cstdlib>

#include <QImage>

#include "media/project/ProjectFrameGrabber.h"

namespace mirovan {

namespace {

constexpr int kLookWidth = 72;
constexpr int kLookHeight = 160;
constexpr std::size_t kLookBytes = kLookWidth * kLookHeight;

// One tap with the times of its two pictures; the index restores the gesture order after grouping
// by segment has mixed it.
struct TapPictures {
    std::size_t gesture = 0;  // index in the list given
    double tapStart = 0;
    double before = 0;
    double after = 0;
};

}  // namespace

std::vector<std::uint8_t> tapLook(const QImage& frame) {
    if (frame.isNull())
        return {};
    const QImage gray = frame.scaled(kLookWidth, kLookHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    std::vector<std::uint8_t> look(kLookBytes);
    for (int y = 0; y < kLookHeight; ++y)
        std::copy_n(gray.constScanLine(y), kLookWidth, look.begin() + static_cast<std::ptrdiff_t>(y * kLookWidth));
    return look;
}

TapEffect compareTapLooks(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    // Bounds the loop by the shorter look, so an empty one (from a null frame) counts as no change
    // and the division below can't be by zero.
    const std::size_t count = std::min({before.size(), after.size(), kLookBytes});
    if (count == 0)
        return TapEffect::nothing;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < count; ++i)
        changed += std::abs(int(before[i]) - int(after[i])) > 24 ? 1 : 0;
    // Of the 11520 bytes of a full look, 4032 changed make 0.35 and count as navigation; 58 are
    // local, 57 are nothing.
    const double share = static_cast<double>(changed) / static_cast<double>(count);
    if (share >= 0.35)
        return TapEffect::navigation;
    if (share < 0.005)
        return TapEffect::nothing;
    return TapEffect::local;
}

std::map<double, TapEffect> classifyTapEffects(const std::vector<TouchGesture>& gestures,
                                               const std::vector<VideoSegment>& segments, const ProjectBundle& bundle) {
    // The taps to judge, by the segment their two pictures come from.
    std::map<std::size_t, std::vector<TapPictures>> bySegment;
    for (std::size_t g = 0; g < gestures.size(); ++g) {
        const TouchGesture& gesture = gestures[g];
        // Written as a negation so that a NaN reach is skipped too.
        if (!(gesture.reach <= 0.03))
            continue;
        const double before = std::max(0.0, gesture.start - 0.1);
        const double after = gesture.end + 0.6;
        // Going backwards finds the last segment that starts by `before`, which presumes segments
        // sorted by start. It is the one candidate: with a segment ending at 10 s, a tap released
        // at 9.6 s needs a picture at 10.2 s and is dropped, not tried elsewhere.
        for (std::size_t i = segments.size(); i-- > 0;) {
            if (segments[i].start <= before) {
                if (after < segments[i].end)
                    bySegment[i].push_back({g, gesture.start, before, after});
                break;
            }
        }
    }
    // One decoder per segment for all of its taps.
    std::vector<std::pair<const TapPictures*, TapEffect>> judged;
    for (const auto& [index, taps] : bySegment) {
        std::vector<double> times;
        for (const TapPictures& tap : taps) {
            times.push_back(tap.before);
            times.push_back(tap.after);
        }
        const std::map<double, GrabbedFrame> frames = grabFrames(times, {segments[index]}, bundle, 640);
        for (const TapPictures& tap : taps) {
            // The lookup needs the exact doubles that were requested as keys; a tap lacking either
            // picture gets no entry.
            const auto before = frames.find(tap.before);
            const auto after = frames.find(tap.after);
            if (before == frames.end() || after == frames.end())
                continue;
            // The stored pointer leads into `bySegment`, which must stay unchanged until the
            // results are written out.
            judged.emplace_back(&tap, compareTapLooks(tapLook(before->second.image), tapLook(after->second.image)));
        }
    }
    // In the order of the gestures, so that a later tap with the same start wins.
    std::sort(judged.begin(), judged.end(), [](const auto& a, const auto& b) { return a.first->gesture < b.first->gesture; });
    std::map<double, TapEffect> effects;
    for (const auto& [tap, effect] : judged)
        effects[tap->tapStart] = effect;
    return effects;
}

Task<std::map<double, TapEffect>> classifyTapEffectsOn(Executor& workers, std::vector<TouchGesture> gestures,
                                                       ProjectContent content) {
    // Capturing by reference works because the by-value parameters live in the coroutine frame
    // until the awaited work is done.
    auto classify = [&gestures, &content] { return classifyTapEffects(gestures, content.segments, content.bundle); };
    co_return co_await runBlocking(workers, classify);
}

}  // namespace mirovan
