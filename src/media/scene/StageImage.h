#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <QImage>

#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// The largest picture file a look may name, and the most memory its decoding may take.
constexpr uint64_t kStageImageFileLimit = 64ull << 20;
constexpr int kStageImageDecodeLimitMiB = 256;

// Reads a picture a look or document names: only a regular file, its last component
// not a link, within the size limits, decoded at most `fit` pixels (keeping its aspect)
// and premultiplied. Nothing when it cannot be read. Any thread.
std::optional<QImage> readStageImage(const std::filesystem::path& path, Size fit);

// The look's background picture for the stage: read on the background executor whenever
// the path or the stage's size changes; a result for a path or size no longer asked for
// is dropped. Main thread only.
class StageBackgroundImage {
public:
    StageBackgroundImage(MainExecutor& main, Executor& background);
    ~StageBackgroundImage();
    StageBackgroundImage(const StageBackgroundImage&) = delete;
    StageBackgroundImage& operator=(const StageBackgroundImage&) = delete;

    void request(const std::optional<std::string>& path, Size fit);
    const std::optional<QImage>& image() const { return m_image; }
    Signal<> changed;

private:
    MainExecutor& m_main;
    Executor& m_background;
    std::optional<std::string> m_path;
    Size m_fit;
    std::optional<QImage> m_image;
    std::shared_ptr<StageBackgroundImage*> m_self;
};

}  // namespace mirovan
