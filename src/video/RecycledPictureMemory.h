#pragma once

#include <cstddef>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/core/PictureMemoryShelves.h"

namespace mirovan {

// Where a decoder's pictures live. FFmpeg's own pool belongs to one decoder and hands out
// fresh, zeroed memory until it has grown to the most pictures ever held at once; a
// reader that holds many pictures (a window of frames read backward) pays a page fault
// for every page of that memory on every new decoder.
enum class PictureMemory {
    perDecoder,
    // Shared by every decoder that asks for it: memory given back by released pictures is
    // handed out again without zeroing, and up to `kKeptRecycledPictureBytes` of it is
    // kept after its decoders are gone. Fresh blocks are huge-page backed.
    recycled,
};

inline constexpr std::size_t kKeptRecycledPictureBytes = pictureShelfShare(PictureShelf::recycledPictures);

// Makes `decoder` take its pictures' memory from the shared recycled memory; set before
// the decoder is opened. Formats it cannot lay out go to FFmpeg's own allocator.
void useRecycledPictureMemory(AVCodecContext& decoder);

// Idle bytes held for reuse (for tests and measurements).
std::size_t recycledPictureBytesKept();

}  // namespace mirovan
