/*
 * Turns a prompt at a moment of the recording into a mask, and remembers the costly steps between
 * calls. It keeps the latest frame's features and picture, the latest crop's features and the
 * latest text lines, one entry each, replaced when another is computed. The lock guards only
 * looking up and storing, never decoding or encoding, so other threads are not held up; two calls
 * that miss together both do the work, and the one that finishes last stays remembered.
 */
#include "analysis/smartmask/SmartMaskSelector.h"

#include <algorithm>

#include "analysis/smartmask/AnalysisError.h"
#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "analysis/smartmask/SmartMaskPrompting.h"

namespace mirovan {

SmartMaskSelector::SmartMaskSelector(SmartMaskModelFolder& models) : m_models(models) {}

// Returns a copy, which stays usable after the lock is released and another thread replaces the
// entry.
std::optional<SmartMaskSelector::Cached> SmartMaskSelector::cached() const {
    std::lock_guard lock(m_lock);
    return m_cached;
}

// Counts encoded frames and crops together; answers from memory do not add to it.
int SmartMaskSelector::encodings() const {
    std::lock_guard lock(m_lock);
    return m_encodings;
}

int SmartMaskSelector::textReads() const {
    std::lock_guard lock(m_lock);
    return m_textReads;
}

std::vector<TextLine> SmartMaskSelector::recognizeText(const ProjectContent& content, double time,
                                                       const TextReader& read, std::stop_token stop) {
    {
        // The inner scope releases the lock before the slow read. Times are compared exactly, so
        // only a repeat of the very same value is answered from memory.
        std::lock_guard lock(m_lock);
        if (m_text && m_text->time == time)
            return m_text->lines;
    }
    // Text is read on a taller picture than the networks see: small print stays legible.
    std::optional<AnalysisFrame> frame = readFrameNear(content, time, {.maxHeight = 1600.0}, stop);
    if (!frame)
        throw AnalysisError(AnalysisError::Code::unreadableFrame);
    std::vector<TextLine> lines = read(frame->image);
    std::lock_guard lock(m_lock);
    // Stored only after a successful read; when the frame cannot be read or the reader throws, the
    // earlier entry stays.
    m_text = CachedText{time, lines};
    ++m_textReads;
    return lines;
}

SmartMaskFeatures SmartMaskSelector::cropFeatures(double time, const QImage& crop, const QRect& pixels,
                                                  const SmartMaskModels& models, std::stop_token stop) {
    {
        std::lock_guard lock(m_lock);
        // Another prompt on the same frame often leads to the same crop in whole pixels, which
        // then needs no second encoding. A crop shifted by even one pixel misses.
        if (m_cachedCrop && m_cachedCrop->time == time && m_cachedCrop->pixels == pixels)
            return m_cachedCrop->features;
    }
    SmartMaskFeatures features = SmartMaskFeatures::encode(crop, models, stop);
    std::lock_guard lock(m_lock);
    m_cachedCrop = CachedCrop{time, pixels, features};
    ++m_encodings;
    return features;
}

SmartMaskFeatures SmartMaskSelector::features(const ProjectContent& content, const SmartMaskModels& models,
                                              double time, std::stop_token stop) {
    // cached() takes the lock itself, so it is called before this method locks.
    if (auto entry = cached(); entry && entry->time == time)
        return entry->features;
    std::optional<AnalysisFrame> frame = readFrameNear(content, time, {}, stop);
    if (!frame)
        throw AnalysisError(AnalysisError::Code::unreadableFrame);
    SmartMaskFeatures features = SmartMaskFeatures::encode(frame->image, models, stop);
    std::lock_guard lock(m_lock);
    m_cached = Cached{time, features, frame->image};
    ++m_encodings;
    return features;
}

PickedMask SmartMaskSelector::select(const SmartMaskPrompt& prompt, const ProjectContent& content,
                                             std::stop_token stop) {
    auto models = m_models.load();
    // Has to come before the picture is fetched below: on return an entry is certain to be stored,
    // which is what makes reading cached() without a check valid.
    SmartMaskFeatures frameFeatures = features(content, *models, prompt.time, stop);
    NamedTensors output = runPrompter(prompt, frameFeatures, *models, stop);
    // The picture of the latest finished read: a pick for another time that finished
    // meanwhile supplies its own, and the editor drops a result whose prompt moved on.
    QImage image = cached()->image;
    // Without a "mask" output the logits stay empty, and the refinement then returns empty bytes
    // over the whole frame.
    std::vector<float> logits;
    if (auto mask = output.find("mask"); mask != output.end())
        logits.assign(mask->second.values().begin(), mask->second.values().end());
    // Captures by reference, which holds because it is called only while refineInCrop runs. It
    // sends crop encoding through this object's memory instead of encoding directly.
    auto encodeCrop = [&](const QImage& crop, const QRect& pixels) {
        return cropFeatures(prompt.time, crop, pixels, *models, stop);
    };
    RefinedMask refined = refineInCrop(logits, image, *models, stop, encodeCrop);
    return {std::move(refined.pixels), refined.region, image};
}

std::array<double, 3> SmartMaskSelector::levelCoverage(const SmartMaskPrompt& prompt, const ProjectContent& content,
                                                       std::stop_token stop) {
    auto models = m_models.load();
    SmartMaskFeatures frameFeatures = features(content, *models, prompt.time, stop);
    // Starts at zero for each level. The frame is encoded at most once, and its features serve all
    // three prompter runs.
    std::array<double, 3> coverage{};
    for (int level = 0; level < 3; ++level) {
        // A copy, as the caller's prompt must keep its own level.
        SmartMaskPrompt atLevel = prompt;
        atLevel.level = level;
        // Coverage is the share of bytes at 128 or more: 16384 of 65536 gives 0.25. It is measured
        // on the whole frame's mask, without refining in a crop.
        std::vector<uint8_t> bytes = maskBytes(runPrompter(atLevel, frameFeatures, *models, stop));
        // A level without a mask covers nothing.
        if (!bytes.empty())
            coverage[level] = double(std::count_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b >= 128; })) /
                              double(bytes.size());
    }
    return coverage;
}

}  // namespace mirovan
