#pragma once

#include <cstddef>

#include "platform/core/LargeBufferShelf.h"

namespace mirovan {

// The process-wide shelves of idle picture-sized memory, each kept for one use.
enum class PictureShelf {
    // Decoded phone frames (`VideoFramePool`).
    decodedFrames,
    // Decoders' pictures shared by every reader (`PictureMemory::recycled`).
    recycledPictures,
    // The phone's video packets (`PacketBlocks`).
    phonePackets,
};

// What the shelves keep idle together, at most: the memory a session or reader gives back
// for the next one, held even while nothing uses it.
inline constexpr std::size_t kPictureMemoryBudget = std::size_t(368) << 20;

// Each shelf's share of the budget.
constexpr std::size_t pictureShelfShare(PictureShelf shelf) {
    switch (shelf) {
    case PictureShelf::decodedFrames:
        // About nine phone screens.
        return std::size_t(96) << 20;
    case PictureShelf::recycledPictures:
        // A window of frames read backward in a long recording.
        return std::size_t(256) << 20;
    case PictureShelf::phonePackets:
        // Eight 2 MiB blocks: more than a recording's group of pictures takes.
        return std::size_t(16) << 20;
    }
    return 0;
}

static_assert(pictureShelfShare(PictureShelf::decodedFrames) + pictureShelfShare(PictureShelf::recycledPictures) +
                      pictureShelfShare(PictureShelf::phonePackets) ==
                  kPictureMemoryBudget,
              "the shares add up to the budget");

// The shelf, made with its share on first use and never destroyed: memory may be given
// back by threads still running at exit.
LargeBufferShelf& pictureShelf(PictureShelf shelf);

// The idle bytes of every shelf together.
std::size_t pictureShelvesIdleBytes();

}  // namespace mirovan
