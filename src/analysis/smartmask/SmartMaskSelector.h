#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include <QImage>

#include "analysis/smartmask/SmartMaskFeatures.h"
#include "media/project/ProjectContent.h"
#include "model/mask/MaskFollowing.h"
#include "model/mask/SmartMaskPrompt.h"
#include "platform/core/Geometry.h"

namespace mirovan {

class SmartMaskModelFolder;
struct SmartMaskModels;

// A picked mask: 256 × 256 bytes (128 or more is the object) over `region` of the frame
// picture it was picked on.
struct PickedMask {
    std::vector<uint8_t> pixels;
    Rect region{{0, 0}, {1, 1}};
    QImage image;
};

// Answers the picks of one open editor. It keeps the features of the last frame it
// encoded and of the last crop a small object was refined in, so further clicks on that
// frame cost prompter runs only, and an encoder run for the crop when the object moved. Calls block (run
// them on a worker) and may come from several threads; the cache always holds the most
// recently finished read.
class SmartMaskSelector {
public:
    explicit SmartMaskSelector(SmartMaskModelFolder& models);

    // The object under the prompt's clicks (and box) on the frame at the prompt's time,
    // refined in a crop when it is small. Throws ModelError or std::runtime_error when the
    // networks cannot load, AnalysisError (unreadableFrame) when no frame lies within half
    // a second of the time, CancelledError on a stop.
    PickedMask select(const SmartMaskPrompt& prompt, const ProjectContent& content, std::stop_token stop = {});

    // The share of the frame the prompter's mask covers at levels 0, 1 and 2.
    std::array<double, 3> levelCoverage(const SmartMaskPrompt& prompt, const ProjectContent& content,
                                        std::stop_token stop = {});

    // The encoder's features of the frame at `time`, from the cache when the time is the
    // one asked last (compared exactly).
    SmartMaskFeatures features(const ProjectContent& content, const SmartMaskModels& models, double time,
                               std::stop_token stop = {});

    // Encoder runs so far (each uncached frame or crop costs one).
    int encodings() const;

    // Reads the text lines of one picture (normalised, origin top left).
    using TextReader = std::function<std::vector<TextLine>(const QImage&)>;
    // The text lines of the frame at `time` (read at most 1600 px high), from memory when
    // the time is the one asked last (compared exactly). Throws AnalysisError
    // (unreadableFrame) when no frame lies within half a second, CancelledError on a stop;
    // a failed read keeps what was remembered.
    std::vector<TextLine> recognizeText(const ProjectContent& content, double time, const TextReader& read,
                                        std::stop_token stop = {});
    // Frames read for their text so far.
    int textReads() const;

private:
    struct Cached {
        double time = 0;
        SmartMaskFeatures features;
        QImage image;
    };

    struct CachedCrop {
        double time = 0;
        QRect pixels;
        SmartMaskFeatures features;
    };

    std::optional<Cached> cached() const;
    // The crop's features, from memory when the last crop encoded was this one of this time.
    SmartMaskFeatures cropFeatures(double time, const QImage& crop, const QRect& pixels,
                                   const SmartMaskModels& models, std::stop_token stop);

    SmartMaskModelFolder& m_models;
    mutable std::mutex m_lock;
    std::optional<Cached> m_cached;
    std::optional<CachedCrop> m_cachedCrop;
    int m_encodings = 0;
    struct CachedText {
        double time = 0;
        std::vector<TextLine> lines;
    };
    std::optional<CachedText> m_text;
    int m_textReads = 0;
};

}  // namespace mirovan
