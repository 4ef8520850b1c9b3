#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>

#include "model/project/recording/LiveSample.h"
#include "platform/core/MainExecutor.h"

namespace mirovan {

// The picture's gray levels `width` pixels wide, the height keeping the picture's
// proportions (at least 1 px); none for an empty picture or width. The levels are written
// over `cells`, whose memory is reused when it is large enough.
std::optional<GrayLevels> makeGrayLevels(const QImage& picture, int width, std::vector<uint8_t> cells = {});

// The picture as a gray frame: the frame of its gray levels.
std::optional<GrayFrame> makeGrayFrame(const QImage& picture, int width);

// A picture of the recording in gray levels, with the time of the frame it shows, and,
// when asked for, its gray levels at the size it was decoded (else empty).
struct GrayPicture {
    GrayLevels gray;
    double time = 0;
    GrayLevels fullSize;
};

// Makes gray levels on the threads of `threads`, so that whoever decodes the pictures goes
// on to the next one while earlier ones are converted (making gray costs more than decoding
// small pictures); whoever waits for a batch converts queued pictures too, so a batch never
// waits for busy threads. A picture whose frame time equals the one added before it in its
// batch reuses those levels. New levels are written over spare cells first: fresh memory
// costs a page fault every 4 KiB, more than making the levels themselves. With
// `keepsFullSize` each picture also keeps its levels at the size it came in.
class GrayingQueue {
public:
    GrayingQueue(int width, Executor& threads, bool keepsFullSize = false);
    // Pictures still queued are dropped; those being converted finish on their threads.
    ~GrayingQueue();
    GrayingQueue(const GrayingQueue&) = delete;
    GrayingQueue& operator=(const GrayingQueue&) = delete;

    // Cells of levels the caller is done with, for new levels to be written over.
    void reuse(std::vector<std::vector<uint8_t>> cells);
    // Queues `picture`, showing the frame of `frameTime`, under `key`.
    void add(double key, QImage picture, double frameTime);
    // Waits until every picture queued since the last batch is converted and hands their
    // gray levels over by key (a picture that gave none is missing); the next picture
    // added starts a new batch.
    std::map<double, GrayPicture> takeBatch();

private:
    struct Pictures;
    std::shared_ptr<Pictures> m_pictures;
    Executor* m_threads;
};

}  // namespace mirovan
