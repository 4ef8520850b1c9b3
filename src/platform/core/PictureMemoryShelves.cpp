/*
 * Hands out references to three shelves held in function-local statics, whose initialisation the
 * language makes safe between threads. The first call builds all three, whichever one it asks for.
 * The idle total is added up shelf by shelf, so it is not a snapshot of one moment.
 */
#include "platform/core/PictureMemoryShelves.h"

namespace mirovan {

LargeBufferShelf& pictureShelf(PictureShelf shelf) {
    static auto* decodedFrames = new LargeBufferShelf(pictureShelfShare(PictureShelf::decodedFrames));
    static auto* recycledPictures = new LargeBufferShelf(pictureShelfShare(PictureShelf::recycledPictures));
    static auto* phonePackets = new LargeBufferShelf(pictureShelfShare(PictureShelf::phonePackets));
    switch (shelf) {
    case PictureShelf::decodedFrames: return *decodedFrames;
    case PictureShelf::recycledPictures: return *recycledPictures;
    case PictureShelf::phonePackets: return *phonePackets;
    }
    return *decodedFrames;
}

std::size_t pictureShelvesIdleBytes() {
    return pictureShelf(PictureShelf::decodedFrames).idleBytes() +
           pictureShelf(PictureShelf::recycledPictures).idleBytes() +
           pictureShelf(PictureShelf::phonePackets).idleBytes();
}

}  // namespace mirovan
