/*
 * Hands out BGRA frames whose memory is borrowed from one process-wide shelf, and boils a frame
 * down to a coarse grid of colours. A frame from `acquire` carries a deleter that gives its buffer
 * back, so a caller has nothing to return by hand. The averaging works on one finished frame and
 * touches no shared state.
 */
#include "video/VideoFrame.h"

#include <algorithm>
#include <cstring>

#include "platform/core/PictureMemoryShelves.h"

namespace mirovan {

// `m_data` is read from the member after the move, not from the emptied parameter. This relies on
// `m_storage` being declared before `m_data`, since members are initialised in the order of their
// declaration.
VideoFrame::VideoFrame(int width, int height, int bytesPerRow, std::vector<uint8_t> storage)
    : m_width(width),
      m_height(height),
      m_bytesPerRow(bytesPerRow),
      m_storage(std::move(storage)),
      m_data(m_storage.data()) {}

VideoFrame::VideoFrame(LargeBuffer pooled, int width, int height, int bytesPerRow)
    : m_width(width), m_height(height), m_bytesPerRow(bytesPerRow), m_pooled(std::move(pooled)), m_data(m_pooled.data()) {}

namespace {

LargeBufferShelf& frameShelf() { return pictureShelf(PictureShelf::decodedFrames); }

}  // namespace

std::shared_ptr<VideoFrame> VideoFramePool::acquire(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Rounds the row up to a multiple of 64: a width of 100 needs 400 bytes and gets 448, so 48
    // bytes of padding follow the pixels.
    const int bytesPerRow = (width * 4 + 63) / 64 * 64;
    const size_t size = static_cast<size_t>(bytesPerRow) * static_cast<size_t>(height);
    LargeBuffer storage = frameShelf().take(size);
    if (const int padding = bytesPerRow - width * 4; padding > 0)
        for (int row = 0; row < height; ++row)
            std::memset(storage.data() + static_cast<size_t>(row) * bytesPerRow + width * 4, 0, padding);
    return std::shared_ptr<VideoFrame>(new VideoFrame(std::move(storage), width, height, bytesPerRow),
                                       [](VideoFrame* released) {
                                           // The buffer must be moved out before the delete, or
                                           // the frame's destructor would take it along and
                                           // nothing would reach the shelf.
                                           frameShelf().giveBack(std::move(released->m_pooled));
                                           delete released;
                                       });
}

std::size_t VideoFramePool::idleBytes() { return frameShelf().idleBytes(); }

std::optional<std::vector<RGBAColor>> averageColorGrid(const VideoFrame& frame, int columns, int rows) {
    if (columns < 1 || rows < 1)
        return std::vector<RGBAColor>{};
    const int width = frame.width();
    const int height = frame.height();
    if (width < 1 || height < 1)
        return std::vector<RGBAColor>(static_cast<size_t>(columns * rows), RGBAColor{0.04, 0.04, 0.05, 1});
    std::vector<RGBAColor> colors;
    colors.reserve(static_cast<size_t>(columns * rows));
    for (int r = 0; r < rows; ++r) {
        const int y0 = height * r / rows;
        // With more rows than pixels, bands share pixel rows rather than being empty: a height of
        // 2 over 4 rows gives y0 of 0, 0, 1 and 1, each band one pixel row high.
        const int y1 = std::max(height * (r + 1) / rows, y0 + 1);
        for (int c = 0; c < columns; ++c) {
            const int x0 = width * c / columns;
            const int x1 = std::max(width * (c + 1) / columns, x0 + 1);
            double blue = 0, green = 0, red = 0;
            int count = 0;
            for (int y = y0; y < y1; y += 12) {
                const uint8_t* row = frame.data() + static_cast<size_t>(y) * frame.bytesPerRow();
                for (int x = x0; x < x1; x += 12) {
                    blue += row[4 * x];
                    green += row[4 * x + 1];
                    red += row[4 * x + 2];
                    ++count;
                }
            }
            const double scale = std::max(count, 1) * 255.0;
            colors.push_back({red / scale, green / scale, blue / scale, 1});
        }
    }
    return colors;
}

}  // namespace mirovan
