#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/look/RGBAColor.h"
#include "platform/core/LargeBuffer.h"
#include "platform/core/PictureMemoryShelves.h"

namespace mirovan {

// A decoded picture: 32-bit BGRA (bytes blue, green, red, alpha), rows top first. Frames
// are shared by reference between the decoder, the hub, the views and the recorder, and
// never copied; a pooled frame's memory goes back to its pool when the last reference
// is dropped.
class VideoFrame {
public:
    VideoFrame(int width, int height, int bytesPerRow, std::vector<uint8_t> storage);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bytesPerRow() const { return m_bytesPerRow; }
    const uint8_t* data() const { return m_data; }
    uint8_t* mutableData() { return m_data; }

private:
    friend class VideoFramePool;
    VideoFrame(LargeBuffer pooled, int width, int height, int bytesPerRow);

    int m_width;
    int m_height;
    int m_bytesPerRow;
    // The pixels are in one of these.
    std::vector<uint8_t> m_storage;
    LargeBuffer m_pooled;
    uint8_t* m_data;
};

using VideoFrameRef = std::shared_ptr<const VideoFrame>;

// Frames whose memory comes back for reuse once the last reference is dropped, so that
// steady streaming does not allocate per frame. The memory is shared by the whole
// process, so a new session, reader or converter takes what the last one gave back
// instead of fresh memory (on this program's machines a page fault per 4 KB, or a
// costly huge-page fault, every time). Thread-safe; frames may be released anywhere.
class VideoFramePool {
public:
    // A frame of the size; rows are 64-byte aligned. Its pixels are left as they are (an
    // earlier frame's, or never written) for the caller to write every one; the padding
    // at the end of each row is zero. Fresh memory is huge-page backed.
    static std::shared_ptr<VideoFrame> acquire(int width, int height);

    // Idle memory kept for later frames, over every size: the shelf's share of the
    // picture memory budget.
    static constexpr std::size_t mostIdleBytes = pictureShelfShare(PictureShelf::decodedFrames);
    static std::size_t idleBytes();
};

// Average colours of the frame over columns x rows cells (row bands top first, cells left
// first), sampling every 12th pixel each way.
std::optional<std::vector<RGBAColor>> averageColorGrid(const VideoFrame& frame, int columns, int rows);

}  // namespace mirovan
