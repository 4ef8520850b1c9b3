/*
 * Finds the solid block in an alpha map in two passes: rows first, then columns judged only inside
 * the chosen rows. Both passes turn their counts into flags and let longestTrueRun() pick the
 * block, so isolated opaque lines elsewhere lose to the longest stretch.
 */
#include "device/apple/OpaqueContent.h"

namespace mirovan {

namespace {

constexpr uint8_t kOpaque = 200;
constexpr double kShare = 0.6;

}  // namespace

std::optional<std::pair<std::size_t, std::size_t>> longestTrueRun(const std::vector<bool>& flags) {
    std::optional<std::pair<std::size_t, std::size_t>> best;
    std::size_t start = 0;
    // Runs one step past the end so that a run touching the last flag is closed too. For 1 1 0 1 1
    // 1, index 2 closes [0, 2) and index 6 closes the longer [3, 6).
    for (std::size_t i = 0; i <= flags.size(); ++i) {
        if (i < flags.size() && flags[i])
            continue;
        if (i > start && (!best || i - start > best->second - best->first))
            best = std::pair{start, i};
        start = i + 1;
    }
    return best;
}

std::optional<Rect> opaqueContentRect(const uint8_t* alpha, std::size_t size, int width, int height) {
    if (width <= 0 || height <= 0 || !alpha || size < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<bool> contentRows(h);
    for (std::size_t row = 0; row < h; ++row) {
        std::size_t opaque = 0;
        for (std::size_t column = 0; column < w; ++column)
            opaque += alpha[row * w + column] >= kOpaque;
        // In a row of 120 samples, 72 must be opaque, so rounded corners or a few clear pixels do
        // not break the block.
        contentRows[row] = static_cast<double>(opaque) >= kShare * static_cast<double>(w);
    }
    const auto rows = longestTrueRun(contentRows);
    if (!rows)
        return std::nullopt;
    const auto [r0, r1] = *rows;
    std::vector<bool> contentColumns(w);
    for (std::size_t column = 0; column < w; ++column) {
        std::size_t opaque = 0;
        for (std::size_t row = r0; row < r1; ++row)
            opaque += alpha[row * w + column] >= kOpaque;
        // The share is taken of the chosen rows, not the full height; otherwise tall clear margins
        // would make good columns fail.
        contentColumns[column] = static_cast<double>(opaque) >= kShare * static_cast<double>(r1 - r0);
    }
    const auto columns = longestTrueRun(contentColumns);
    if (!columns)
        return std::nullopt;
    const auto [c0, c1] = *columns;
    const double fw = static_cast<double>(width);
    const double fh = static_cast<double>(height);
    return Rect{{static_cast<double>(c0) / fw, static_cast<double>(r0) / fh},
                {static_cast<double>(c1 - c0) / fw, static_cast<double>(r1 - r0) / fh}};
}

}  // namespace mirovan
